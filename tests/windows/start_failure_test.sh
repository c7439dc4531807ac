#!/usr/bin/env bash
# A start that fails, as a Windows user meets it, once for each cause the
# user can meet: no video driver SDL can use, and a display without OpenGL.
# The program says in a message box titled Cubarium what went wrong in plain
# words and what to try, then the technical line below it, and stays until
# the box is closed; that line alone is on its standard error already, as on
# Linux, and it ends with status 1.
#   start_failure_test.sh EXE MESSAGE_BOX_TEXT_EXE WINE_SH WINE_PREFIX
set -euo pipefail
# shellcheck source=SCRIPTDIR/../../scripts/lib/common.sh
. "$(dirname "$0")/../../scripts/lib/common.sh"
exe=$1
box_reader=$2
wine_sh=$3
prefix=$4
command -v xdotool >/dev/null || fail "xdotool is missing (scripts/install-deps.sh windows installs it)"

# A prefix's server keeps the display it was started on (installer_test.sh):
# each case waits it out before and after it.
end_wine_server() {
    WINEPREFIX=$prefix wineserver --wait 2>/dev/null || true
}
at_exit end_wine_server
err=$(mktemp)
at_exit rm -f "$err"

# Options for the next virtual X server, which lib's start_virtual_display
# starts by this name: the function takes the command's place, and exec
# keeps the process id it records the server's.
xvfb_options=()
Xvfb() {
    exec Xvfb "$@" "${xvfb_options[@]}"
}

# CASE: the case's name; then what it runs with: the environment of the
# program and Xvfb's extra arguments, separated by --. The box must open
# with ADVICE's words and end with the line, which standard error must hold.
expect_failure() {
    local case=$1 advice=$2 line=$3 box text status
    shift 3
    local environment=()
    while [ "$1" != -- ]; do
        environment+=("$1")
        shift
    done
    shift
    xvfb_options=("$@")
    end_wine_server
    start_virtual_display
    env "${environment[@]}" CUBARIUM_WINE_PREFIX="$prefix" bash "$wine_sh" "$exe" 2>"$err" &
    # shellcheck disable=SC2034 # read by lib.sh's wait_program and end_program
    program_pid=$!
    at_exit end_program
    box=$(timeout 30 xdotool search --sync --name '^Cubarium$' | head -n 1) || true
    [ -n "$box" ] || fail "$case: no message box appeared within 30 s; standard error:"$'\n'"$(cat "$err")"
    kill -0 "$program_pid" 2>/dev/null || fail "$case: the program ended while its message box was up"
    # Standard error is in text mode, as on Windows: its lines end in CR LF.
    [ "$(tr -d '\r' <"$err")" = "$line" ] ||
        fail "$case: standard error holds, while the box is up:"$'\n'"$(cat "$err")"
    text=$(CUBARIUM_WINE_PREFIX=$prefix bash "$wine_sh" "$box_reader" | tr -d '\r') ||
        fail "$case: the message box's text could not be read"
    [[ $text == "$advice"* ]] || fail "$case: the box does not open with '$advice':"$'\n'"$text"
    [[ $text == *$'\n\n'"Details: $line" ]] ||
        fail "$case: the box does not end with the line after a blank one:"$'\n'"$text"
    xdotool key --window "$box" Return
    status=0
    wait_program || status=$?
    [ "$status" -eq 1 ] || fail "$case: the program ended with status $status once the box was closed, not 1"
    stop_process "$XVFB_PID"
    echo "$case: the box said what went wrong and what to try, standard error the line; status 1"
}

expect_failure "no video driver" "Cubarium could not start its graphics." \
    'cubarium: cannot initialise SDL video: No available video device' \
    SDL_VIDEODRIVER=none --
expect_failure "no OpenGL" \
    "Cubarium needs an OpenGL graphics driver, and none could be started."$'\n\n'"Update the graphics driver" \
    'cubarium: cannot open the OpenGL window: No matching GL pixel format available' \
    -- -extension GLX
