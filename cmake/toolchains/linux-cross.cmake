# Cross-building for another CPU's Debian with Debian's cross compilers (crossbuild-essential-<arch>)
# against a sysroot of that architecture's own packages (scripts/sysroot). The includer sets
# ZING_CROSS_TRIPLET (the compilers' prefix), ZING_MULTIARCH (the libraries' folder) and
# CMAKE_SYSTEM_PROCESSOR; ZING_SYSROOT (or the environment's) names the
# sysroot. Programs built here run under CMAKE_CROSSCOMPILING_EMULATOR, which the test discovery
# and CTest use.
set(CMAKE_SYSTEM_NAME Linux)
if(NOT ZING_SYSROOT AND DEFINED ENV{ZING_SYSROOT})
  set(ZING_SYSROOT $ENV{ZING_SYSROOT})
endif()
if(NOT ZING_SYSROOT OR NOT EXISTS ${ZING_SYSROOT}/usr/lib/${ZING_MULTIARCH})
  message(FATAL_ERROR "no ${ZING_MULTIARCH} sysroot at '${ZING_SYSROOT}': make it with scripts/sysroot "
                      "(make arm64 or make i386 does)")
endif()
# try_compile projects read this file again: hand them the sysroot.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZING_SYSROOT)
set(CMAKE_SYSROOT ${ZING_SYSROOT})
set(CMAKE_C_COMPILER ${ZING_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${ZING_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${ZING_MULTIARCH})
set(CMAKE_FIND_ROOT_PATH ${ZING_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config answers from the sysroot's .pc files, with its paths under the sysroot.
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${ZING_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR} ${ZING_SYSROOT}/usr/lib/${ZING_MULTIARCH}/pkgconfig:${ZING_SYSROOT}/usr/share/pkgconfig)
