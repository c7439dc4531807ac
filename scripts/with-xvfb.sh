#!/usr/bin/env bash
# Runs a command on a fresh virtual X server of its own and passes on its exit
# status. Xvfb picks a free display number itself (-displayfd), so any number
# of these can run side by side. The server's process id is in XVFB_PID, for
# tests that take the display away under a running program.
#   with-xvfb.sh COMMAND [ARG...]
set -euo pipefail
# shellcheck source=SCRIPTDIR/lib/common.sh
. "$(dirname "$0")/lib/common.sh"

start_virtual_display
"$@"
