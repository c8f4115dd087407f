# The libraries scripts/build-deps built into PREFIX (the page's or Windows'), found there and
# nowhere else: DEPS_<NAME> for each name given (DEPS_SDL2, DEPS_PNG16 …).
function(zing_deps_libraries prefix)
  foreach(name ${ARGN})
    string(TOUPPER ${name} upper)
    find_library(DEPS_${upper} NAMES ${name} PATHS ${prefix}/lib NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  endforeach()
endfunction()
