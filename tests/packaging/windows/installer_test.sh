#!/usr/bin/env bash
# The installer and the uninstaller as a user meets them, under Wine on a
# virtual X server, in one prefix, case after case:
#  - a silent install puts the program, its licences and read-me, a
#    Start-menu entry (no desktop shortcut unless asked for) and an entry in
#    the list of installed programs, with its size; nothing is left in
#    %TEMP%; the installed program opens its window and ends with status 0
#    on Escape;
#  - while the program runs, neither a silent install nor a silent
#    uninstall changes anything, and each of those that can tell says so by
#    its status; the installer shown on screen asks to close the program
#    (Retry, Cancel), asks again on Retry while it still runs, and goes on
#    once it is closed; the uninstaller shown on screen, cancelled there,
#    changes nothing;
#  - a silent uninstall takes all of it away, %TEMP% included;
#  - a folder chosen with /D= is remembered by the next installer;
#  - a desktop shortcut, ticked on screen, is made, and the uninstaller
#    takes it away.
# An installer whose kind of Windows is not there exits 0 having done
# nothing, and Uninstall.exe started alone returns at once, running on from
# a copy of itself: what they did is read from the prefix.
#   installer_test.sh SETUP_EXE WINE_SH WINE_PREFIX VERSION [SCREENSHOT_DIR]
set -euo pipefail
# shellcheck source=SCRIPTDIR/../../../scripts/lib/common.sh
. "$(dirname "$0")/../../../scripts/lib/common.sh"
setup=$1
wine_sh=$2
prefix=$3
version=$4
shots=${5:-}
need_tool() { command -v "$1" >/dev/null || fail "$1 is missing (scripts/install-deps.sh windows installs it)"; }
need_tool xdotool

drive=$prefix/drive_c
program_dir="$drive/Program Files/Cubarium"
shortcut="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Cubarium.lnk"
desktop_shortcut="$drive/users/Public/Desktop/Cubarium.lnk"
temp_dir=$drive/users/$(id -un)/Temp
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Cubarium'
installed='C:\Program Files\Cubarium'
lgpl=/usr/share/common-licenses/LGPL-2.1
[ -f "$lgpl" ] || fail "$lgpl is missing: Debian's base-files ships it"

on_wine() {
    CUBARIUM_WINE_PREFIX=$prefix bash "$wine_sh" "$@"
}

# Runs a Windows command line as Windows would: through a batch file, since
# Wine quotes each argument it is given, and the uninstaller's _?=DIR must
# come last and unquoted, spaces and all.
run_command_line() {
    printf '@%s\r\n' "$1" >"$drive/command-line.cmd"
    on_wine cmd /c 'C:\command-line.cmd'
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

# The entry's value NAME, as reg prints it: "    NAME    TYPE    VALUE".
entry_value() {
    awk -v name="$1" '$1 == name { sub(/^[ ]*[^ ]+[ ]+[^ ]+[ ]+/, ""); print }' <<<"$entry"
}

installed_in() {
    [ -f "$1/Uninstall.exe" ] && [ -f "$shortcut" ] && uninstall_entry >/dev/null
}

nothing_left() {
    [ ! -e "$1" ] && [ ! -e "$shortcut" ] && [ ! -e "$desktop_shortcut" ] &&
        ! uninstall_entry >/dev/null
}

temp_is_empty() {
    [ -d "$temp_dir" ] || fail "no temporary folder $temp_dir in the prefix"
    [ -z "$(ls -A "$temp_dir")" ]
}

# What an install or an uninstall would change: the files, with their sizes
# and times, the entries, and the uninstall entry.
state() {
    (cd "$drive" && find "Program Files/Cubarium" "${shortcut#"$drive"/}" \
        "${desktop_shortcut#"$drive"/}" -printf '%p %s %T@\n' 2>/dev/null | LC_ALL=C sort)
    uninstall_entry || echo "no uninstall entry"
}

# Dates the installed files and marks the uninstall entry, so that an
# installer that writes them again, even the same bytes, shows.
mark_installed() {
    find "$program_dir" "$shortcut" -exec touch -d @1000000000 {} +
    on_wine reg add "$uninstall_key" /v DisplayVersion /d marked /f >/dev/null
    before=$(state)
}

# Whether the file was written since mark_installed dated it.
written_again() {
    [ -n "$(find "$1" -newermt @1000000000)" ]
}

unchanged_by() {
    [ "$(state)" = "$before" ] || fail "$1 changed the installed program while it ran:"$'\n'"$(
        diff <(echo "$before") <(state)
    )"
}

start_installed_program() {
    on_wine "$installed\\cubarium.exe" &
    # shellcheck disable=SC2034 # read by lib.sh's wait_program and end_program
    program_pid=$!
    at_exit end_program
    program_window=$(wait_for_window)
}

