#!/usr/bin/env bash
# Debian's package checker finds no error and no warning in the package; its
# remarks of lower rank are printed for the log.
#   check_lintian.sh DEB_DIR
set -euo pipefail
# shellcheck source=SCRIPTDIR/../lib.sh
. "$(dirname "$0")/../lib.sh"
need lintian
deb=$(only_package "$1" deb)

report=$(lintian --fail-on error,warning --display-info "$deb" 2>&1) || fail "lintian:"$'\n'"$report"
echo "$report"
