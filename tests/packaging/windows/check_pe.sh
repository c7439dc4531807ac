#!/usr/bin/env bash
# What the zip's executable and SDL.dll say of themselves in their headers:
# a GUI program, which opens no console; relocatable at a random, high
# address and with data that cannot be run; importing only Windows' own DLLs
# and SDL.dll, so that nothing else has to ship beside it; and the program's
# icon, in every size it is drawn in, where SDL finds it for its window, and
# its version information.
#   check_headers.sh ZIP LICENSE VERSION
set -euo pipefail
# shellcheck source=SCRIPTDIR/../lib.sh
. "$(dirname "$0")/../lib.sh"
zip=$1
license=$2
version=$3
mingw=x86_64-w64-mingw32
need "$mingw-objdump" "$mingw-windres" unzip

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
unzip -q "$zip" -d "$dir"
top=$(basename "$zip" .zip)
exe=$dir/$top/cubarium.exe
dll=$dir/$top/SDL.dll
for file in "$exe" "$dll"; do
    [ -f "$file" ] || fail "$zip has no $top/$(basename "$file")"
done

# Windows' own DLLs, those of their sort that a program of this kind may use.
windows_dlls=" KERNEL32.dll msvcrt.dll USER32.dll GDI32.dll ADVAPI32.dll WINMM.dll OPENGL32.dll GLU32.dll "

# FILE's imports, each of which must be in ALLOWED (a list with a space on
# either side of each name); every name in REQUIRED must be among them.
check_imports() {
    local file=$1 allowed=$2 imports name
    shift 2
    imports=$("$mingw-objdump" -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p')
    for name in $imports; do
        [[ $allowed == *" $name "* ]] || fail "$(basename "$file") imports $name, which Windows does not have"
    done
    for name; do
        grep -qx "$name" <<<"$imports" || fail "$(basename "$file") does not import $name:"$'\n'"$imports"
    done
}

headers=$("$mingw-objdump" -p "$exe")
grep -qE '^Subsystem[[:space:]]+00000002[[:space:]]+\(Windows GUI\)' <<<"$headers" ||
    fail "cubarium.exe is not a GUI program: $(grep '^Subsystem' <<<"$headers")"
for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
    grep -qE "^[[:space:]]+$flag\$" <<<"$headers" ||
        fail "cubarium.exe lacks $flag:"$'\n'"$(sed -n '/^DllCharacteristics/,/^[A-Z]/p' <<<"$headers")"
done
check_imports "$exe" "$windows_dlls SDL.dll " SDL.dll OPENGL32.dll
check_imports "$dll" "$windows_dlls"

resources=$("$mingw-windres" -i "$exe" -O rc)
# SDL gives its window the icon named SDL_app (names are kept upper-case):
# under any other name the window and the task bar show a stock icon.
grep -q '^"SDL_APP" 14 /\* RT_GROUP_ICON \*/' <<<"$resources" ||
    fail "cubarium.exe has no icon named SDL_app, which SDL gives its window:"$'\n'"$(grep RT_GROUP_ICON <<<"$resources")"
# The group icon lists each image's width as the first of four octal
# escapes, 0 standing for 256.
widths=$(sed -n 's/^[[:space:]]*"\\\([0-7]\{3\}\)\\.*Element no.*/\1/p' <<<"$resources" |
    while read -r octal; do
        width=$((8#$octal))
        echo $((width == 0 ? 256 : width))
    done | sort -n | tr '\n' ' ')
[ "$widths" = "32 48 64 128 256 " ] || fail "cubarium.exe's icon has the sizes '$widths', not 32 to 256"
copyright=$(grep -m 1 '^Copyright' "$license")
for value in "\"ProductName\", \"Cubarium\"" "\"ProductVersion\", \"$version\"" \
    "\"FileVersion\", \"$version\"" "\"LegalCopyright\", \"$copyright\""; do
    grep -qF "VALUE $value" <<<"$resources" ||
        fail "cubarium.exe's version information lacks $value:"$'\n'"$(grep 'VALUE' <<<"$resources")"
done
echo "cubarium.exe and SDL.dll: a hardened GUI program, its imports and its resources as expected"
