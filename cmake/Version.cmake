# The version that --version prints, from project(... VERSION), as one generated header
# (version.h) for what prints it: configure_file rewrites it only when the version changes, so only
# the files that include it are rebuilt then.
configure_file(${CMAKE_SOURCE_DIR}/cmake/version.h.in ${CMAKE_BINARY_DIR}/generated/version.h @ONLY)
add_library(zing_version INTERFACE)
target_include_directories(zing_version INTERFACE ${CMAKE_BINARY_DIR}/generated)
