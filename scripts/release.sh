#!/usr/bin/env bash
# Makes a release of the last commit, into DIR (dist/ by default):
#   cubarium-VERSION.tar.gz      the source: the tracked files, and the date
#                                the packages take their timestamps from
#   the Debian package and the RPM, built from that tarball
#   cubarium-VERSION-web.tar.gz  the browser version's site, built from that
#                                tarball, when the sources have one
#   cubarium-VERSION-win64.zip and cubarium-VERSION-win64-setup.exe
#                                the Windows program, as a zip and an
#                                installer, built from that tarball, when
#                                the sources have the Windows build
#   libsdl1.2_*.dsc, .orig.tar.gz and .debian.tar.xz
#                                the source of the SDL.dll they carry, as
#                                the LGPL asks: Debian's source package that
#                                scripts/build-windows-sdl.sh fetched,
#                                checked and built
#   cubarium_VERSION_arm64.deb and cubarium_VERSION_armhf.deb
#                                the Debian packages for ARM, built from
#                                that tarball, when the sources have the
#                                ARM build, in this checkout's chroots
#                                (build-arm/, or CUBARIUM_ARM_CHROOTS)
#   SHA256SUMS                   over all of them
# The same commit gives the same files, bit for bit, wherever, whenever and
# by whomever it is released, given the same versions of the compiler and
# libraries. Their date is SOURCE_DATE_EPOCH when it is set, and otherwise
# the last commit's time.
#   release.sh [DIR]
set -euo pipefail

out=$(realpath -m "${1:-$(dirname "$0")/../dist}")
cd "$(dirname "$0")/.."
# shellcheck source=SCRIPTDIR/lib/common.sh
. scripts/lib/common.sh

# Only what is committed goes into a release, and its tarball could not show
# changes that are not.
require_committed_tree() {
    [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ] ||
        fail "$PWD is not a git checkout: a release is made from one"
    local changes
    changes=$(git status --porcelain --untracked-files=no)
    [ -z "$changes" ] ||
        fail "the tree has uncommitted changes; commit or stash them first:"$'\n'"$changes"
}

# Packs the folder DIR/NAME as the gzipped tarball FILE: its entries sorted
# by name, with one time, root as their owner and the usual modes, and no
# name or time in the gzip header.
pack() {
    local dir=$1 name=$2 file=$3
    LC_ALL=C tar -C "$dir" --create --format=gnu --sort=name --mtime="@$epoch" \
        --owner=0 --group=0 --numeric-owner --mode=u=rwX,go=rX "$name" |
        gzip -9n >"$file"
}

# The tracked files of the last commit, and the file source-date-epoch,
# which gives a build from the tarball, with no history to read, the same
# date as the release.
pack_source() {
    local tree=$work/source/$base
    mkdir -p "$tree"
    git archive HEAD | tar -x -C "$tree"
    echo "$epoch" >"$tree/source-date-epoch"
    pack "$work/source" "$base" "$out/$base.tar.gz"
    artefacts+=("$base.tar.gz")
}

# The Debian package and the RPM, made from the unpacked source tarball as
# docs/install.md says.
build_packages() {
    local tree=$work/build/$base
    mkdir -p "$work/build"
    tar -xzf "$out/$base.tar.gz" -C "$work/build"
    (cd "$tree" && quietly cmake --preset release &&
        quietly cmake --build --preset release)
    (cd "$tree/build-release" && quietly cpack -G DEB && quietly cpack -G RPM)
    local package
    for package in "$tree"/build-release/*.deb "$tree"/build-release/*.rpm; do
        cp "$package" "$out/"
        artefacts+=("$(basename "$package")")
    done
}

# The browser version's static site, built in the unpacked source tarball by
# its own script, when the sources have one.
build_web() {
    local tree=$work/build/$base
    [ -f "$tree/scripts/build-web.sh" ] || return 0
    (cd "$tree" && quietly bash scripts/build-web.sh)
    mkdir -p "$work/web"
    cp -R "$tree/build-web/site" "$work/web/$base-web"
    pack "$work/web" "$base-web" "$out/$base-web.tar.gz"
    artefacts+=("$base-web.tar.gz")
}

# The Windows program's zip and installer, built in the unpacked source
# tarball by its own script, when the sources have one, and the source of
# their SDL.dll, which that build fetched.
build_windows() {
    local tree=$work/build/$base package sdl_source
    [ -f "$tree/scripts/build-windows.sh" ] || return 0
    (cd "$tree" && quietly bash scripts/build-windows.sh)
    for package in "$base-win64.zip" "$base-win64-setup.exe"; do
        cp "$tree/build-windows/$package" "$out/"
        artefacts+=("$package")
    done
    for sdl_source in "$tree"/build-windows-sdl/source/*; do
        [ -f "$sdl_source" ] || fail "the Windows build left no SDL source in $tree/build-windows-sdl/source"
        cp "$sdl_source" "$out/"
        artefacts+=("$(basename "$sdl_source")")
    done
}

# The ARM packages, built in the unpacked source tarball by its own script,
# when the sources have one. The chroots it builds in are kept with the
# checkout (made the first time, which takes root), not in the tarball's
# tree, which goes with the release's work folder.
build_arm() {
    local tree=$work/build/$base architecture
    [ -f "$tree/scripts/build-arm.sh" ] || return 0
    (cd "$tree" && CUBARIUM_ARM_CHROOTS=$arm_chroots quietly bash scripts/build-arm.sh --without-tests)
    for architecture in arm64 armhf; do
        cp "$tree/build-$architecture/cubarium_${version}_$architecture.deb" "$out/"
        artefacts+=("cubarium_${version}_$architecture.deb")
    done
}

require_committed_tree
# The site, the Windows program and the ARM packages are built too, inside
# the release's own tree (build_web, build_windows, build_arm).
install_deps release web windows arm
arm_chroots=$(realpath -m -- "${CUBARIUM_ARM_CHROOTS:-build-arm}")

version=$(git show HEAD:CMakeLists.txt | sed -n 's/^project(Cubarium VERSION \([0-9.]*\).*/\1/p')
[ -n "$version" ] || fail "no project(Cubarium VERSION ...) in CMakeLists.txt"
epoch=$(source_date_epoch "$lib_root")
[[ $epoch =~ ^[0-9]+$ ]] || fail "SOURCE_DATE_EPOCH is '$epoch', not a number of seconds"
base=cubarium-$version
artefacts=()

work=$(mktemp -d)
at_exit rm -rf "$work"
mkdir -p "$out"
rm -f "$out/$base.tar.gz" "$out/$base-web.tar.gz" "$out"/cubarium_"$version"_*.deb \
    "$out"/cubarium-"$version"-*.rpm "$out/$base-win64.zip" "$out/$base-win64-setup.exe" \
    "$out"/libsdl1.2_* "$out/SHA256SUMS"

pack_source
build_packages
build_web
build_windows
build_arm
(cd "$out" && sha256sum "${artefacts[@]}" >SHA256SUMS)
echo "Release $version of $(date -u -d "@$epoch" '+%F %T UTC') in $out:"
cat "$out/SHA256SUMS"
