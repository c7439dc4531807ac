#!/usr/bin/env bash
# reprotest builds the packages twice from a release's source tarball with
# the steps of docs/install.md, varying everything it can vary here between
# the two builds (all but the user, which needs sudo, and whatever needs a
# privilege that this machine refuses, which it names), and finds them the
# same.
#   release_reprotest.sh SOURCE_TARBALL WORK_DIR
set -euo pipefail
# shellcheck source=SCRIPTDIR/../lib.sh
. "$(dirname "$0")/../lib.sh"
tarball=$1
work=$2
need reprotest diffoscope disorderfs faketime
keep_to_two_cpus

# The variations that need what a container, a chroot or a hardened kernel
# may refuse, each with a command that needs the same: a user namespace for
# the host and domain names, FUSE for the order of files in a folder, and the
# process personalities that turn address-space randomisation off and give
# another kernel version. reprotest turns randomisation off in the build it
# does not vary, whatever it varies: where that is refused, both builds keep
# it on.
privileged=(
    "domain_host|a user namespace|unshare -r --uts true"
    "fileordering|FUSE|disorderfs -q $work/probe/from $work/probe/to && fusermount -u $work/probe/to"
    "aslr|a process personality without address-space randomisation|setarch $(uname -m) -R true"
    "kernel|a process personality of another kernel version|setarch $(uname -m) --uname-2.6 true"
)

# Takes out of VARIED, and adds to VARY, the variations whose privilege this
# machine refuses, and says which and why in one line.
left_out_variations() {
    local entry variation need probe refusal kept=() refused=""
    vary=-user_group
    mkdir -p "$work/probe/from" "$work/probe/to"
    for entry in "${privileged[@]}"; do
        IFS='|' read -r variation need probe <<<"$entry"
        if ! refusal=$(bash -c "$probe" 2>&1); then
            refused+="${refused:+; }$variation, which needs $need ($(head -n 1 <<<"${refusal:-refused}"))"
            vary+=",-$variation"
        fi
    done
    rm -rf "$work/probe"
    [[ ,$vary, != *,-aslr,* ]] || keep_randomisation
    for variation in "${varied[@]}"; do
        [[ ,$vary, == *",-$variation,"* ]] || kept+=("$variation")
    done
    varied=("${kept[@]}")
    [ -z "$refused" ] || left_out "reprotest's variations that this machine refuses: $refused"
}

# A setarch first on the PATH that passes on all but -R.
keep_randomisation() {
    local real
    real=$(command -v setarch)
    mkdir -p "$work/bin"
    # shellcheck disable=SC2016 # the wrapper's own expansions
    printf '%s\n' '#!/bin/sh' 'for arg; do shift; [ "$arg" = -R ] || set -- "$@" "$arg"; done' \
        "exec $real \"\$@\"" >"$work/bin/setarch"
    chmod +x "$work/bin/setarch"
    PATH=$work/bin:$PATH
}

rm -rf "$work"
mkdir -p "$work"
tar -xzf "$tarball" -C "$work"
tree=$(basename "$(echo "$work"/cubarium-*)")
varied=(environment build_path kernel aslr num_cpus time fileordering domain_host home locales
    exec_path timezone umask)
left_out_variations

cd "$work"
# shellcheck disable=SC2016 # reprotest runs the build command in a shell of its own
if ! reprotest --verbosity 1 --vary="$vary" --store-dir="$work/out" -c \
    'cmake --preset release && cmake --build --preset release &&
     cd build-release && cpack -G DEB && cpack -G RPM' \
    "$tree" 'build-release/*.deb build-release/*.rpm' -- null >"$work/reprotest.log" 2>&1; then
    report=$(grep -v '^\[' "$work/reprotest.log" | without_hex_dumps)
    if grep -q 'Running diffoscope' <<<"$report"; then
        report=$(sed -n '/Running diffoscope/,$p' <<<"$report" | sed -n 1,200p)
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
