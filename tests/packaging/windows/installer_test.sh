#!/usr/bin/env bash
# The installer as a user meets it, under Wine on a virtual X server: a
# silent install puts the program in Program Files\Cubarium, a Start-menu
# entry and an entry in the list of installed programs; the installed
# program opens its window and ends with status 0 on Escape; a silent
# uninstall takes all of it away again. The uninstaller returns before it
# has finished (it runs on from a copy of itself), and an installer whose
# kind of Windows is not there exits 0 having done nothing: what they did is
# read from the prefix, never from their exit statuses.
#   installer_test.sh SETUP_EXE WINE_SH WINE_PREFIX VERSION
set -euo pipefail
# shellcheck source=SCRIPTDIR/../../../scripts/lib/common.sh
. "$(dirname "$0")/../../../scripts/lib/common.sh"
setup=$1
wine_sh=$2
prefix=$3
version=$4
need_tool() { command -v "$1" >/dev/null || fail "$1 is missing (scripts/install-deps.sh windows installs it)"; }
need_tool xdotool

program_dir="$prefix/drive_c/Program Files/Cubarium"
shortcut="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Cubarium.lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Cubarium'
installed='C:\Program Files\Cubarium'

on_wine() {
    CUBARIUM_WINE_PREFIX=$prefix bash "$wine_sh" "$@"
}

# Waits up to 60 s for a command to succeed.
eventually() {
    local tries
    for ((tries = 0; tries < 120; tries++)); do
        "$@" && return 0
        sleep 0.5
    done
    return 1
}

# Prints the uninstall entry's values; fails when there is none.
uninstall_entry() {
    local values
    values=$(on_wine reg query "$uninstall_key" 2>/dev/null) || return 1
    tr -d '\r' <<<"$values"
}

fully_installed() {
    [ -f "$program_dir/Uninstall.exe" ] && [ -f "$shortcut" ] && uninstall_entry >/dev/null
}

nothing_left() {
    [ ! -e "$program_dir" ] && [ ! -e "$shortcut" ] && ! uninstall_entry >/dev/null
}

# The entry's value NAME, as reg prints it: "    NAME    REG_SZ    VALUE".
entry_value() {
    awk -v name="$1" '$1 == name && $2 == "REG_SZ" { sub(/^[ ]*[^ ]+[ ]+REG_SZ[ ]+/, ""); print }' <<<"$entry"
}

# A Wine prefix's server keeps the X display of the program that started it
# for every program after it: one left by a test before this one is waited
# out, and this test's is, for the test after it.
start_virtual_display
end_wine_server() {
    WINEPREFIX=$prefix wineserver --wait 2>/dev/null || true
}
end_wine_server
at_exit end_wine_server

nothing_left || fail "Cubarium is installed in $prefix before the test"
on_wine "$setup" /S || fail "the installer failed with status $?"
eventually fully_installed || fail "the silent install did not install the program, its Start-menu entry and its uninstall entry:
$(ls -la "$program_dir" "$shortcut" 2>&1)
$(uninstall_entry || true)"

files=$(find "$program_dir" -mindepth 1 -printf '%f\n' | LC_ALL=C sort | tr '\n' ' ')
[ "$files" = "LICENSE.txt README.txt SDL.dll Uninstall.exe cubarium.exe " ] ||
    fail "Program Files\\Cubarium holds '$files'"
# A shortcut holds the path of its target.
grep -aqiF 'Program Files\Cubarium\cubarium.exe' "$shortcut" ||
    fail "the Start-menu entry does not start $installed\\cubarium.exe"
entry=$(uninstall_entry)
for wanted in "DisplayName=Cubarium" "DisplayVersion=$version" "Publisher=the Cubarium developers" \
    "UninstallString=\"$installed\\Uninstall.exe\"" "DisplayIcon=$installed\\cubarium.exe"; do
    [ "$(entry_value "${wanted%%=*}")" = "${wanted#*=}" ] ||
        fail "the uninstall entry's ${wanted%%=*} is not '${wanted#*=}':"$'\n'"$entry"
done

# SDL for Windows picks its own video driver: start_program's is Linux's.
on_wine "$installed\\cubarium.exe" &
# shellcheck disable=SC2034 # read by lib.sh's wait_program and end_program
program_pid=$!
at_exit end_program
window=$(wait_for_window)
xdotool key --window "$window" Escape
status=0
wait_program || status=$?
[ "$status" -eq 0 ] || fail "the installed program ended with status $status on Escape, not 0"

on_wine "$installed\\Uninstall.exe" /S || fail "the uninstaller failed with status $?"
eventually nothing_left || fail "the silent uninstall left:
$(ls -la "$program_dir" "$shortcut" 2>&1)
$(uninstall_entry || true)"
echo "installed, ran and uninstalled Cubarium $version"