# Gives a window the keyboard, as a click does where no window manager
# runs, then presses a key there.
press() {
    xdotool mousemove --window "$1" 4 4 click 1
    xdotool key "$2"
}

end_installed_program() {
    press "$program_window" Escape
    local status=0
    wait_program || status=$?
    [ "$status" -eq 0 ] || fail "the installed program ended with status $status on Escape, not 0"
}

# The windows titled like the installer's or the uninstaller's, whose
# message boxes have the same title.
setup_windows() {
    xdotool search --name "^Cubarium $1" 2>/dev/null || true
}

# Waits for a message box beside the window $1 and prints its id.
wait_for_box() {
    local tries box
    for ((tries = 0; tries < 60; tries++)); do
        box=$(setup_windows "$2" | grep -vx "$1" | head -n 1) || true
        [ -z "$box" ] || {
            echo "$box"
            return 0
        }
        sleep 0.5
    done
    return 1
}

screenshot() {
    [ -z "$shots" ] || import -window root -silent "$shots/$1.png"
}

# A Wine prefix's server keeps the X display of the program that started it
# for every program after it: one left by a test before this one is waited
# out, and this test's is, for the test after it.
start_virtual_display
end_wine_server() {
    WINEPREFIX=$prefix wineserver --wait 2>/dev/null || true
}
end_wine_server
# What a failed case leaves on screen ends with it.
kill_wine() {
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
}
at_exit end_wine_server
at_exit kill_wine
[ -z "$shots" ] || mkdir -p "$shots"

# A silent install.
nothing_left "$program_dir" || fail "Cubarium is installed in $prefix before the test"
on_wine "$setup" /S || fail "the installer failed with status $?"
eventually installed_in "$program_dir" || fail "the silent install did not install the program, its Start-menu entry and its uninstall entry:
$(ls -la "$program_dir" "$shortcut" 2>&1)
$(uninstall_entry || true)"

files=$(find "$program_dir" -mindepth 1 -printf '%f\n' | LC_ALL=C sort | tr '\n' ' ')
[ "$files" = "COPYING.LGPL-2.1.txt LICENSE.txt README.txt SDL.dll THIRD-PARTY-NOTICES.txt Uninstall.exe cubarium.exe " ] ||
    fail "Program Files\\Cubarium holds '$files'"
tr -d '\r' <"$program_dir/COPYING.LGPL-2.1.txt" | cmp -s - "$lgpl" ||
    fail "the installed COPYING.LGPL-2.1.txt is not the LGPL 2.1's text ($lgpl)"
[ ! -e "$desktop_shortcut" ] || fail "a silent install made a desktop shortcut, which is off unless chosen"
# A shortcut holds the path of its target.
grep -aqiF 'Program Files\Cubarium\cubarium.exe' "$shortcut" ||
    fail "the Start-menu entry does not start $installed\\cubarium.exe"
entry=$(uninstall_entry)
for wanted in "DisplayName=Cubarium" "DisplayVersion=$version" "Publisher=the Cubarium developers" \
    "InstallLocation=$installed" "UninstallString=\"$installed\\Uninstall.exe\" _?=$installed" \
    "QuietUninstallString=\"$installed\\Uninstall.exe\" /S _?=$installed" \
    "DisplayIcon=$installed\\cubarium.exe"; do
    [ "$(entry_value "${wanted%%=*}")" = "${wanted#*=}" ] ||
        fail "the uninstall entry's ${wanted%%=*} is not '${wanted#*=}':"$'\n'"$entry"
done
# In KiB, rounded either way.
bytes=$(find "$program_dir" -type f -printf '%s\n' | awk '{ sum += $1 } END { print sum }')
size=$(($(entry_value EstimatedSize)))
((size == bytes / 1024 || size == (bytes + 1023) / 1024)) ||
    fail "the uninstall entry's EstimatedSize is $size KiB; the files take $bytes bytes"
temp_is_empty || fail "the installer left in %TEMP%: $(ls -A "$temp_dir")"

# While the program runs.
start_installed_program
mark_installed
status=0
on_wine "$setup" /S || status=$?
[ "$status" -ne 0 ] || fail "a silent install over the running program ended with status 0"
unchanged_by "a silent install"
quiet_uninstall=$(entry_value QuietUninstallString)
status=0
run_command_line "$quiet_uninstall" || status=$?
[ "$status" -ne 0 ] || fail "a silent uninstall ($quiet_uninstall) of the running program ended with status 0"
unchanged_by "a silent uninstall"
# Started alone, it returns before its copy has looked: the copy is gone
# from %TEMP% when it is done.
on_wine "$installed\\Uninstall.exe" /S
eventually temp_is_empty || fail "the uninstaller's copy stayed in %TEMP%: $(ls -A "$temp_dir")"
unchanged_by "Uninstall.exe /S"

