#!/usr/bin/env bash
# The installed manual page is compressed, renders without a warning from
# either formatter, carries the project's version, and has an entry for every
# key the program binds, so that a new binding cannot go undocumented.
#   check_manual_page.sh PREFIX SOURCE_DIR VERSION
set -euo pipefail
# shellcheck source=SCRIPTDIR/../lib.sh
. "$(dirname "$0")/../lib.sh"
need mandoc groff
prefix=$1
sources=$2
version=$3
compressed=$prefix/share/man/man6/cubarium.6.gz
gzip -t "$compressed" || fail "${compressed#"$prefix"/} is not gzip data"
# Uncompressed under its own name, since mandoc checks the section in the
# name against the page's title line.
unpacked=$(mktemp -d)
at_exit rm -rf "$unpacked"
page=$unpacked/cubarium.6
zcat "$compressed" >"$page"

remarks=$(mandoc -Tlint -W warning "$page" 2>&1) || fail "mandoc:"$'\n'"$remarks"
[ -z "$remarks" ] || fail "mandoc:"$'\n'"$remarks"
remarks=$(groff -man -ww -z "$page" 2>&1) || fail "groff:"$'\n'"$remarks"
[ -z "$remarks" ] || fail "groff:"$'\n'"$remarks"

grep -q "^\.TH CUBARIUM 6 .* \"Cubarium $version\"" "$page" ||
    fail "the title line does not name Cubarium $version: $(grep '^\.TH' "$page")"

# The keys that the code compares with, comments aside, and but for those of
# the Windows program alone (an #ifdef _WIN32 up to its #else or #endif,
# none nested): each has a tagged paragraph named after its symbol,
# SDLK_RETURN as "Return".
keys=$(awk '/^#ifdef _WIN32/ { windows = 1; next }
    windows && /^#(else|endif)/ { windows = 0; next }
    !windows' "$sources"/*.cpp | grep -ohE '(case|==) SDLK_[A-Z0-9_]+' | sed 's/.* //' | sort -u)
[ -n "$keys" ] || fail "no key bindings found in $sources"
for symbol in $keys; do
    name=${symbol#SDLK_}
    name=${name:0:1}$(tr '[:upper:]' '[:lower:]' <<<"${name:1}")
    awk -v tag=".B $name" 'previous == ".TP" && $0 == tag { found = 1 } { previous = $0 }
        END { exit !found }' "$page" || fail "no entry for the $name key ($symbol)"
done
