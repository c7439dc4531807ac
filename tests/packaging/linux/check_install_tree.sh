#!/usr/bin/env bash
# An installed prefix holds exactly the program's files, the executable runs
# as a program and every icon is a PNG of the size its directory names.
#   check_install_tree.sh PREFIX EXPECTED_FILES
set -euo pipefail
# shellcheck source=SCRIPTDIR/../lib.sh
. "$(dirname "$0")/../lib.sh"
prefix=$1
expected=$2

(cd "$prefix" && find . ! -type d | sed 's|^\./||') | same_files "installed files" "$expected"

[ -x "$prefix/games/cubarium" ] || fail "games/cubarium is not executable"
case $(file -b "$prefix/games/cubarium") in
ELF*executable*) ;;
*) fail "games/cubarium is not an ELF executable: $(file -b "$prefix/games/cubarium")" ;;
esac

for icon in "$prefix"/share/icons/hicolor/*/apps/cubarium.png; do
    size=$(basename "$(dirname "$(dirname "$icon")")")
    actual=$(identify -format '%m %wx%h' "$icon")
    [ "$actual" = "PNG $size" ] || fail "${icon#"$prefix"/} is '$actual', not a PNG of $size"
done
