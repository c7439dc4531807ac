#!/usr/bin/env bash
# Unpacks Debian's classic SDL 1.2 into DIR without installing it, so that the
# desktop tests can run the program on it through LD_LIBRARY_PATH as well as
# on sdl12-compat, which the program is built against: the two share one
# soname and their development packages conflict. Its run-time dependencies
# come from `install-deps.sh test`. Does nothing when DIR already holds it.
#   fetch-classic-sdl.sh DIR
set -euo pipefail
# shellcheck source=SCRIPTDIR/lib/common.sh
. "$(dirname "$0")/lib/common.sh"

if [ $# -ne 1 ]; then
    echo "usage: $0 DIR" >&2
    exit 2
fi
target=$1
package=libsdl1.2debian
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
library="$target/usr/lib/$multiarch/libSDL-1.2.so.0"

if [ -e "$library" ]; then
    exit 0
fi

download() {
    (cd "$download_dir" && apt-get download "$package") >"$download_dir/log" 2>&1
}

download_dir=$(mktemp -d)
at_exit rm -rf "$download_dir"
# A machine that had everything installed may never have read the package
# lists, and then apt knows of no package to download.
if ! download && ! { as_root apt-get update -qq && download; }; then
    fail "could not download $package:"$'\n'"$(cat "$download_dir/log")"
fi
mkdir -p "$target"
dpkg-deb -x "$download_dir"/"$package"_*.deb "$target"
[ -e "$library" ] || fail "$package holds no $library"
echo "classic SDL 1.2 unpacked in $target"
