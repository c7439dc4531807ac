#!/usr/bin/env bash
# The Wine prefixes of the tests that run the Windows program. A test run
# makes one fresh prefix; each desktop case runs on a copy of its own, so that
# it has a wineserver of its own, on its own virtual display, which it ends.
#   wine-prefix.sh make PREFIX RUNNER     makes PREFIX afresh, through the
#                                         runner (scripts/wine.sh), which
#                                         alone makes prefixes
#   wine-prefix.sh case PREFIX COMMAND... runs the command with a copy of
#                                         PREFIX in CUBARIUM_WINE_PREFIX, then
#                                         ends the copy's Wine processes and
#                                         removes it
#   wine-prefix.sh remove PREFIX          ends what is left and removes it all
set -euo pipefail
# shellcheck source=SCRIPTDIR/../../scripts/lib/common.sh
. "$(dirname "$0")/../../scripts/lib/common.sh"

# Ends every Wine process of a prefix: wineserver and the services it
# started outlive the program by seconds, and a case killed at its time
# limit leaves them running for good.
end_wine() {
    WINEPREFIX=$1 wineserver -k >/dev/null 2>&1 || true
    WINEPREFIX=$1 wineserver -w >/dev/null 2>&1 || true
}

remove() {
    local prefix=$1 copy
    for copy in "$prefix" "$prefix".case.*; do
        [ ! -d "$copy" ] || end_wine "$copy"
    done
    rm -rf "$prefix" "$prefix".case.* "$prefix.lock"
}

make_prefix() {
    local prefix=$1 runner=$2
    remove "$prefix"
    CUBARIUM_WINE_PREFIX=$prefix "$runner" --make
}

run_case() {
    local prefix=$1 copy file
    shift
    [ -f "$prefix/system.reg" ] ||
        fail "no Wine prefix in $prefix: the fixture desktop.WinePrefix.Make.wine makes it"
    copy=$(mktemp -d "$prefix.case.XXXXXX")
    at_exit rm -rf "$copy"
    at_exit end_wine "$copy"
    # Links, not copies, of its 700 MB: Wine only reads the system's files. The
    # registry and the files beside it are the case's own, as Wine may write
    # them in place.
    cp -al "$prefix/." "$copy/"
    while IFS= read -r -d '' file; do
        cp --remove-destination "$prefix/${file##*/}" "$file"
    done < <(find "$copy" -maxdepth 1 -type f -print0)
    CUBARIUM_WINE_PREFIX=$copy "$@"
}

[ $# -ge 2 ] || fail "usage: wine-prefix.sh make PREFIX RUNNER | case PREFIX COMMAND... | remove PREFIX"
action=$1
shift
case $action in
make) make_prefix "$@" ;;
case) run_case "$@" ;;
remove) remove "$1" ;;
*) fail "unknown action '$action': make, case or remove" ;;
esac
