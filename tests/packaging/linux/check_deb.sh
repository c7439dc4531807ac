#!/usr/bin/env bash
# The Debian package is named and versioned after the project, files itself
# under games, depends on the libraries that the executable needs, and holds
# exactly the installed files under /usr, owned by root with the usual modes.
# Its menu entry starts the program there, in /usr/games.
# Its changelog starts at this version and its copyright file holds the
# licence's text. Its architecture is ARCHITECTURE, by default the build
# machine's (a cross build's package names the one it was built for).
#   check_deb.sh DEB_DIR EXPECTED_FILES VERSION LICENSE [ARCHITECTURE]
set -euo pipefail
# shellcheck source=SCRIPTDIR/../lib.sh
. "$(dirname "$0")/../lib.sh"
dir=$1
expected=$2
version=$3
license=$4
architecture=${5:-$(dpkg --print-architecture)}

deb=$(only_package "$dir" deb)

field() {
    dpkg-deb --field "$deb" "$1"
}

while read -r name pattern; do
    [[ $(field "$name") =~ ^$pattern$ ]] || fail "$name is '$(field "$name")', expected /$pattern/"
done <<TABLE
Package cubarium
Version ${version//./\\.}
Architecture $architecture
Section games
Maintainer [^<]+<[^@>]+@[^>]+>
TABLE
[ "$(basename "$deb")" = "cubarium_${version}_$architecture.deb" ] ||
    fail "the file is named $(basename "$deb")"
# The field is read whole and cut here: dpkg-deb writes it a line at a
# time, and a reader that quits after the first line can kill it with
# SIGPIPE, which pipefail turns into a silent failure of this check.
description=$(field Description)
summary=${description%%$'\n'*}
# A synopsis line: short, and not a sentence.
[[ $summary =~ ^.{1,79}$ && $summary != *. ]] || fail "the description's summary is '$summary'"
[[ $description == *$'\n'* ]] || fail "the description has no extended part"

# Every name that may satisfy a dependency, versions dropped.
depends=$(field Depends | sed 's/[,|]/\n/g' | sed 's/(.*)//; s/[[:space:]]//g')
for needed in 'libsdl1\.2.*' libgl1 'libglu1(-mesa)?' 'libc6' 'libstdc\+\+6'; do
    grep -qxE "$needed" <<<"$depends" || fail "Depends lacks /$needed/: $(field Depends)"
done

listing=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/')
awk '{ print $NF }' <<<"$listing" | sed 's|^\./usr/||' | same_files "packaged files" "$expected"
awk '{ print $1, $2, $NF }' <<<"$listing" | usual_modes

root=$(mktemp -d)
at_exit rm -rf "$root"
dpkg-deb -x "$deb" "$root"
exec_line=$(grep '^Exec=' "$root/usr/share/applications/org.example.cubarium.desktop")
[ "$exec_line" = "Exec=/usr/games/cubarium" ] || fail "the menu entry's $exec_line, not Exec=/usr/games/cubarium"
doc=$root/usr/share/doc/cubarium
latest=$(zcat "$doc/changelog.gz" | dpkg-parsechangelog -l - -S Version)
[ "$latest" = "$version" ] || fail "the changelog's latest entry is $latest, not $version"
# The licence's terms, from its permission notice on, as the copyright file
# indents them.
terms=$(sed -n '/^Permission/,$p' "$license" | sed 's/^$/./; s/^/ /')
[ "$(sed -n '/^ Permission/,/^$/p' "$doc/copyright")" = "$terms" ] ||
    fail "the copyright file lacks the text of $(basename "$license")"
