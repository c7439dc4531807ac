#!/usr/bin/env bash
# Starts the program on the current display, waits for its window to be
# mapped (a slow program, under qemu say, names it well before), moves the
# pointer into it (no window manager gives it the focus), presses Escape and
# expects the program to end with status 0.
#   escape_ends_run.sh PROGRAM
set -euo pipefail
# shellcheck source=SCRIPTDIR/../lib.sh
. "$(dirname "$0")/../lib.sh"
program=$1
caption=$(shared_fact caption)

errors=$(mktemp)
at_exit rm -f "$errors"
"$program" 2>"$errors" &
pid=$!

ended() {
    ! kill -0 "$pid" 2>/dev/null
}

status_of_ended() {
    local status=0
    wait "$pid" || status=$?
    echo "$status"
}

window=
for _ in $(seq 150); do
    if ended; then
        fail "it ended with status $(status_of_ended) before its window showed: $(cat "$errors")"
    fi
    window=$(xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || {
    kill -KILL "$pid"
    fail "no window named '$caption' within 30 s"
}

xdotool mousemove --window "$window" 512 384 key Escape
for _ in $(seq 100); do
    ended && break
    sleep 0.1
done
ended || {
    kill -KILL "$pid"
    fail "still running 10 s after Escape"
}
status=$(status_of_ended)
[ "$status" -eq 0 ] || fail "it ended with status $status after Escape: $(cat "$errors")"
