# shellcheck shell=bash
# Helpers shared by the packaging checks; sourced, not run. They fail as the
# project's scripts do, with fail from scripts/lib/common.sh.
# shellcheck source=SCRIPTDIR/../../scripts/lib/common.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/common.sh"

# Says what a check leaves out, and why, in one line on its output and, when
# CUBARIUM_LEFT_OUT names a file, in that file too, for scripts/test.sh's
# summary.
left_out() {
    echo "left out: $*"
    if [ -n "${CUBARIUM_LEFT_OUT:-}" ]; then
        echo "$(basename "$0"): $*" >>"$CUBARIUM_LEFT_OUT"
    fi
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
# executable in usr/games (usr/bin in the RPM) and every other file read-only
# for all but root.
usual_modes() {
    local mode owner path wanted
    while read -r mode owner path; do
        case $path in
        */usr/games/* | */usr/bin/*) wanted=-rwxr-xr-x ;;
        *) wanted=-rw-r--r-- ;;
        esac
        [ "$mode $owner" = "$wanted root/root" ] ||
            fail "$path is $mode $owner, expected $wanted root/root"
    done
}

# The first N processors this process may run on, as a list for taskset, so
# that a check that builds keeps to the share of the machine it asks for.
first_cpus() {
    local count=$1 ranges range cpu cpus=()
    IFS=, read -ra ranges <<<"$(awk '/^Cpus_allowed_list/ { print $2 }' /proc/self/status)"
    for range in "${ranges[@]}"; do
        for ((cpu = ${range%-*}; cpu <= ${range#*-}; cpu++)); do
            cpus+=("$cpu")
        done
    done
    local IFS=,
    echo "${cpus[*]:0:count}"
}

# Prints nothing when the two builds of an artefact are the same, byte for
# byte; otherwise the artefact's name and, where diffoscope is installed,
# what differs.
difference() {
    local expected=$1 actual=$2
    cmp -s "$expected" "$actual" && return 0
    echo "$(basename "$actual") differs from $expected"
    if command -v diffoscope >/dev/null; then
        diffoscope --text - "$expected" "$actual" 2>&1 | without_hex_dumps | head -n 150 || true
    fi
}

# diffoscope's report without the lines of hexadecimal that it shows of the
# binary parts of a package's header, whose decoded fields it shows too.
without_hex_dumps() {
    grep -vE '^[│├ ]*[-+ ]?[0-9a-f]{64,}$'
}

# Keeps this check and all it starts to two processors, as ctest counts it.
keep_to_two_cpus() {
    taskset -pc "$(first_cpus 2)" $$ >/dev/null
}
