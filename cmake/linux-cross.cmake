# What the ARM toolchain files share: Debian's cross compilers for the
# triplet they name, the libraries and headers of that architecture from
# Debian's multiarch folders (/usr/lib/TRIPLET, /usr/include/TRIPLET) and
# never the build machine's, and the matching qemu user-mode emulator, which
# runs the tests. scripts/build-arm.sh builds in a Debian 12 chroot that holds
# all of it, CUBARIUM_ARM_ROOT; on a machine set up so itself (the
# architecture added with dpkg --add-architecture, the libraries installed),
# -DCUBARIUM_ARM_ROOT=/ does the same.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${cubarium_cross_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${cubarium_cross_triplet}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${cubarium_cross_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${cubarium_cross_triplet}/pkgconfig:/usr/share/pkgconfig)

set(CUBARIUM_ARM_ROOT /
    CACHE PATH "The root that holds this architecture's libraries and its qemu-*-static")
# The chroot's own emulator, by its path from outside: the build folder's
# tests then run the same on the build machine as in the chroot, where the
# tree is mounted at its own path. -L makes the emulated program load its
# libraries, and everything else it opens, from that root first.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CUBARIUM_ARM_ROOT}/usr/bin/${cubarium_qemu}" -L
                                  "${CUBARIUM_ARM_ROOT}")

# The packages' architecture, which CPack would otherwise take from the
# build machine's dpkg; read in packaging/package.cmake.
set(CUBARIUM_PACKAGE_ARCHITECTURE_DEB ${cubarium_deb_architecture})
