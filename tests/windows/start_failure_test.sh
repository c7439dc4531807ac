#!/usr/bin/env bash
# A start that fails, as a Windows user meets it: the program, started with
# no video driver SDL can use, says why in a message box titled Cubarium,
# and stays until the box is closed; the same line is on its standard error
# already, alone, and it ends with status 1.
#   start_failure_test.sh EXE WINE_SH WINE_PREFIX
set -euo pipefail
# shellcheck source=SCRIPTDIR/../../scripts/lib/common.sh
. "$(dirname "$0")/../../scripts/lib/common.sh"
exe=$1
wine_sh=$2
prefix=$3
command -v xdotool >/dev/null || fail "xdotool is missing (scripts/install-deps.sh windows installs it)"
line='cubarium: cannot initialise SDL video: No available video device'

# The prefix's server keeps the display it was started on (installer_test.sh).
start_virtual_display
end_wine_server() {
    WINEPREFIX=$prefix wineserver --wait 2>/dev/null || true
}
end_wine_server
at_exit end_wine_server

err=$(mktemp)
at_exit rm -f "$err"
SDL_VIDEODRIVER=none CUBARIUM_WINE_PREFIX=$prefix bash "$wine_sh" "$exe" 2>"$err" &
# shellcheck disable=SC2034 # read by lib.sh's wait_program and end_program
program_pid=$!
at_exit end_program
box=$(timeout 30 xdotool search --sync --name '^Cubarium$' | head -n 1) || true
[ -n "$box" ] || fail "no message box appeared within 30 s; standard error:"$'\n'"$(cat "$err")"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended while its message box was up"
# Standard error is in text mode, as on Windows: its lines end in CR LF.
[ "$(tr -d '\r' <"$err")" = "$line" ] || fail "standard error holds, while the box is up:"$'\n'"$(cat "$err")"
xdotool key --window "$box" Return
status=0
wait_program || status=$?
[ "$status" -eq 1 ] || fail "the program ended with status $status once the box was closed, not 1"
echo "the failure was shown in a box and on standard error, and the program ended with status 1"
