#!/usr/bin/env bash
# Runs a release check, which needs a git checkout: scripts/release.sh
# releases the last commit of one. Outside a checkout it says so and exits
# with 77, which CTest reports as skipped, rather than passing unseen.
#   in_checkout.sh SOURCE_DIR COMMAND...
set -euo pipefail
# shellcheck source=SCRIPTDIR/../lib.sh
. "$(dirname "$0")/../lib.sh"
sources=$1
shift
if ! git -C "$sources" rev-parse --show-toplevel >/dev/null 2>&1 ||
    [ "$(git -C "$sources" rev-parse --show-toplevel)" != "$(cd "$sources" && pwd -P)" ]; then
    left_out "the release checks: $sources is not the top of a git checkout, and" \
        "scripts/release.sh releases the last commit of one"
    exit 77
fi
exec "$@"
