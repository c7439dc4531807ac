#!/usr/bin/env bash
# On a machine that refuses what some of reprotest's variations need (a user
# namespace, FUSE, process personalities), release_reprotest.sh leaves out
# exactly those, says so in one line, which CUBARIUM_LEFT_OUT gets too, and
# still passes with reprotest varying the rest. The refusals come from
# commands on the PATH that fail as a container's or a chroot's do; cmake
# and cpack there make the same two packages every time, so that what is
# checked is the leaving out, not the build.
#   reprotest_refused.sh WORK_DIR
set -euo pipefail
# shellcheck source=SCRIPTDIR/../lib.sh
. "$(dirname "$0")/../lib.sh"
work=$1
checks=$(dirname "$0")

# A command of that name that fails, with the line given, when one of its
# arguments matches the pattern, and otherwise runs the real one.
refusing() {
    local name=$1 pattern=$2 line=$3 real
    real=$(command -v "$name")
    cat >"$work/shims/$name" <<EOF
#!/bin/sh
for arg; do
    case \$arg in $pattern) echo "$line" >&2; exit 1 ;; esac
done
exec $real "\$@"
EOF
    chmod +x "$work/shims/$name"
}

# The build that reprotest runs: cmake configures and builds nothing, and
# cpack writes a fixed .deb and .rpm into the build folder.
# shellcheck disable=SC2016 # the shims' own expansions
fixed_build() {
    printf '%s\n' '#!/bin/sh' '[ "$1" != --preset ] || mkdir -p "build-$2"' >"$work/shims/cmake"
    printf '%s\n' '#!/bin/sh' 'echo package >"cubarium.$(echo "$2" | tr A-Z a-z)"' >"$work/shims/cpack"
    chmod +x "$work/shims/cmake" "$work/shims/cpack"
}

refuse_namespaces() {
    refusing unshare '*' 'unshare: unshare failed: Operation not permitted'
}
refuse_fuse() {
    refusing disorderfs '*' "fuse: device not found, try 'modprobe fuse' first"
}
refuse_personalities() {
    refusing setarch '-R|--uname-2.6' 'setarch: failed to set personality to x86_64: Operation not permitted'
}

# Runs the check with the refusals given and expects it to pass, naming in
# its one line exactly the variations expected, and reprotest to vary none
# of those and the rest.
check_case() {
    local refusals=$1 expected=$2 output named experiment variation
    rm -rf "$work/shims" "$work/left-out"
    mkdir -p "$work/shims"
    fixed_build
    for refusal in $refusals; do "refuse_$refusal"; done
    output=$(PATH=$work/shims:$PATH CUBARIUM_LEFT_OUT=$work/left-out \
        bash "$checks/release_reprotest.sh" "$work/cubarium-1.tar.gz" "$work/run" 2>&1) ||
        fail "refusing $refusals, the check failed:"$'\n'"$output"
    [ "$(grep -c '^left out:' <<<"$output")" -eq 1 ] ||
        fail "refusing $refusals, expected one 'left out:' line:"$'\n'"$output"
    named=$(grep '^left out:' <<<"$output" | grep -oE '[a-z_]+, which needs' | cut -d, -f1 | sort | xargs)
    [ "$named" = "$expected" ] || fail "refusing $refusals, it named '$named', expected '$expected'"
    grep -qF "$(grep '^left out:' <<<"$output" | sed 's/^left out: //')" "$work/left-out" ||
        fail "refusing $refusals, CUBARIUM_LEFT_OUT does not hold the line"
    grep -q '^Reproduction successful' <<<"$output" || fail "refusing $refusals, no success:"$'\n'"$output"
    experiment=$(grep -m1 'build "experiment-1"' "$work/run/reprotest.log")
    for variation in $expected; do
        [[ $experiment != *"vary $variation"* ]] || fail "refusing $refusals, it still varied $variation"
    done
    for variation in environment build_path num_cpus time home locales exec_path timezone umask; do
        [[ $experiment == *"vary $variation"* ]] || fail "refusing $refusals, it did not vary $variation"
    done
}

rm -rf "$work"
mkdir -p "$work/cubarium-1"
echo source >"$work/cubarium-1/source"
tar -czf "$work/cubarium-1.tar.gz" -C "$work" cubarium-1

# What is refused, and the variations that must be left out for it, beside
# those that this machine refuses of itself (in a container, say).
mkdir -p "$work/probe/from" "$work/probe/to"
own=()
disorderfs -q "$work/probe/from" "$work/probe/to" 2>/dev/null && fusermount -u "$work/probe/to" ||
    own+=(fileordering)
setarch "$(uname -m)" -R true 2>/dev/null || own+=(aslr)
setarch "$(uname -m)" --uname-2.6 true 2>/dev/null || own+=(kernel)
check_case "namespaces" "$(printf '%s\n' domain_host "${own[@]}" | sort | xargs)"
check_case "namespaces fuse personalities" "aslr domain_host fileordering kernel"
