#!/usr/bin/env bash
# Runs a Windows program under Wine, in the Wine prefix CUBARIUM_WINE_PREFIX,
# never the user's own ~/.wine; the one place where the tests and the
# benchmarks get a prefix made. The prefix is made on first use, off any
# display (wineboot shows its progress in a window where it can); callers
# that start at once wait for the one that makes it. Wine is asked for no
# Mono and no Gecko, which a fresh prefix would otherwise offer to download,
# writes no menu entries for the host, and says nothing of its own, so that
# the program's standard error is its own; its exit status is the program's.
#   CUBARIUM_WINE_PREFIX=DIR wine.sh PROGRAM.exe [ARGS...]
#   CUBARIUM_WINE_PREFIX=DIR wine.sh --make    only makes the prefix
set -euo pipefail

if [ $# -lt 1 ]; then
    echo "usage: CUBARIUM_WINE_PREFIX=DIR $0 PROGRAM.exe [ARGS...] | --make" >&2
    exit 2
fi
prefix=${CUBARIUM_WINE_PREFIX:?must name the Wine prefix to run in (made on first use)}
# Wine takes an absolute path only.
prefix=$(realpath -m -- "$prefix")
if ! command -v wine >/dev/null || ! command -v wineserver >/dev/null; then
    echo "${0##*/}: wine is missing: scripts/install-deps.sh windows installs it" >&2
    exit 127
fi

export WINEPREFIX=$prefix WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" WINEDEBUG=-all
mkdir -p "$(dirname "$prefix")"
(
    flock 9
    if [ ! -f "$prefix/system.reg" ]; then
        env -u DISPLAY -u WAYLAND_DISPLAY wine wineboot --init >/dev/null 2>&1
        # The registry reaches its files only when the server ends, and a
        # server started off the display would keep the next program off it.
        wineserver --wait
        [ -f "$prefix/system.reg" ] || {
            echo "${0##*/}: Wine could not make its prefix in $prefix" >&2
            exit 1
        }
    fi
) 9>"$prefix.lock"
[ "$1" != --make ] || exit 0
exec wine "$@"
