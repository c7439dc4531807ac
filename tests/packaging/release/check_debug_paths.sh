#!/usr/bin/env bash
# A build with debug information, from a release's source tarball unpacked
# in a folder of its own, names its sources relative to the tree: the
# folder's path appears nowhere in the executable.
#   check_debug_paths.sh SOURCE_TARBALL WORK_DIR
set -euo pipefail
# shellcheck source=SCRIPTDIR/../lib.sh
. "$(dirname "$0")/../lib.sh"
tarball=$1
work=$2
need readelf
keep_to_two_cpus

rm -rf "$work"
mkdir -p "$work/a-folder-of-its-own"
tar -xzf "$tarball" -C "$work/a-folder-of-its-own"
tree=$(echo "$work"/a-folder-of-its-own/cubarium-*)
{
    cd "$tree"
    cmake --preset release -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build --preset release --target cubarium
} >"$work/build.log" 2>&1 || fail "the build failed:"$'\n'"$(cat "$work/build.log")"

executable=$tree/build-release/cubarium
# Read whole: grep -q quits at its match, and readelf, still writing, would
# die of SIGPIPE and fail the pipeline.
grep -q '\.debug_info' <<<"$(readelf -S "$executable")" || fail "the executable has no debug information"
if grep -qaF "$work" "$executable"; then
    fail "the executable names the folder it was built in:"$'\n'"$(strings "$executable" | grep -F "$work" | sort -u)"
fi
