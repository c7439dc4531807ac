#!/usr/bin/env bash
# scripts/test.sh's step handling, on steps that stand in for the suite's: a
# step that fails leaves the others running and fails the run; a step after
# one that failed, or that never ran, is not run and is reported; what a test
# leaves out is reported without failing the run; a step whose installing
# fails is a failed step.
#   steps_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
# shellcheck source=SCRIPTDIR/../../scripts/lib/common.sh
. "$source_dir/scripts/lib/common.sh"

work=$(mktemp -d)
at_exit rm -rf "$work"

# Runs the steps that the script on stdin takes, in a shell of their own as
# test.sh does, with its output in $work/output and its status in status.
run_steps() {
    status=0
    {
        echo "set -euo pipefail"
        echo ". '$source_dir/scripts/lib/common.sh'"
        echo ". '$source_dir/scripts/lib/steps.sh'"
        echo "begin_steps"
        cat
        echo "report_steps"
    } >"$work/steps.sh"
    (cd "$work" && bash steps.sh) >"$work/output" 2>&1 || status=$?
}

# The indented lines that follow the line "steps.sh: HEADING:" in the output.
listed_under() {
    sed -n "/^steps.sh: $1:\$/,/^[^ ]/{/^  /s/^  //p}" "$work/output"
}

expect_listed() {
    local heading=$1 expected=$2
    [ "$(listed_under "$heading")" = "$expected" ] ||
        fail "under '$heading' expected:"$'\n'"$expected"$'\n'"output:"$'\n'"$(cat "$work/output")"
}

run_steps <<'EOF'
step "passes" true
step "fails" false
step "after a passed one" --after "passes" touch ran-after-passed
step "after a failed one" --after "fails" touch ran-after-failed
step "after one not run" --after "after a failed one" touch ran-after-not-run
step "after a misspelt one" --after "pases" touch ran-after-misspelt
step "leaves something out" sh -c 'echo "check.sh: no root here" >>"$CUBARIUM_LEFT_OUT"'
EOF
[ "$status" -eq 1 ] || fail "a run with a failed step ended with $status, not 1"
expect_listed failed "fails
after a failed one (not run, since fails did not pass)
after one not run (not run, since after a failed one did not pass)
after a misspelt one (not run, since pases did not pass)"
expect_listed "left out on this machine" "check.sh: no root here"
[ -e "$work/ran-after-passed" ] || fail "the step after a passed one did not run"
for file in ran-after-failed ran-after-not-run ran-after-misspelt; do
    [ ! -e "$work/$file" ] || fail "a step that should not have run made $file"
done
grep -qx 'steps.sh: leaves something out' "$work/output" ||
    fail "the steps after a failed one did not go on:"$'\n'"$(cat "$work/output")"

run_steps <<'EOF'
step "passes" true
step "after it" --after "passes" true
EOF
[ "$status" -eq 0 ] || fail "a run whose steps all passed ended with $status"
grep -qx 'steps.sh: every step passed' "$work/output" ||
    fail "a run whose steps all passed did not say so:"$'\n'"$(cat "$work/output")"
! grep -q 'left out' "$work/output" || fail "a run that left nothing out listed something"

# install_deps runs as a step without set -e: install-deps.sh failing has to
# fail it, and leave the purpose to be installed by the next script.
mkdir -p "$work/tree/scripts"
printf '#!/bin/sh\nexit 3\n' >"$work/tree/scripts/install-deps.sh"
chmod +x "$work/tree/scripts/install-deps.sh"
run_steps <<EOF
unset CUBARIUM_DEPS_INSTALLED
lib_root='$work/tree'
step "install-deps.sh run" install_deps run
step "after installing" --after "install-deps.sh run" true
echo "installed: \${CUBARIUM_DEPS_INSTALLED:-nothing}"
EOF
[ "$status" -eq 1 ] || fail "a run whose installing failed ended with $status"
expect_listed failed "install-deps.sh run
after installing (not run, since install-deps.sh run did not pass)"
grep -qx 'installed: nothing' "$work/output" ||
    fail "a failed install was noted as done:"$'\n'"$(cat "$work/output")"
echo "steps: failures, dependencies, left-out tests and a failed install reported as they should be"
