#!/usr/bin/env bash
# Builds Cubarium for ARM Linux, cross-compiled with the arm64 and armhf
# presets, and packages it: build-arm64/cubarium_VERSION_arm64.deb and
# build-armhf/cubarium_VERSION_armhf.deb, each with its unit tests built (run
# under qemu by ctest --preset arm64 or armhf). Installs what is missing on
# this machine (debootstrap); everything else comes into a Debian 12 chroot
# of its own, made the first time in build-arm/ (CUBARIUM_ARM_CHROOTS names
# another folder) and kept for the next run:
#   build-arm/base   Debian 12 (amd64) with arm64 and armhf added as foreign
#                    architectures, and nothing else: the packages' install
#                    tests start from it
#   build-arm/root   the same with the cross compilers, CMake, qemu's user
#                    emulators and the ARM libraries the program and its
#                    tests are built against; the builds run in it
# Neither this machine's apt configuration nor its binfmt registrations are
# touched: the foreign architectures are added inside the chroot, and the
# emulator is named in the command that runs a program. Making the chroot
# takes root (sudo when not run as root); a build in it takes mount
# namespaces, and user namespaces when not run as root (scripts/arm-chroot.sh).
# The packages are dated by the sources, as scripts/build-windows.sh's are.
# --without-tests builds the program and its package alone (as a release
# does).
#   build-arm.sh [--without-tests] [arm64|armhf]...
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=SCRIPTDIR/lib/common.sh
. scripts/lib/common.sh

tests=ON
if [ "${1:-}" = --without-tests ]; then
    tests=OFF
    shift
fi
architectures=("$@")
[ $# -gt 0 ] || architectures=(arm64 armhf)
for architecture in "${architectures[@]}"; do
    case $architecture in
    arm64 | armhf) ;;
    *)
        echo "usage: $0 [--without-tests] [arm64|armhf]... (both by default)" >&2
        exit 2
        ;;
    esac
done

chroots=$(realpath -m -- "${CUBARIUM_ARM_CHROOTS:-build-arm}")
base=$chroots/base
root=$chroots/root
archives=$chroots/archives
mirror=${CUBARIUM_DEBIAN_MIRROR:-http://deb.debian.org/debian}
security_mirror=${CUBARIUM_DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}

# What the builds need in the chroot: the build machine's tools, and for
# each architecture its libraries' development files, GoogleTest for the
# unit tests, and Mesa's drivers and EGL, with which the desktop tests run
# the program under qemu on X and on Wayland (tests/arm).
build_packages=(cmake ninja-build pkgconf dpkg-dev file qemu-user-static)
for architecture in arm64 armhf; do
    build_packages+=("crossbuild-essential-$architecture")
    for package in libsdl1.2-compat-dev libgl-dev libglu1-mesa-dev libx11-dev libgtest-dev \
        libgmock-dev libgl1-mesa-dri libegl1 libegl-mesa0; do
        build_packages+=("$package:$architecture")
    done
done

in_chroot() {
    as_root scripts/arm-chroot.sh --archives "$archives" "$@"
}

apt_in() {
    local into=$1
    shift
    in_chroot "$into" env DEBIAN_FRONTEND=noninteractive apt-get -q -o Dpkg::Use-Pty=0 "$@"
}

make_base() {
    [ ! -f "$base/.cubarium-base" ] || return 0
    command -v debootstrap >/dev/null || as_root test -x /usr/sbin/debootstrap ||
        fail "debootstrap is missing: scripts/install-deps.sh arm installs it"
    echo "build-arm.sh: making a Debian 12 chroot in $base (once)"
    as_root rm -rf "$base"
    as_root mkdir -p "$base" "$archives"
    quietly as_root debootstrap --variant=minbase --arch=amd64 bookworm "$base" "$mirror"
    # shellcheck disable=SC2016 # the root shell's own argument
    as_root sh -c 'cat >"$1"' sh "$base/etc/apt/sources.list" <<SOURCES
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security_mirror bookworm-security main
SOURCES
    quietly in_chroot "$base" dpkg --add-architecture arm64
    quietly in_chroot "$base" dpkg --add-architecture armhf
    quietly apt_in "$base" update
    quietly apt_in "$base" -y upgrade
    as_root touch "$base/.cubarium-base"
}

# The build chroot, a copy of the base with build_packages; installed again
# when the list changes, with fresh package lists when the old ones name
# packages the archive has since replaced.
make_root() {
    local wanted stamp=$root/.cubarium-packages
    wanted=$(printf '%s\n' "${build_packages[@]}")
    if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
        return 0
    fi
    if [ ! -d "$root" ]; then
        as_root rm -rf "$root.new"
        as_root cp -a "$base" "$root.new"
        as_root mv "$root.new" "$root"
    fi
    echo "build-arm.sh: installing the cross compilers and the ARM libraries in $root"
    if ! quietly apt_in "$root" install -y --no-install-recommends "${build_packages[@]}"; then
        quietly apt_in "$root" update
        quietly apt_in "$root" install -y --no-install-recommends "${build_packages[@]}"
    fi
    # shellcheck disable=SC2016 # the root shell's own argument
    as_root sh -c 'cat >"$1"' sh "$stamp" <<<"$wanted"
}

# Builds and packages one architecture, in the chroot, as the owner of the
# tree when run as root, so that the build folder stays the owner's.
build() {
    local preset=$1 as=()
    [ "$(id -u)" -ne 0 ] || as=(--as "$(stat -c %u:%g .)")
    run() {
        scripts/arm-chroot.sh "${as[@]}" --bind "$chroots" "$root" env -C "$PWD" "$@"
    }
    quietly run cmake --preset "$preset" -DCUBARIUM_ARM_ROOT="$root" -DCUBARIUM_BUILD_TESTS="$tests"
    run cmake --build --preset "$preset"
    quietly run env -C "build-$preset" cpack -G DEB
}

install_deps arm
# Worked out here, where git is: the chroot has none.
SOURCE_DATE_EPOCH=$(source_date_epoch .)
if [ -n "$SOURCE_DATE_EPOCH" ]; then
    export SOURCE_DATE_EPOCH
else
    unset SOURCE_DATE_EPOCH
fi
make_base
make_root
for architecture in "${architectures[@]}"; do
    build "$architecture"
done
echo "build-arm.sh: the packages:"
for architecture in "${architectures[@]}"; do
    ls "build-$architecture"/cubarium_*_"$architecture".deb
done
