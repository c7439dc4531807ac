#!/usr/bin/env bash
# Redraws the program's icons from a screenshot of the program itself: it runs
# the built binary on a virtual X server, raises the eye a little with a mouse
# drag, zooms out one notch so that the whole box fits, lets the spin turn the
# box to a corner, then crops the box and its cubes and scales the square to
# the icon sizes from 48 px up, the desktop's and the page's alike. Below
# that the picture would be a dark blur: the 16, 24 and 32 px icons are
# drawn from the same scene instead, the box's outline and a few cubes, one
# pixel to a line, and the page's favicons are the 16 and 32 px ones. The
# desktop's icons, which the Windows icon is made of, are a tile with rounded
# corners, 32-bit with alpha. The program's clocks
# are wound by packaging/artwork/icon_clock.cpp, preloaded: the world is seeded from
# one fixed second and the frames fall at fixed instants, so every run draws
# the same picture.
#   packaging/artwork/make-icons.sh [BUILD_DIR [OUT_DIR]]
# BUILD_DIR holds the program (default: build); the icons go to
# OUT_DIR/packaging/artwork/icons and OUT_DIR/web/page/icons (default: the tree's own).
# Both are taken from the tree's root.
set -euo pipefail
cd "$(dirname "$0")/../.."
# shellcheck source=SCRIPTDIR/../../scripts/lib/common.sh
. scripts/lib/common.sh

build=${1:-build}
binary=$build/cubarium
out=${2:-.}
[ -x "$binary" ] || fail "build the program first ($binary is missing)"

work=$(mktemp -d)
at_exit rm -rf "$work"

# The second the world is seeded from. Some worlds die out within 53
# generations, others crowd the box (and the page's icons, which have to stay
# small); this one fills its upper part.
seed_second=5
# The scene spins 20 degrees a second from 0, so at 11.25 s it has turned
# 225 degrees: a view along a diagonal of the box. A generation takes seven
# 30 ms frames, so that is 53 generations in.
stop_ms=11250

cmake --build "$build" --target cubarium_icon_clock >/dev/null
clock=$(realpath "$build/packaging/artwork/cubarium_icon_clock.so")

# The program's clock stands at 0 until it has taken the drag, and the
# picture is taken once the clock has stopped.
capture() {
    local stopped=$work/stopped window
    start_virtual_display
    start_program env LD_PRELOAD="$clock" CUBARIUM_CLOCK_SECOND="$seed_second" \
        CUBARIUM_CLOCK_STOP_MS="$stop_ms" CUBARIUM_CLOCK_STOPPED="$stopped" "$binary"
    window=$(wait_for_window)
    xdotool mousemove --window "$window" 512 300 click 5 mousedown 1
    for _ in 1 2 3 4 5 6 7 8; do
        xdotool mousemove_relative 0 5
        sleep 0.02
    done
    xdotool mouseup 1
    for _ in $(seq 600); do
        [ ! -e "$stopped" ] || break
        sleep 0.1
    done
    [ -e "$stopped" ] || fail "the program's clock did not reach ${stop_ms} ms within 60 s"
    grab_window "$window" "$1"
    xdotool key --window "$window" Escape
    wait_program
}

capture "$work/window.png"

# The box sits a little below the middle of the 1024 x 768 window; its picture
# is brightened, since the translucent cubes look dim at icon sizes.
convert "$work/window.png" -crop 656x656+197+110 +repage -level 0%,70% "$work/square.png"
icon_file() {
    local dir=$out/packaging/artwork/icons/${1}x${1}/apps
    mkdir -p "$dir"
    echo "$dir/cubarium.png"
}

# The tile every desktop icon is laid on: a square with rounded corners,
# anti-aliased, as an alpha mask; the faintest edge pixels are made clear,
# so that even the 16 px icon's corners are.
tile_mask() {
    local last=$(($1 - 1)) radius=$((($1 + 4) / 8))
    convert -size "${1}x${1}" xc:black -fill white \
        -draw "roundrectangle 0,0 $last,$last $radius,$radius" -level 10%,100% "$2"
}

