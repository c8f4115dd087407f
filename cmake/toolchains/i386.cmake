# 32-bit x86 (Debian's i386): cross-built; it runs natively on an x86-64 kernel, through the
# sysroot's own dynamic loader and libraries.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ZING_CROSS_TRIPLET i686-linux-gnu)
set(ZING_MULTIARCH i386-linux-gnu)
set(ZING_DEB_ARCH i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
# (PulseAudio's private library is found through its RUNPATH elsewhere.)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZING_SYSROOT}/lib/ld-linux.so.2 --library-path
    ${ZING_SYSROOT}/lib/i386-linux-gnu:${ZING_SYSROOT}/usr/lib/i386-linux-gnu:${ZING_SYSROOT}/usr/lib/i386-linux-gnu/pulseaudio)
