#!/usr/bin/env bash
# Records the animated picture of docs/running.md from the program itself: it runs
# the built binary on a virtual X server and grabs its window ten times a
# second for seven seconds, while the freshly seeded world grows and the
# scene spins, with a two-second mouse drag in the middle that turns the box
# and raises the eye. The frames keep the times at which they were grabbed,
# so the picture plays at the program's own pace; they are scaled down by
# half and brightened a little, since the translucent cubes look dim when
# small. The world is seeded from the clock, so every run gives a different
# picture.
#   packaging/artwork/make-animation.sh [BUILD_DIR]    (default: build)
set -euo pipefail
cd "$(dirname "$0")/../.."
# shellcheck source=SCRIPTDIR/../../scripts/lib/common.sh
. scripts/lib/common.sh

binary=${1:-build}/cubarium
output=docs/cubarium.gif
[ -x "$binary" ] || fail "build the program first ($binary is missing)"

work=$(mktemp -d)
at_exit rm -rf "$work"

elapsed() { echo $((($(date +%s%N) - started) / 1000000)); }

grab() { grab_window "$window" "$frames/$(printf %06d "$(elapsed)").miff"; }

# Grabs until the given second, one every tenth of a second, each after
# running the given command.
grab_until() {
    local until_ms=$(($1 * 1000)) next
    shift
    while [ "$(elapsed)" -lt "$until_ms" ]; do
        next=$(($(elapsed) + 100))
        "$@"
        grab
        sleep "$(awk -v left="$((next - $(elapsed)))" 'BEGIN { print (left > 0 ? left / 1000 : 0) }')"
    done
}

# Grabs the frames into the given folder, each named after the milliseconds
# since the window appeared.
record() {
    frames=$1
    start_program "$binary"
    window=$(wait_for_window)
    started=$(date +%s%N)
    xdotool mousemove --window "$window" 512 300
    grab_until 3 true
    xdotool mousedown 1
    grab_until 5 xdotool mousemove_relative -- 4 2
    xdotool mouseup 1
    grab_until 7 true
    xdotool key --window "$window" Escape
    wait_program
}

# Part of the picture that is not black, outline aside: a world that died out
# leaves an empty box.
lit_share() {
    convert "$1" -colorspace Gray -threshold 15% -format '%[fx:mean]' info:
}

start_virtual_display
# A seed now and then dies out within seconds; such a recording is made again.
for attempt in 1 2 3 4 5; do
    rm -rf "$work/frames"
    mkdir "$work/frames"
    record "$work/frames"
    last=$(find "$work/frames" -name '*.miff' | sort | tail -n 1)
    awk -v share="$(lit_share "$last")" 'BEGIN { exit !(share > 0.02) }' && break
    echo "make-animation.sh: the world died out (attempt $attempt), recording again" >&2
    [ "$attempt" -lt 5 ] || exit 1
done

# Every frame is shown until the next one was grabbed; the last one as long
# as the one before it.
frames=("$work"/frames/*.miff)
arguments=()
for ((n = 0; n < ${#frames[@]}; n++)); do
    at=$(basename "${frames[n]}" .miff)
    if ((n + 1 < ${#frames[@]})); then
        next=$(basename "${frames[n + 1]}" .miff)
        delay=$(((10#$next - 10#$at + 5) / 10))
    fi
    arguments+=(-delay "$delay" "${frames[n]}")
done
convert "${arguments[@]}" -resize 480x360 -level 0%,80% -dither FloydSteinberg -colors 48 -layers Optimize \
    "$work/raw.gif"
gifsicle -O3 --lossy=80 --loopcount=forever "$work/raw.gif" -o "$output"
echo "$output written: $(wc -c <"$output") bytes, ${#frames[@]} frames"
