#!/usr/bin/env bash
# The RPM passes rpmlint without an error, requires the libraries the
# executable links against as found by rpmbuild, and the GL library that SDL
# opens itself, and holds exactly the installed files under /usr, owned by
# root with the usual modes, owning no folder but its own documentation's.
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
awk '$1 !~ /^d/ { print $NF }' <<<"$listing" | sed 's|^/usr/||' | same_files "packaged files" "$expected"
awk '$1 !~ /^d/' <<<"$listing" | usual_modes
folders=$(awk '$1 ~ /^d/ { print $NF }' <<<"$listing")
[ "$folders" = /usr/share/doc/cubarium ] || fail "the package owns the folders:"$'\n'"$folders"
