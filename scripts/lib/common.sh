# shellcheck shell=bash
# What the project's scripts share; sourced, not run. It defines functions,
# and sets nothing in the sourcing shell but what they say.

# The root of the tree, wherever the sourcing script was started from.
lib_root=$(CDPATH='' cd -- "$(dirname -- "${BASH_SOURCE[0]}")/../.." && pwd)

# A fact the tests share, from tests/facts/facts.json: the string value of a
# top-level NAME, which that file writes on a line of its own.
shared_fact() {
    local value
    value=$(sed -n "s/^  \"$1\": \"\(.*\)\",\{0,1\}\$/\1/p" "$lib_root/tests/facts/facts.json")
    [ -n "$value" ] || fail "no string \"$1\" in tests/facts/facts.json"
    echo "$value"
}

# The sources' date, in seconds since 1970, which every timestamp a build
# writes is taken from, so that the same sources give the same bytes:
# SOURCE_DATE_EPOCH when it is set; else the file source-date-epoch in the
# tree TREE, which a release's source tarball carries since it has no
# history; else the time of the last commit of TREE when it is a checkout.
# Prints nothing when none gives one.
source_date_epoch() {
    local tree=$1
    if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
        echo "$SOURCE_DATE_EPOCH"
    elif [ -f "$tree/source-date-epoch" ]; then
        head -n 1 "$tree/source-date-epoch"
    elif [ -e "$tree/.git" ]; then
        git -C "$tree" log -1 --format=%ct
    fi
}

# Ends the script with a message after its name, on standard error.
fail() {
    echo "${0##*/}: $*" >&2
    exit 1
}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

# Runs a command with its output kept in a log, which is shown, with the
# command, only if the command fails; returns the command's status, which
# ends a script under set -e and counts as a failed step in test.sh.
quietly() {
    local log status=0
    log=$(mktemp)
    "$@" >"$log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        cat "$log" >&2
        echo "${0##*/}: failed: $*" >&2
    fi
    rm -f "$log"
    return "$status"
}

# Installs what each purpose given needs (scripts/install-deps.sh), once for
# a script and every script it starts: a purpose that a script further out
# has installed is skipped, and so is any once `test` is, which takes in all
# the others. Returns the failure itself, for a caller without set -e (a
# step of test.sh).
install_deps() {
    local purpose
    for purpose; do
        case " ${CUBARIUM_DEPS_INSTALLED:-} " in
        *" $purpose "* | *" test "*) continue ;;
        esac
        "$lib_root/scripts/install-deps.sh" "$purpose" || return
        CUBARIUM_DEPS_INSTALLED="${CUBARIUM_DEPS_INSTALLED:+$CUBARIUM_DEPS_INSTALLED }$purpose"
        export CUBARIUM_DEPS_INSTALLED
    done
}

# Adds a command to those the script runs when it exits, the last added
# first; one already there is not added again. A trap of the script's own
# would replace them all.
at_exit() {
    local command
    command=$(printf '%q ' "$@")
    case "; ${exit_commands:-}; " in
    *"; $command; "*) return 0 ;;
    esac
    exit_commands="$command${exit_commands:+; $exit_commands}"
    # shellcheck disable=SC2064 # the commands are fixed as they are added
    trap "$exit_commands" EXIT
}

# Starts a virtual X server of the script's own, for the programs it starts
# from then on, and stops it when the script exits. Xvfb picks a free display
# number itself (-displayfd), so any number of these run side by side.
# Exports DISPLAY, and XVFB_PID, the server's process id.
start_virtual_display() {
    local dir display_number
    dir=$(mktemp -d)
    at_exit rm -rf "$dir"
    mkfifo "$dir/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
        3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
    XVFB_PID=$!
    at_exit stop_process "$XVFB_PID"
    if ! read -r -t 20 display_number <"$dir/display"; then
        fail "the virtual X server did not start:"$'\n'"$(cat "$dir/xvfb.log")"
    fi
    export DISPLAY=":$display_number" XVFB_PID
    unset WAYLAND_DISPLAY
}

stop_process() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# Starts the program (a command and its arguments) in the background on the
# X display, and kills it when the script exits while it still runs. Its
# process id is in program_pid.
start_program() {
    SDL_VIDEODRIVER=x11 "$@" &
    program_pid=$!
    at_exit end_program
}

# Waits for the program to end, and returns its exit status.
wait_program() {
    local status=0
    wait "$program_pid" || status=$?
    program_pid=
    return "$status"
}

end_program() {
    [ -n "${program_pid:-}" ] || return 0
    kill -KILL "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
    program_pid=
}

# Prints the id of the program's window, found by its caption, once it is on
# the display.
wait_for_window() {
    local caption window
    caption=$(shared_fact caption)
    window=$(timeout 30 xdotool search --sync --name "^$caption\$" | head -n 1) || true
    [ -n "$window" ] || fail "the program's window did not appear within 30 s"
    echo "$window"
}

# Saves what a window shows into a file, in the format its name gives.
grab_window() {
    import -window "$1" -silent "$2"
}
