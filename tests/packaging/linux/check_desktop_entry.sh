#!/usr/bin/env bash
# The installed menu entry passes desktop-file-validate without a remark, has
# the keys a game's entry needs, is named after the program's AppStream id,
# and starts the installed executable by its full path with an icon that is
# installed in the hicolor theme's required 48x48 size.
#   check_desktop_entry.sh PREFIX
set -euo pipefail
# shellcheck source=SCRIPTDIR/../lib.sh
. "$(dirname "$0")/../lib.sh"
need desktop-file-validate
prefix=$1
entry=$prefix/share/applications/org.example.cubarium.desktop
[ -f "$entry" ] || fail "no menu entry at ${entry#"$prefix"/}"

remarks=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate rejects it:"$'\n'"$remarks"
[ -z "$remarks" ] || fail "desktop-file-validate remarks:"$'\n'"$remarks"

value() {
    sed -n "s/^$1=//p" "$entry"
}

while read -r key pattern; do
    [[ $(value "$key") =~ ^$pattern$ ]] || fail "$key is '$(value "$key")', expected /$pattern/"
done <<'TABLE'
Name .+
Comment .+
Icon cubarium
Terminal false
Categories (.*;)?Game;(.*;)?Simulation;(.*;)?
TABLE

[ "$(value Exec)" = "$prefix/games/cubarium" ] || fail "Exec is '$(value Exec)', not $prefix/games/cubarium"
[ -x "$(value Exec)" ] || fail "Exec names no program"
[ -f "$prefix/share/icons/hicolor/48x48/apps/$(value Icon).png" ] ||
    fail "Icon names no 48x48 icon in the hicolor theme"
