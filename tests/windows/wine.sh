#!/usr/bin/env bash
# Runs a Windows program under Wine, in the prefix CUBARIUM_WINE_PREFIX, which
# is made on first use; its exit status and standard error come through.
#   wine.sh PROGRAM.exe [ARG...]
set -euo pipefail
# shellcheck source=SCRIPTDIR/../../scripts/lib.sh
. "$(dirname "$0")/../../scripts/lib.sh"

[ $# -ge 1 ] || fail "usage: wine.sh PROGRAM.exe [ARG...]"
command -v wine >/dev/null || fail "wine is not installed (scripts/install-deps.sh test)"
export WINEPREFIX="${CUBARIUM_WINE_PREFIX:?set CUBARIUM_WINE_PREFIX to the Wine prefix to use}"
# No Mono and no Gecko, so that nothing asks to download them, and no menu
# entries written into the user's desktop for the prefix.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" WINEDEBUG=-all

# Programs started side by side make the prefix once, one waiting for the other.
mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"
flock 9
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot --init >/dev/null 2>&1 || fail "wineboot could not make the prefix $WINEPREFIX"
    wineserver -w
fi
flock -u 9
exec 9>&-
exec wine "$@"
