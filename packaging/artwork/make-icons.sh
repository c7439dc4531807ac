#!/usr/bin/env bash
# Redraws the program's icons from a screenshot of the program itself: it runs
# the built binary on a virtual X server, raises the eye a little with a mouse
# drag, zooms out one notch so that the whole box fits, lets the spin turn the
# box to a corner, then crops the box and its cubes and scales the square to
# every icon size, the desktop's and the page's alike. The program's clocks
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
for size in 32 48 64 128 256; do
    dir=$out/packaging/artwork/icons/${size}x${size}/apps
    mkdir -p "$dir"
    convert "$work/square.png" -filter Lanczos -resize "${size}x${size}" -unsharp 0x0.75 \
        -strip "$dir/cubarium.png"
done
# The page's two icons, for its manifest, in 16 colours; the large one is
# drawn at 256 px and doubled: the whole site has to stay small.
mkdir -p "$out/web/page/icons"
convert "$work/square.png" -filter Lanczos -resize 192x192 -unsharp 0x0.75 \
    +dither -colors 16 -strip "PNG8:$out/web/page/icons/icon-192.png"
convert "$work/square.png" -filter Lanczos -resize 256x256 -unsharp 0x0.75 \
    +dither -colors 16 -scale 200% -strip "PNG8:$out/web/page/icons/icon-512.png"
echo "Icons written to $out/packaging/artwork/icons and $out/web/page/icons"
