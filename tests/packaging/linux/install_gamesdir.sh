#!/usr/bin/env bash
# CUBARIUM_INSTALL_GAMESDIR given on the command line, as docs/install.md
# has it, from a folder other than the build's: a relative value lands under
# the install prefix, whichever prefix the install takes, and an absolute one
# as it is; the menu entry's Exec names the program where it landed, and
# nothing lands in the folder cmake ran in.
#   install_gamesdir.sh SOURCE_DIR WORK_DIR
set -euo pipefail
# shellcheck source=SCRIPTDIR/../lib.sh
. "$(dirname "$0")/../lib.sh"
source=$1
work=$2
keep_to_two_cpus

build=$work/build
elsewhere=$work/elsewhere

configure() {
    (cd "$elsewhere" && cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release \
        -DCUBARIUM_BUILD_TESTS=OFF -DCUBARIUM_BUILD_BENCHMARKS=OFF \
        -DCMAKE_INSTALL_PREFIX="$work/prefix" -DCUBARIUM_INSTALL_GAMESDIR="$1") >"$work/log" 2>&1 ||
        fail "cmake with CUBARIUM_INSTALL_GAMESDIR=$1:"$'\n'"$(cat "$work/log")"
}

# Installs under DESTDIR (none if empty) into PREFIX (the configured one if
# empty), and checks that the program lands at PROGRAM under DESTDIR and that
# the menu entry's Exec names EXEC.
check_install() {
    local destdir=$1 prefix=$2 program=$3 exec=$4 options=() entry
    [ -z "$prefix" ] || options=(--prefix "$prefix")
    rm -rf "$work/prefix" "$work/other" "$work/destdir" "$work/absolute"
    (cd "$elsewhere" && DESTDIR=$destdir cmake --install "$build" "${options[@]}") >"$work/log" 2>&1 ||
        fail "cmake --install ${options[*]}:"$'\n'"$(cat "$work/log")"
    [ -x "$destdir$program" ] ||
        fail "the install into ${prefix:-the configured prefix} put no program at $destdir$program:"$'\n'"$(cat "$work/log")"
    entry=$destdir${prefix:-$work/prefix}/share/applications/org.example.cubarium.desktop
    [ -f "$entry" ] || fail "no menu entry at $entry"
    [ "$(sed -n 's/^Exec=//p' "$entry")" = "$exec" ] ||
        fail "Exec is '$(sed -n 's/^Exec=//p' "$entry")', expected $exec"
    [ -z "$(ls -A "$elsewhere")" ] ||
        fail "the install wrote into the folder cmake ran in: $(ls -A "$elsewhere")"
}

rm -rf "$work"
mkdir -p "$elsewhere"
configure bin
cmake --build "$build" -j 2 >"$work/log" 2>&1 || fail "the build failed:"$'\n'"$(cat "$work/log")"
# DESTDIR, prefix, where the program lands (under DESTDIR) and the Exec line.
check_install "" "" "$work/prefix/bin/cubarium" "$work/prefix/bin/cubarium"
check_install "" "$work/other" "$work/other/bin/cubarium" "$work/other/bin/cubarium"
check_install "$work/destdir" /usr /usr/bin/cubarium /usr/bin/cubarium
configure "$work/absolute/games"
check_install "" "" "$work/absolute/games/cubarium" "$work/absolute/games/cubarium"
check_install "$work/destdir" /usr "$work/absolute/games/cubarium" "$work/absolute/games/cubarium"
