# Cross-building for 64-bit ARM Linux (Debian's arm64: the Raspberry Pi 3
# and later on a 64-bit system, and most ARM boards and laptops) with
# Debian's aarch64-linux-gnu GCC (cmake/linux-cross.cmake).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(cubarium_cross_triplet aarch64-linux-gnu)
set(cubarium_deb_architecture arm64)
set(cubarium_qemu qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
