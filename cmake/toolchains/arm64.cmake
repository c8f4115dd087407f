# 64-bit ARM (Debian's arm64): cross-built, run under qemu-user with the sysroot as its root.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(ZING_CROSS_TRIPLET aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L ${ZING_SYSROOT})
