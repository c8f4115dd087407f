# 64-bit ARM (Debian's arm64): cross-built, run under qemu-user with the sysroot as its root
# (binfmt is not needed: the emulator is called by name).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(ZING_CROSS_TRIPLET aarch64-linux-gnu)
set(ZING_MULTIARCH aarch64-linux-gnu)
set(ZING_DEB_ARCH arm64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
find_program(ZING_QEMU NAMES qemu-aarch64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZING_QEMU} -L ${ZING_SYSROOT})
