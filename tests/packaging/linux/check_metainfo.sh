#!/usr/bin/env bash
# The installed AppStream metadata passes the validator without a single
# remark, alone and together with the rest of the installed tree, and names
# the installed menu entry, the project's licence and this version.
#   check_metainfo.sh PREFIX VERSION
set -euo pipefail
# shellcheck source=SCRIPTDIR/../lib.sh
. "$(dirname "$0")/../lib.sh"
need appstreamcli xmllint
prefix=$1
version=$2
id=org.example.cubarium
metainfo=$prefix/share/metainfo/$id.metainfo.xml
[ -f "$metainfo" ] || fail "no metadata at ${metainfo#"$prefix"/}"

for check in "validate $metainfo" "validate-tree $prefix"; do
    read -ra words <<<"$check"
    report=$(appstreamcli "${words[0]}" --no-net --pedantic --no-color "${words[1]}" 2>&1) ||
        fail "appstreamcli ${words[0]}:"$'\n'"$report"
    ! grep -qE '^ *[EWIP]: ' <<<"$report" || fail "appstreamcli ${words[0]} remarks:"$'\n'"$report"
done

while read -r path expected; do
    actual=$(xmllint --xpath "string($path)" "$metainfo")
    [ "$actual" = "$expected" ] || fail "$path is '$actual', expected '$expected'"
done <<TABLE
/component/@type desktop-application
/component/id $id
/component/launchable[@type="desktop-id"] $id.desktop
/component/metadata_license MIT
/component/project_license MIT
/component/content_rating/@type oars-1.1
/component/releases/release[1]/@version $version
TABLE
[ -f "$prefix/share/applications/$id.desktop" ] || fail "the launchable $id.desktop is not installed"
