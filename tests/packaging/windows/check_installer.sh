#!/usr/bin/env bash
# What the installer says of itself in its headers: a 64-bit program (under
# a 64-bit-only Wine a 32-bit one exits 0 having installed nothing), with
# the product's version information, and a manifest that asks for
# administrator rights and says that it draws sharp on a scaled screen and
# knows Windows 10 and 11.
#   check_installer.sh SETUP_EXE LICENSE VERSION
set -euo pipefail
# shellcheck source=SCRIPTDIR/../lib.sh
. "$(dirname "$0")/../lib.sh"
setup=$1
license=$2
version=$3
mingw=x86_64-w64-mingw32
need "$mingw-objdump" "$mingw-windres" wrestool

"$mingw-objdump" -f "$setup" | grep -q 'file format pei-x86-64' ||
    fail "$setup is not a 64-bit Windows program: $("$mingw-objdump" -f "$setup" | grep format)"

resources=$("$mingw-windres" -i "$setup" -O rc)
copyright=$(grep -m 1 '^Copyright' "$license")
IFS=. read -r major minor patch <<<"$version"
grep -qx " FILEVERSION $major, $minor, $patch, 0" <<<"$resources" ||
    fail "the installer's file version is not $version.0:"$'\n'"$(grep VERSION <<<"$resources")"
for value in "\"ProductName\", \"Cubarium\"" "\"ProductVersion\", \"$version\"" \
    "\"FileVersion\", \"$version\"" "\"CompanyName\", \"the Cubarium developers\"" \
    "\"LegalCopyright\", \"$copyright\""; do
    grep -qF "VALUE $value" <<<"$resources" ||
        fail "the installer's version information lacks $value:"$'\n'"$(grep 'VALUE' <<<"$resources")"
done

manifest=$(wrestool -x --raw -t 24 "$setup")
windows_10='<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>'
for part in '<requestedExecutionLevel level="requireAdministrator"' \
    '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true</dpiAware>' \
    "$windows_10"; do
    [[ $manifest == *"$part"* ]] || fail "the installer's manifest lacks $part:"$'\n'"$manifest"
done
echo "the installer: 64-bit, version $version, DPI-aware, asking for administrator rights"
