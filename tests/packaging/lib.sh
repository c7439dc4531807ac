# shellcheck shell=bash
# Helpers shared by the packaging checks; sourced, not run.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Compares the file list on stdin with the expected one, order aside, and
# fails with the difference.
same_files() {
    local what=$1 expected=$2 difference
    if ! difference=$(diff <(sort "$expected") <(sort)); then
        fail "$what differ from $(basename "$expected") (< missing, > unexpected):"$'\n'"$difference"
    fi
}
