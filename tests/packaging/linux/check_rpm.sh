#!/usr/bin/env bash
# The RPM passes rpmlint without an error, requires the libraries the
# executable links against as found by rpmbuild, and the GL library that SDL
# opens itself, and holds exactly the installed files under /usr, owned by
# root with the usual modes, owning no folder but its own documentation's.
# Unlike the Debian package it puts the program in /usr/bin, on Fedora's
# PATH, and its menu entry starts it there.
#   check_rpm.sh RPM_DIR EXPECTED_FILES RPMLINT_CONFIG VERSION
set -euo pipefail
# shellcheck source=SCRIPTDIR/../lib.sh
. "$(dirname "$0")/../lib.sh"
need rpm rpmlint
rpm=$(only_package "$1" rpm)
expected=$2
config=$3
version=$4

report=$(rpmlint -c "$config" "$rpm" 2>&1) || fail "rpmlint:"$'\n'"$report"
echo "$report"

[ "$(rpm -qp --qf '%{NAME} %{VERSION} %{LICENSE}' "$rpm")" = "cubarium $version MIT" ] ||
    fail "the package is $(rpm -qp --qf '%{NAME} %{VERSION}, licence %{LICENSE}' "$rpm")"

requires=$(rpm -qp --requires "$rpm")
for needed in 'libSDL-1\.2\.so\.0' 'libGL\.so\.1' 'libGLU\.so\.1' 'libc\.so\.6' 'libstdc\+\+\.so\.6'; do
    grep -qE "^$needed\(\)(\(64bit\))?$" <<<"$requires" || fail "Requires lacks $needed:"$'\n'"$requires"
done

listing=$(rpm -qp --qf '[%{FILEMODES:perms} %{FILEUSERNAME}/%{FILEGROUPNAME} %{FILENAMES}\n]' "$rpm")
rpm_files=$(mktemp)
at_exit rm -f "$rpm_files"
sed 's|^games/cubarium$|bin/cubarium|' "$expected" >"$rpm_files"
awk '$1 !~ /^d/ { print $NF }' <<<"$listing" | sed 's|^/usr/||' |
    same_files "packaged files (games/ read as bin/)" "$rpm_files"
awk '$1 !~ /^d/' <<<"$listing" | usual_modes
folders=$(awk '$1 ~ /^d/ { print $NF }' <<<"$listing")
[ "$folders" = /usr/share/doc/cubarium ] || fail "the package owns the folders:"$'\n'"$folders"

entry=$(rpm2cpio "$rpm" | cpio --quiet --extract --to-stdout ./usr/share/applications/org.example.cubarium.desktop)
exec_line=$(grep '^Exec=' <<<"$entry")
[ "$exec_line" = "Exec=/usr/bin/cubarium" ] || fail "the menu entry's $exec_line, not Exec=/usr/bin/cubarium"
