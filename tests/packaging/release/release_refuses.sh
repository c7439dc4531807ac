#!/usr/bin/env bash
# scripts/release.sh makes no release of a tree that differs from its last
# commit, nor of one that is not a git checkout: it says why in one line and
# writes nothing.
#   release_refuses.sh ORIGIN_REPOSITORY SOURCE_TARBALL WORK_DIR
set -euo pipefail
# shellcheck source=SCRIPTDIR/../lib.sh
. "$(dirname "$0")/../lib.sh"
origin=$1
tarball=$2
work=$3

rm -rf "$work"
mkdir -p "$work"
git clone -q "$origin" "$work/changed"
echo "# changed" >>"$work/changed/README.md"
git clone -q "$origin" "$work/staged"
echo "new" >"$work/staged/new-file"
git -C "$work/staged" add new-file
tar -xzf "$tarball" -C "$work"
unpacked=$(echo "$work"/cubarium-*/)

while read -r tree expected; do
    if (cd "$tree" && scripts/release.sh "$work/dist") >"$work/out" 2>&1; then
        fail "release.sh made a release of $tree"
    fi
    grep -q "^release.sh: .*$expected" "$work/out" ||
        fail "release.sh in $tree did not say '$expected':"$'\n'"$(cat "$work/out")"
    [ ! -e "$work/dist" ] || fail "release.sh in $tree wrote $work/dist"
done <<TABLE
$work/changed uncommitted changes
$work/staged uncommitted changes
$unpacked not a git checkout
TABLE
