#!/usr/bin/env bash
# Builds classic SDL 1.2.15 for 64-bit Windows with MinGW-w64, from Debian's
# own source package, into DIR (build-windows-sdl/ by default): DIR/bin/SDL.dll,
# DIR/include/SDL/, DIR/lib/ (libSDL.dll.a, libSDLmain.a), and DIR/source/,
# the source package's files as fetched and checked, which the LGPL asks to
# be offered with SDL.dll. Nothing is installed on the system and the
# machine's apt configuration is left as it is: the source comes through a
# private sources list, made of deb-src entries for the archives the system
# already uses, with package lists and caches of its own. Does nothing when
# DIR already holds a build made by this version of the script and its files
# still have the sums noted when it was made. scripts/build-windows.sh runs
# it before it configures the windows preset, which only looks for DIR.
#   build-windows-sdl.sh [DIR]
set -euo pipefail
# shellcheck source=SCRIPTDIR/lib/common.sh
. "$(dirname "$0")/lib/common.sh"

prefix=$(realpath -m "${1:-$lib_root/build-windows-sdl}")
host=x86_64-w64-mingw32
source_package=libsdl1.2
version=1.2.15+dfsg2-8
# Debian's repacked upstream tarball of 1.2.15, as Debian 12 serves it.
orig=libsdl1.2_1.2.15+dfsg2.orig.tar.gz
orig_sha256=ec4d5ea4714b92f840aafcf8c759cf7914827f632e19f42b18ba6f6489f0f5e9
stamp=$prefix/build-windows-sdl.sums
built=(bin/SDL.dll lib/libSDL.dll.a lib/libSDLmain.a include/SDL/SDL.h)
# A build is redone when the script that made it has changed: its recipe is
# part of what was built.
recipe="$source_package $version $(sha256sum <"${BASH_SOURCE[0]}" | cut -d ' ' -f 1)"

already_built() {
    [ -f "$stamp" ] && [ "$(head -n 1 "$stamp")" = "$recipe" ] &&
        (cd "$prefix" && tail -n +2 "$stamp" | sha256sum --check --quiet --strict 2>/dev/null)
}

# The system's archives, each as a deb-src line, from the one-line entries
# of sources.list and the deb822 stanzas of sources.list.d/*.sources.
source_entries() {
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' "$file"
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk '
            function flush() {
                if (types ~ /(^| )deb( |$)/ && enabled != "no" && uris != "") {
                    n = split(uris, u, " "); m = split(suites, s, " ")
                    for (i = 1; i <= n; i++) for (j = 1; j <= m; j++)
                        printf "deb-src %s%s %s %s\n", options, u[i], s[j], components
                }
                types = uris = suites = components = options = enabled = ""
            }
            /^[[:space:]]*#/ { next }
            /^[[:space:]]*$/ { flush(); next }
            {
                key = tolower($1); sub(/:$/, "", key); $1 = ""; sub(/^ +/, "")
                if (key == "types") types = $0
                else if (key == "uris") uris = $0
                else if (key == "suites") suites = $0
                else if (key == "components") components = $0
                else if (key == "enabled") enabled = tolower($0)
                else if (key == "signed-by") options = "[signed-by=" $0 "] "
            }
            END { flush() }' "$file"
    done
}

private_apt() {
    apt-get -o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts=- \
        -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" \
        -o APT::Sandbox::User="$(id -un)" "$@"
}

fetch_source() {
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$work/source"
    source_entries | sort -u >"$apt_dir/sources.list"
    [ -s "$apt_dir/sources.list" ] || fail "no Debian archive found in /etc/apt to take the source from"
    # An archive of the system's that serves no sources fails its part of the
    # update; the one that has SDL's is enough.
    private_apt update -qq >"$work/update.log" 2>&1 || true
    if ! (cd "$work/source" && private_apt source -qq --only-source "$source_package=$version") \
        >"$work/source.log" 2>&1; then
        fail "could not fetch the source of $source_package $version:"$'\n'"$(cat "$work/update.log" "$work/source.log")"
    fi
    echo "$orig_sha256  $work/source/$orig" | sha256sum --check --quiet --strict ||
        fail "$orig does not have the sum this script knows"
    # apt-get source has checked the other files against the .dsc's sums.
    mkdir -p "$work/package"
    cp "$work/source/"*.dsc "$work/source/$orig" "$work/source/"*.debian.tar.* "$work/package/"
}

# SDL 1.2.15's version resource was left at 1.2.14 upstream: SDL.dll's
# properties would name the wrong release.
set_version_resource() {
    local rc=$1/src/main/win32/version.rc
    sed -i 's/1, *2, *14, *0/1, 2, 15, 0/g' "$rc"
    ! grep -q '14' "$rc" || fail "$rc still names 1.2.14 after the fix:"$'\n'"$(grep 14 "$rc")"
}

build() {
    local tree
    tree=$(find "$work/source" -mindepth 1 -maxdepth 1 -type d -name 'libsdl1.2-*')
    [ -n "$tree" ] || fail "apt-get source unpacked no libsdl1.2 tree"
    set_version_resource "$tree"
    rm -rf "$prefix"
    # Dated by Debian's last change to the package, so that SDL.dll is the same
    # bytes whenever and for whichever commit it is built.
    SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$tree/debian/changelog" -STimestamp)
    export SOURCE_DATE_EPOCH
    # Without the redirect, SDL writes no stdout.txt and stderr.txt beside the
    # program, where a user would never look and often may not write.
    (cd "$tree" && quietly ./configure --host="$host" --prefix="$prefix" CC="$host-gcc-posix" \
        --disable-stdio-redirect --disable-static --disable-rpath &&
        quietly make -j "$(nproc)" && quietly make install)
    # A DLL needs no COFF symbol table: the exports are its interface.
    "$host-strip" --strip-all "$prefix/bin/SDL.dll"
    cp -r "$work/package" "$prefix/source"
    {
        echo "$recipe"
        (cd "$prefix" && sha256sum "${built[@]}" source/*)
    } >"$stamp"
}

if already_built; then
    exit 0
fi
command -v "$host-gcc-posix" >/dev/null || fail "$host-gcc-posix is missing: scripts/install-deps.sh windows"
work=$(mktemp -d)
at_exit rm -rf "$work"
apt_dir=$work/apt
fetch_source
build
echo "SDL $version for Windows built in $prefix"
