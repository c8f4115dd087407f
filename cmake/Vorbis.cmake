# Ogg Vorbis for the desktop programs: the system's libvorbis, or, with ZING_VORBIS_DEPS, the one
# scripts/build-deps built from Debian's sources with the program's float rules (linked static),
# which decodes the effects to the x86-64 build's very samples on every CPU. ZING_VORBIS_LIBS is
# what the core and the encoders link.
set(ZING_VORBIS_DEPS "" CACHE PATH "A prefix with libvorbis built by scripts/build-deps (arm64, i386); empty: the system's")
if(ZING_VORBIS_DEPS)
  include(cmake/DepsPrefix.cmake)
  zing_deps_libraries(${ZING_VORBIS_DEPS} vorbisfile vorbisenc vorbis)
  pkg_check_modules(OGG REQUIRED IMPORTED_TARGET ogg)
  add_library(zing_vorbis INTERFACE)
  target_include_directories(zing_vorbis SYSTEM BEFORE INTERFACE ${ZING_VORBIS_DEPS}/include)
  target_link_libraries(zing_vorbis INTERFACE ${DEPS_VORBISFILE} ${DEPS_VORBISENC} ${DEPS_VORBIS} PkgConfig::OGG m)
  set(ZING_VORBIS_LIBS zing_vorbis)
else()
  pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisfile vorbisenc vorbis ogg)
  set(ZING_VORBIS_LIBS PkgConfig::VORBIS)
endif()
