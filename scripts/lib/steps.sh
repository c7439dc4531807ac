# shellcheck shell=bash
# The steps of a script that runs many, as scripts/test.sh does: a step that
# fails does not stop the others, a step may wait for an earlier one to pass,
# and the report at the end says what failed and what the tests left out on
# this machine. Sourced after lib.sh, not run. It sets the lists below and
# CUBARIUM_LEFT_OUT (begin_steps).

# The steps that ran and passed, and those that failed or were not run, each
# with the reason it was not.
passed_steps=()
failed_steps=()

# Gives the tests a file to name there, a line each, what they leave out for
# want of a privilege (tests/packaging/lib.sh's left_out), exported as
# CUBARIUM_LEFT_OUT for every command the steps start.
begin_steps() {
    CUBARIUM_LEFT_OUT=$(mktemp)
    export CUBARIUM_LEFT_OUT
    at_exit rm -f "$CUBARIUM_LEFT_OUT"
}

# step NAME [--after EARLIER] COMMAND...: runs COMMAND and notes whether NAME
# passed; with --after, only once the step EARLIER has run and passed. A
# function given as COMMAND runs without set -e, as in any condition: it has
# to return its failures itself.
step() {
    local name=$1
    shift
    if [ "${1:-}" = --after ]; then
        if ! step_passed "$2"; then
            failed_steps+=("$name (not run, since $2 did not pass)")
            return 0
        fi
        shift 2
    fi
    echo "${0##*/}: $name"
    if "$@"; then
        passed_steps+=("$name")
    else
        failed_steps+=("$name")
    fi
}

step_passed() {
    listed "$1" "${passed_steps[@]}"
}

# Whether the step NAME ran and failed (rather than not running at all).
step_failed() {
    listed "$1" "${failed_steps[@]}"
}

# Whether NAME is one of the names after it.
listed() {
    local wanted=$1 name
    shift
    for name; do
        [ "$name" != "$wanted" ] || return 0
    done
    return 1
}

# Says what the tests left out and which steps failed; fails if any did.
report_steps() {
    if [ -s "$CUBARIUM_LEFT_OUT" ]; then
        echo "${0##*/}: left out on this machine:"
        sed 's/^/  /' "$CUBARIUM_LEFT_OUT"
    fi
    if [ ${#failed_steps[@]} -eq 0 ]; then
        echo "${0##*/}: every step passed"
        return 0
    fi
    echo "${0##*/}: failed:" >&2
    printf '  %s\n' "${failed_steps[@]}" >&2
    return 1
}
