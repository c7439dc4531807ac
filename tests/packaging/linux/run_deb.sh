#!/usr/bin/env bash
# The executable unpacked from the Debian package opens its window on a
# virtual X server and ends with status 0 when Escape is pressed in it.
#   run_deb.sh DEB_DIR WITH_XVFB
set -euo pipefail
# shellcheck source=SCRIPTDIR/../lib.sh
. "$(dirname "$0")/../lib.sh"
dir=$1
with_xvfb=$2

root=$(mktemp -d)
at_exit rm -rf "$root"
dpkg-deb -x "$dir"/cubarium_*.deb "$root"
[ -x "$root/usr/games/cubarium" ] || fail "the package holds no usr/games/cubarium"

SDL_VIDEODRIVER=x11 "$with_xvfb" bash "$(dirname "$0")/escape_ends_run.sh" "$root/usr/games/cubarium"
