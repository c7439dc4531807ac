#!/usr/bin/env bash
# packaging/artwork/make-icons.sh draws the icons the tree holds, byte for byte: the
# desktop's and the page's come from one run on one fixed seed, and a new
# run draws the same picture.
#   icons_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
# shellcheck source=SCRIPTDIR/../../scripts/lib/common.sh
. "$source_dir/scripts/lib/common.sh"

out=$(mktemp -d)
at_exit rm -rf "$out"
"$source_dir/packaging/artwork/make-icons.sh" "$build_dir" "$out" >/dev/null

mapfile -t icons < <(cd "$source_dir" && find packaging/artwork/icons web/page/icons -name '*.png' | sort)
[ ${#icons[@]} -gt 0 ] || fail "the tree holds no icons"
differing=()
for icon in "${icons[@]}"; do
    cmp -s "$source_dir/$icon" "$out/$icon" || differing+=("$icon")
done
[ ${#differing[@]} -eq 0 ] || fail "make-icons.sh drew other icons than the tree's: ${differing[*]}"
echo "make-icons.sh drew the tree's ${#icons[@]} icons again, byte for byte"
