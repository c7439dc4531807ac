#!/usr/bin/env bash
# Runs a command on a fresh virtual X server of its own and passes on its exit
# status. Xvfb picks a free display number itself (-displayfd), so any number
# of these can run side by side. The server's process id is in XVFB_PID, for
# tests that take the display away under a running program.
#   with-xvfb.sh COMMAND [ARG...]
set -euo pipefail

fifo_dir=$(mktemp -d)
trap 'kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; rm -rf "$fifo_dir"' EXIT
mkfifo "$fifo_dir/display"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    3>"$fifo_dir/display" >"$fifo_dir/xvfb.log" 2>&1 &
xvfb_pid=$!

if ! read -r -t 20 display_number <"$fifo_dir/display"; then
    echo "with-xvfb.sh: the virtual X server did not start:" >&2
    cat "$fifo_dir/xvfb.log" >&2
    exit 1
fi

export DISPLAY=":$display_number"
export XVFB_PID="$xvfb_pid"
unset WAYLAND_DISPLAY
"$@"
