#!/usr/bin/env bash
# reprotest builds the packages twice from a release's source tarball with
# the steps of docs/install.md, varying everything it can vary here between the two
# builds (all but the user, which needs sudo), and finds them the same.
#   release_reprotest.sh SOURCE_TARBALL WORK_DIR
set -euo pipefail
# shellcheck source=SCRIPTDIR/lib.sh
. "$(dirname "$0")/lib.sh"
tarball=$1
work=$2
need reprotest diffoscope disorderfs faketime
keep_to_two_cpus

rm -rf "$work"
mkdir -p "$work"
tar -xzf "$tarball" -C "$work"
tree=$(basename "$(echo "$work"/cubarium-*)")
varied=(environment build_path kernel aslr num_cpus time fileordering domain_host home locales
    exec_path timezone umask)

cd "$work"
# shellcheck disable=SC2016 # reprotest runs the build command in a shell of its own
if ! reprotest --verbosity 1 --vary=-user_group --store-dir="$work/out" -c \
    'cmake --preset release && cmake --build --preset release -j"$(nproc)" &&
     cd build-release && cpack -G DEB && cpack -G RPM' \
    "$tree" 'build-release/*.deb build-release/*.rpm' -- null >"$work/reprotest.log" 2>&1; then
    report=$(grep -v '^\[' "$work/reprotest.log" | without_hex_dumps)
    if grep -q 'Running diffoscope' <<<"$report"; then
        report=$(sed -n '/Running diffoscope/,$p' <<<"$report" | head -n 200)
    else
        report=$(tail -n 80 <<<"$report")
    fi
    fail "reprotest:"$'\n'"$report"
fi
experiment=$(grep -m1 'build "experiment-1"' "$work/reprotest.log")
for variation in "${varied[@]}"; do
    [[ $experiment == *"vary $variation"* ]] || fail "reprotest did not vary $variation: $experiment"
done
grep -E '^(INFO:reprotest.build|WARNING|Reproduction|No differences)' "$work/reprotest.log"
