#!/usr/bin/env bash
# The executable in the Debian package is built as distributions build
# theirs: position-independent, stack-protected, with fortified libc calls,
# read-only relocations and immediate binding, each of the five said "yes"
# by hardening-check: it reads them with the build machine's readelf, which
# reads an ARM executable too, and where it finds no symbols to judge by it
# says "unknown" and passes, which here fails. Its other two checks look for
# x86 instructions and markings alone, and are not asked for: the stack clash
# probes (unknown on ARM, and on Debian 12's x86 builds alike) and the
# control-flow marking, which the C start-up files of Debian 12 lack, so that
# no program linked there can have it.
#   check_hardening.sh DEB_DIR
set -euo pipefail
# shellcheck source=SCRIPTDIR/../lib.sh
. "$(dirname "$0")/../lib.sh"
need hardening-check
deb=$(only_package "$1" deb)

root=$(mktemp -d)
at_exit rm -rf "$root"
dpkg-deb -x "$deb" "$root"
report=$(hardening-check --nocfprotection "$root/usr/games/cubarium" 2>&1) ||
    fail "hardening-check:"$'\n'"$report"
for property in "Position Independent Executable" "Stack protected" "Fortify Source functions" \
    "Read-only relocations" "Immediate binding"; do
    grep -qE "^ $property: yes" <<<"$report" ||
        fail "hardening-check does not say yes to: $property"$'\n'"$report"
done
