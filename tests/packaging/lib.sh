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

# A check whose tool is missing fails rather than passing unseen.
need() {
    local tool
    for tool; do
        command -v "$tool" >/dev/null ||
            fail "$tool is missing (scripts/install-deps.sh test installs it)"
    done
}

# The one package of the given extension in a directory.
only_package() {
    local found=("$1"/*."$2")
    if [ ${#found[@]} -ne 1 ] || [ ! -f "${found[0]}" ]; then
        fail "expected one .$2 package in $1, found: ${found[*]}"
    fi
    echo "${found[0]}"
}

# Every "MODE OWNER PATH" line on stdin names a file owned by root, with the
# executable in usr/games and every other file read-only for all but root.
usual_modes() {
    local mode owner path wanted
    while read -r mode owner path; do
        case $path in
        */usr/games/*) wanted=-rwxr-xr-x ;;
        *) wanted=-rw-r--r-- ;;
        esac
        [ "$mode $owner" = "$wanted root/root" ] ||
            fail "$path is $mode $owner, expected $wanted root/root"
    done
}
