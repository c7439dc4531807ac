#!/usr/bin/env bash
# The licences the zip carries beside the program, as the LGPL and the
# static libraries' licences ask: Cubarium's own; the LGPL 2.1's full text,
# as Debian ships it; and the third-party notice, which names SDL as it is
# built (the source package's version and files, and every configure
# option scripts/build-windows-sdl.sh gives it) and carries winpthreads'
# notice as Debian's MinGW-w64 package states it.
#   check_licences.sh ZIP BUILD_SDL_SCRIPT
set -euo pipefail
# shellcheck source=SCRIPTDIR/../lib.sh
. "$(dirname "$0")/../lib.sh"
zip=$1
build_sdl=$2
need unzip
lgpl=/usr/share/common-licenses/LGPL-2.1
mingw_copyright=/usr/share/doc/mingw-w64-x86-64-dev/copyright
for file in "$lgpl" "$mingw_copyright"; do
    [ -f "$file" ] || fail "$file is missing (base-files and mingw-w64-x86-64-dev ship it)"
done
top=$(basename "$zip" .zip)

text() {
    unzip -p "$zip" "$top/$1" | tr -d '\r'
}

entries=$(unzip -Z1 "$zip" | LC_ALL=C sort | tr '\n' ' ')
for name in LICENSE.txt COPYING.LGPL-2.1.txt THIRD-PARTY-NOTICES.txt; do
    [[ " $entries" == *" $top/$name "* ]] || fail "$zip has no $top/$name: $entries"
done
text COPYING.LGPL-2.1.txt | cmp -s - "$lgpl" || fail "COPYING.LGPL-2.1.txt is not the text of $lgpl"

notices=$(text THIRD-PARTY-NOTICES.txt)
version=$(sed -n 's/^version=//p' "$build_sdl")
orig=$(sed -n 's/^orig=//p' "$build_sdl")
if [ -z "$version" ] || [ -z "$orig" ]; then
    fail "no version= or orig= in $build_sdl"
fi
# The options of its ./configure call, which runs on to the next line.
options=$(sed -n '/\.\/configure/,/make -j/p' "$build_sdl" | grep -o -- '--[a-z]*able-[a-z-]*')
[ -n "$options" ] || fail "no configure options found in $build_sdl"
# Copyright: 2011-2016 mingw-w64 project, in the stanza of winpthreads/*.
winpthreads=$(awk '/^Files: mingw-w64-libraries\/winpthreads\/\*$/ { found = 1; next }
    found && /^Copyright:/ { sub(/^Copyright: */, ""); print; exit }' "$mingw_copyright")
[ -n "$winpthreads" ] || fail "$mingw_copyright names no copyright for winpthreads"
for wanted in "SDL 1.2.15" "libsdl1.2, version" "$version" "libsdl1.2_$version.dsc" "$orig" \
    "libsdl1.2_$version.debian.tar.xz" $options "winpthreads" "Copyright (c) $winpthreads" \
    "Permission is hereby granted, free of charge" "GNU Lesser General Public License"; do
    [[ $notices == *"$wanted"* ]] || fail "THIRD-PARTY-NOTICES.txt does not say '$wanted'"
done
echo "$zip carries Cubarium's licence, the LGPL 2.1 and the notices of SDL $version and winpthreads"
