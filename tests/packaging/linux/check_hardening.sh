#!/usr/bin/env bash
# The executable in the Debian package is built as distributions build
# theirs: position-independent, stack-protected, with fortified libc calls,
# read-only relocations and immediate binding.
#   check_hardening.sh DEB_DIR
set -euo pipefail
# shellcheck source=SCRIPTDIR/../lib.sh
. "$(dirname "$0")/../lib.sh"
need hardening-check
deb=$(only_package "$1" deb)

root=$(mktemp -d)
at_exit rm -rf "$root"
dpkg-deb -x "$deb" "$root"
# The control-flow marking is left out: the C start-up files of Debian 12
# carry none, so no program linked there can have it.
report=$(hardening-check --nocfprotection "$root/usr/games/cubarium" 2>&1) ||
    fail "hardening-check:"$'\n'"$report"