on_wine "$setup" &
setup_pid=$!
window=$(timeout 60 xdotool search --sync --name '^Cubarium Setup' | head -n 1) ||
    fail "the installer's window did not appear"
# Welcome, licence, components (as they are), folder: Install.
for page in welcome licence components folder; do
    sleep 1
    screenshot "setup-$page"
    press "$window" Return
done
box=$(wait_for_box "$window" Setup) || fail "the installer did not say that Cubarium runs"
sleep 1
screenshot setup-running
press "$box" Return
sleep 2
box=$(wait_for_box "$window" Setup) || fail "the installer went on on Retry while Cubarium runs"
unchanged_by "the installer, asking to close Cubarium,"
end_installed_program
press "$box" Return
eventually written_again "$program_dir/cubarium.exe" ||
    fail "the installer did not install on Retry once Cubarium was closed"
sleep 2
screenshot setup-finish
press "$window" Return
status=0
wait "$setup_pid" || status=$?
[ "$status" -eq 0 ] || fail "the installer ended with status $status after Finish"
[ ! -e "$desktop_shortcut" ] || fail "the installer's default choices made a desktop shortcut"

start_installed_program
mark_installed
run_command_line "$(entry_value UninstallString)" &
uninstall_pid=$!
window=$(timeout 60 xdotool search --sync --name '^Cubarium Uninstall' | head -n 1) ||
    fail "the uninstaller's window did not appear"
sleep 1
screenshot uninstall-confirm
press "$window" Return
box=$(wait_for_box "$window" Uninstall) || fail "the uninstaller did not say that Cubarium runs"
screenshot uninstall-running
press "$box" Escape
status=0
wait "$uninstall_pid" || status=$?
[ "$status" -ne 0 ] || fail "the uninstaller, cancelled while Cubarium runs, ended with status 0"
unchanged_by "the uninstaller, cancelled,"
end_installed_program

# A silent uninstall.
run_command_line "$quiet_uninstall" || fail "the silent uninstall ($quiet_uninstall) failed with status $?"
eventually nothing_left "$program_dir" || fail "the silent uninstall left:
$(ls -la "$program_dir" "$shortcut" "$desktop_shortcut" 2>&1)
$(uninstall_entry || true)"
eventually temp_is_empty || fail "the uninstaller left in %TEMP%: $(ls -A "$temp_dir")"

# A folder of the user's choice, kept for the next install.
chosen='C:\Games\Cubarium'
chosen_dir=$drive/Games/Cubarium
on_wine "$setup" /S "/D=$chosen" || fail "the installer failed with status $?"
eventually installed_in "$chosen_dir" || fail "the install with /D=$chosen did not install there"
touch -d @1000000000 "$chosen_dir/cubarium.exe"
on_wine "$setup" /S || fail "the installer failed with status $?"
eventually written_again "$chosen_dir/cubarium.exe" ||
    fail "the next install did not go to $chosen, the folder chosen before"
[ ! -e "$program_dir" ] || fail "the next install went to $installed, not to $chosen, chosen before"
entry=$(uninstall_entry)
[ "$(entry_value InstallLocation)" = "$chosen" ] ||
    fail "the uninstall entry's InstallLocation is not $chosen:"$'\n'"$entry"
run_command_line "$(entry_value QuietUninstallString)" || fail "the silent uninstall failed with status $?"
eventually nothing_left "$chosen_dir" || fail "the silent uninstall left $(ls -la "$chosen_dir" 2>&1)"
# The desktop shortcut, ticked on the components page (its box is the
# second item's), and taken away by the uninstaller.
on_wine "$setup" &
setup_pid=$!
window=$(timeout 60 xdotool search --sync --name '^Cubarium Setup' | head -n 1) ||
    fail "the installer's window did not appear"
for page in welcome licence; do
    sleep 1
    press "$window" Return
done
sleep 1
xdotool mousemove --window "$window" 213 162 click 1
screenshot setup-components-ticked
press "$window" Return
sleep 1
press "$window" Return
eventually installed_in "$program_dir" || fail "the installer on screen did not install the program"
sleep 2
press "$window" Return
wait "$setup_pid" || fail "the installer ended with status $? after Finish"
[ -f "$desktop_shortcut" ] ||
    fail "no desktop shortcut once ticked (its box clicked at 213,162 of the components page)"
grep -aqiF 'Program Files\Cubarium\cubarium.exe' "$desktop_shortcut" ||
    fail "the desktop shortcut does not start $installed\\cubarium.exe"
entry=$(uninstall_entry)
run_command_line "$(entry_value QuietUninstallString)" || fail "the silent uninstall failed with status $?"
eventually nothing_left "$program_dir" || fail "the silent uninstall left $(ls -la "$desktop_shortcut" 2>&1)"
echo "installed, upgraded and uninstalled Cubarium $version, and refused both while it ran"
