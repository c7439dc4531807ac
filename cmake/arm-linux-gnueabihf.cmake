# Cross-building for 32-bit ARM Linux with hardware floating point (Debian's
# armhf: ARMv7 with VFPv3-D16, the Raspberry Pi 2 and later on a 32-bit
# system) with Debian's arm-linux-gnueabihf GCC (cmake/linux-cross.cmake).
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(cubarium_cross_triplet arm-linux-gnueabihf)
set(cubarium_deb_architecture armhf)
set(cubarium_qemu qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
# GCC notes at every std::vector of doubles that their passing changed in GCC
# 7.1: it matters only when linking with code built before that, and the
# whole of Debian 12 is built with GCC 12.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
