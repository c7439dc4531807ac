#!/usr/bin/env bash
# The steps of docs/install.md and docs/contributing/releasing.md, taken in the source
# tarball of a release unpacked in a fresh folder, with no history and no
# SOURCE_DATE_EPOCH: the Debian package and the RPM that cpack makes there
# under umask 022 are the release's for this machine's architecture, byte for
# byte (the ARM packages are built by scripts/build-arm.sh, with the same
# CPack settings); and the install from
# source into a throw-away root, followed by the uninstall of
# docs/install.md, leaves the root as it was.
#   release_readme_steps.sh DIST_DIR VERSION EXPECTED_FILES WORK_DIR
set -euo pipefail
# shellcheck source=SCRIPTDIR/../lib.sh
. "$(dirname "$0")/../lib.sh"
dist=$1
version=$2
expected=$3
work=$4
keep_to_two_cpus

rm -rf "$work"
mkdir -p "$work"
tar -xzf "$dist/cubarium-$version.tar.gz" -C "$work"
cd "$work/cubarium-$version"
[ ! -e .git ] || fail "the source tarball holds .git"

unset SOURCE_DATE_EPOCH
umask 022
{
    cmake --preset release
    cmake --build --preset release -j"$(nproc)"
    (cd build-release && cpack -G DEB)
    (cd build-release && cpack -G RPM)
} >"$work/build.log" 2>&1 || fail "the package steps of docs/install.md failed:"$'\n'"$(cat "$work/build.log")"

report=""
for package in "$dist"/*_"$(dpkg --print-architecture)".deb "$dist"/*.rpm; do
    report+=$(difference "$package" "build-release/$(basename "$package")")
done
[ -z "$report" ] || fail "the packages built from the tarball are not the release's:"$'\n'"$report"

# Installs into a throw-away root and uninstalls as docs/install.md says, which
# must leave the root as it was: once with no folder there at all, once with
# the folders that a desktop system shares between programs, which stay.
install_and_uninstall() {
    local root=$1 prefix=$1/usr/local before after
    before=$(cd "$root" && find . | sort)
    cmake --install build-release --prefix "$prefix" >"$work/install.log"
    [ -x "$prefix/games/cubarium" ] || fail "the install put no games/cubarium in $prefix"
    xargs -d '\n' rm <build-release/install_manifest.txt
    xargs -d '\n' -r rmdir --ignore-fail-on-non-empty <build-release/install_folders.txt
    after=$(cd "$root" && find . | sort)
    [ "$before" = "$after" ] ||
        fail "the uninstall from $root left behind (> ):"$'\n'"$(diff <(echo "$before") <(echo "$after"))"
}

mkdir -p "$work/bare"
install_and_uninstall "$work/bare"
sed -n 's|/[^/]*$||p' "$expected" | grep -vx share/doc/cubarium |
    while read -r folder; do mkdir -p "$work/shared/usr/local/$folder"; done
mkdir -p "$work/shared/usr/local/share/doc"
install_and_uninstall "$work/shared"
