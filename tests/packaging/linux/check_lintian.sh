#!/usr/bin/env bash
# Debian's package checker finds no error and no warning in the packages of
# the folder (one, or a release's, one for each architecture); its
# remarks of lower rank are printed for the log.
#   check_lintian.sh DEB_DIR
set -euo pipefail
# shellcheck source=SCRIPTDIR/../lib.sh
. "$(dirname "$0")/../lib.sh"
need lintian
# A release's folder holds one for each architecture.
debs=("$1"/*.deb)
[ -f "${debs[0]}" ] || fail "no .deb package in $1"

report=$(lintian --fail-on error,warning --display-info "${debs[@]}" 2>&1) ||
    fail "lintian:"$'\n'"$report"
echo "$report"
