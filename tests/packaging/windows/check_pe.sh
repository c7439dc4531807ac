#!/usr/bin/env bash
# What the zip's executable and SDL.dll say of themselves in their headers:
# a GUI program, which opens no console; relocatable at a random, high
# address and with data that cannot be run; importing only Windows' own DLLs
# and SDL.dll, so that nothing else has to ship beside it; the program's icon,
# where SDL finds it for its window, in the sizes Windows asks for from the
# title bar's 16 px to Explorer's 256, each 32-bit with alpha; its version
# information; its manifest (DPI aware, Windows 10 and 11, common controls 6);
# and SDL.dll stripped of its symbol table, with version 1.2.15.
#   check_pe.sh ZIP LICENSE VERSION
set -euo pipefail
# shellcheck source=SCRIPTDIR/../lib.sh
. "$(dirname "$0")/../lib.sh"
zip=$1
license=$2
version=$3
mingw=x86_64-w64-mingw32
need "$mingw-objdump" "$mingw-windres" unzip wrestool icotool convert xmllint

dir=$(mktemp -d)
at_exit rm -rf "$dir"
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

# The sizes Windows picks at the usual scales: 16 and 24 px for the title bar
# and the task bar at 100 % and 150 %, 32 and 48 for Alt+Tab and Explorer's
# lists, 256 for its large views; more may come between them. Each image must
# be 32-bit, with an alpha channel that is used: some of it clear, some of it
# solid.
wrestool -x --type=14 --name=SDL_APP "$exe" >"$dir/icon.ico"
listing=$(icotool -l "$dir/icon.ico")
sizes=$(sed -n 's/.*--width=\([0-9]*\) .*/\1/p' <<<"$listing" | sort -n | tr '\n' ' ')
for size in 16 24 32 48 256; do
    [[ " $sizes" == *" $size "* ]] || fail "cubarium.exe's icon has no $size px image: it has $sizes"
done
grep -v -- '--bit-depth=32 ' <<<"$listing" | grep -q . &&
    fail "cubarium.exe's icon has images that are not 32-bit:"$'\n'"$listing"
mkdir "$dir/images"
icotool -x -o "$dir/images" "$dir/icon.ico"
for image in "$dir/images"/*.png; do
    alpha=$(convert "$image" -alpha extract -format '%[min] %[max]' info:)
    [ "$alpha" = "0 65535" ] || [ "$alpha" = "0 255" ] ||
        fail "$(basename "$image") of cubarium.exe's icon uses no alpha (from clear to solid: $alpha)"
done

# Windows reads the manifest from resource 1 of type RT_MANIFEST (24).
wrestool -x --raw --type=24 --name=1 "$exe" >"$dir/manifest.xml"
[ -s "$dir/manifest.xml" ] || fail "cubarium.exe has no manifest"
manifest_value() {
    xmllint --xpath "string($1)" "$dir/manifest.xml" ||
        fail "cubarium.exe's manifest is not well-formed XML:"$'\n'"$(cat "$dir/manifest.xml")"
}
[ "$(manifest_value "//*[local-name()='dpiAware']")" = true ] ||
    fail "cubarium.exe's manifest does not make it DPI aware"
# The one GUID that stands for Windows 10 and Windows 11.
[ "$(manifest_value "count(//*[local-name()='supportedOS'][@Id='{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}'])")" = 1 ] ||
    fail "cubarium.exe's manifest does not name Windows 10 and 11 among its supported systems"
[ "$(manifest_value "//*[local-name()='dependentAssembly']/*[local-name()='assemblyIdentity'][@name='Microsoft.Windows.Common-Controls']/@version")" = 6.0.0.0 ] ||
    fail "cubarium.exe's manifest does not ask for common controls 6"
[ "$(manifest_value "//*[local-name()='requestedExecutionLevel']/@level")" = asInvoker ] ||
    fail "cubarium.exe's manifest asks for other rights than its user's"

# A PE file's COFF header (after the 'PE\0\0' at the offset given at 0x3c)
# counts its symbols at byte 12; a stripped DLL has none.
word_at() {
    od -An -t u4 -j "$2" -N 4 "$1" | tr -d ' '
}
symbols=$(word_at "$dll" $(($(word_at "$dll" 60) + 4 + 12)))
[ "$symbols" -eq 0 ] || fail "SDL.dll is not stripped: it has $symbols COFF symbols"
sdl_resources=$("$mingw-windres" -i "$dll" -O rc)
for value in 'FILEVERSION 1, 2, 15, 0' 'PRODUCTVERSION 1, 2, 15, 0' \
    'VALUE "FileVersion", "1, 2, 15, 0"' 'VALUE "ProductVersion", "1, 2, 15, 0"'; do
    grep -qF "$value" <<<"$sdl_resources" ||
        fail "SDL.dll's version information lacks $value:"$'\n'"$(grep -i 'version' <<<"$sdl_resources")"
done
copyright=$(grep -m 1 '^Copyright' "$license")
for value in "\"ProductName\", \"Cubarium\"" "\"ProductVersion\", \"$version\"" \
    "\"FileVersion\", \"$version\"" "\"LegalCopyright\", \"$copyright\""; do
    grep -qF "VALUE $value" <<<"$resources" ||
        fail "cubarium.exe's version information lacks $value:"$'\n'"$(grep 'VALUE' <<<"$resources")"
done
echo "cubarium.exe and SDL.dll: a hardened GUI program, its imports, icon, manifest and versions as expected"