# A cube of the small icons: CUBE_SIZE pixels in the middle of the gap
# between the lines LEFT and RIGHT, TOP and BOTTOM, lit from the top left.
small_cube() {
    local x=$((($1 + 1 + $2 - cube_size) / 2)) y=$((($3 + 1 + $4 - cube_size) / 2))
    local last_x=$((x + cube_size - 1)) last_y=$((y + cube_size - 1))
    echo "fill '$5' rectangle $x,$y $last_x,$last_y"
    echo "fill '$6' rectangle $x,$y $last_x,$y rectangle $x,$y $x,$last_y"
}

# The box seen from the front and a little above and to the left, its back
# face up and to the right by a quarter of the icon: two squares and the four
# edges that join them, at 45 degrees, so that every line falls on whole
# pixels. The cubes, in the colours the larger icons show most, sit one in
# each gap the lines leave: in the middle, below, to the right, and above.
draw_small() {
    local size=$1 margin=$(($1 / 16)) depth=$(($1 / 4)) front x0 y0 x1 y1 bx0 by0 bx1 by1 scene
    front=$((size - 2 * margin - depth - 1))
    x0=$margin y0=$((margin + depth)) x1=$((margin + front)) y1=$((margin + depth + front))
    bx0=$((x0 + depth)) by0=$((y0 - depth)) bx1=$((x1 + depth)) by1=$((y1 - depth))
    cube_size=$(((size * 3 + 8) / 16))
    scene="stroke none
        $(small_cube "$bx0" "$x1" "$y0" "$by1" '#C8A820' '#FFF080')
        $(small_cube "$bx0" "$x1" "$by1" "$y1" '#2E9A2A' '#90F080')
        $(small_cube "$x1" "$bx1" "$y0" "$by1" '#3A88B8' '#A0E0FF')
        $(small_cube "$bx0" "$x1" "$by0" "$y0" '#6FAF2A' '#C8F080')
        fill none stroke '#B4B4B4' stroke-width 1
        rectangle $bx0,$by0 $bx1,$by1
        line $x0,$y0 $bx0,$by0 line $x1,$y0 $bx1,$by0
        line $x1,$y1 $bx1,$by1 line $x0,$y1 $bx0,$by1
        rectangle $x0,$y0 $x1,$y1"
    tile_mask "$size" "$work/mask.png"
    convert -size "${size}x${size}" xc:'#101010' +antialias -draw "$scene" \
        "$work/mask.png" -alpha off -compose CopyOpacity -composite -strip "PNG32:$2"
}

for size in 16 24 32; do
    draw_small "$size" "$(icon_file "$size")"
done
for size in 48 64 128 256; do
    tile_mask "$size" "$work/mask.png"
    convert "$work/square.png" -filter Lanczos -resize "${size}x${size}" -unsharp 0x0.75 \
        "$work/mask.png" -alpha off -compose CopyOpacity -composite -strip \
        "PNG32:$(icon_file "$size")"
done
# The page's two icons, for its manifest, in 16 colours; the large one is
# drawn at 256 px and doubled: the whole site has to stay small.
mkdir -p "$out/web/page/icons"
convert "$work/square.png" -filter Lanczos -resize 192x192 -unsharp 0x0.75 \
    +dither -colors 16 -strip "PNG8:$out/web/page/icons/icon-192.png"
convert "$work/square.png" -filter Lanczos -resize 256x256 -unsharp 0x0.75 \
    +dither -colors 16 -scale 200% -strip "PNG8:$out/web/page/icons/icon-512.png"
# The page's apple-touch-icon, and its maskable icon: the picture inside the
# middle 56 %, whose corners stay within the circle of the safe zone that
# every mask keeps, on the picture's own black.
convert "$work/square.png" -filter Lanczos -resize 180x180 -unsharp 0x0.75 \
    +dither -colors 16 -strip "PNG8:$out/web/page/icons/apple-touch-icon.png"
convert "$work/square.png" -background black -gravity center -extent 1172x1172 \
    -filter Lanczos -resize 192x192 -unsharp 0x0.75 +dither -colors 16 \
    -strip "PNG8:$out/web/page/icons/maskable-192.png"
# The page's favicons are the desktop's small icons, drawn to be legible.
cp "$(icon_file 16)" "$out/web/page/icons/favicon-16.png"
cp "$(icon_file 32)" "$out/web/page/icons/favicon-32.png"
echo "Icons written to $out/packaging/artwork/icons and $out/web/page/icons"
