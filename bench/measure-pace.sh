#!/usr/bin/env bash
# Measures the program's pace, natively on a virtual X server and as the page
# in Chromium and Firefox: on a light world, freshly sown, the frames a
# second and the intervals between generations, on the program's own clock,
# at the default pace (200 ms), the fastest (100) and the slowest (1000). The
# program is not changed: natively, the desktop tests' frame log
# (tests/desktop/frame_log.cpp) is preloaded; in the page, the browser tests'
# harness reads the frames. The targets the tests do not judge, since a
# loaded machine misses them: frames at the 30 ms floor, 33.3 a second, and
# at least 27; each generation within a frame (30 ms) of its pace.
# Needs the dev build (cmake --preset dev and cmake --build --preset dev),
# and for the page the site (scripts/build-web.sh) and the browser tests'
# harness (npm ci --prefix tests/web).
#   measure-pace.sh
# Environment: BUILD_DIR (default build), CUBARIUM_SITE_DIR (default
# build-web/site), SPAN_SECONDS (default 6, each pace), BROWSERS (default
# "chromium firefox"; empty for the native program alone).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=SCRIPTDIR/../scripts/lib/common.sh
. scripts/lib/common.sh

build_dir=$(realpath -m "${BUILD_DIR:-build}")
span_seconds=${SPAN_SECONDS:-6}
read -r -a browsers <<<"${BROWSERS-chromium firefox}"
preload=$build_dir/tests/desktop/libcubarium_frame_log.so
if [ ! -x "$build_dir/cubarium" ] || [ ! -f "$preload" ]; then
    fail "no program and frame log in $build_dir: run cmake --preset dev and cmake --build --preset dev"
fi

out=$(mktemp -d)
at_exit rm -rf "$out"
log=$out/frames

# The log's frames from line FROM on, once SPAN_SECONDS have passed.
frames_for_span() {
    local from
    from=$(($(wc -l <"$log") + 1))
    sleep "$span_seconds"
    sed -n "$from,\$p" "$log"
}

# Sends the keys to the window, each apart from the next, and sows a fresh
# world.
keys() {
    local window=$1 key
    shift
    for key in "$@" Return; do
        xdotool key --window "$window" "$key"
        sleep 0.05
    done
    sleep 0.5
}

measure_native() {
    start_virtual_display
    CUBARIUM_FRAME_LOG=$log LD_PRELOAD=$preload start_program "$build_dir/cubarium"
    local window
    window=$(wait_for_window)
    # Without a window manager, the pointer gives the window the keys.
    xdotool mousemove --window "$window" 512 384
    local downs=()
    for _ in $(seq 9); do downs+=(Down); done
    keys "$window"
    frames_for_span | node bench/measure-pace.js frames 200 | sed 's/^/native /'
    keys "$window" Up
    frames_for_span | node bench/measure-pace.js frames 100 | sed 's/^/native /'
    keys "$window" "${downs[@]}"
    frames_for_span | node bench/measure-pace.js frames 1000 | sed 's/^/native /'
    end_program
}

{
    measure_native
    for browser in "${browsers[@]}"; do
        command=(node bench/measure-pace.js "$browser" "$span_seconds")
        [ "$browser" != firefox ] || command=(scripts/with-xvfb.sh "${command[@]}")
        "${command[@]}" | sed "s/^/$browser /"
    done
} >"$out/figures"

echo "A light world, ${span_seconds} s at each pace, on the program's own clock"
printf "%-9s %5s %7s %6s %12s %10s %7s %7s  %s\n" program pace frames fps generations median-ms \
    p95-ms max-ms "targets: fps >= 27, max-ms <= pace + 30"
awk '{
        late = $8 != "-" && $8 > $2 + 30
        printf "%-9s %5d %7d %6.2f %12d %10s %7s %7s  %s\n", $1, $2, $3, $4, $5, $6, $7, $8,
            ($4 >= 27 && !late) ? "met" : "missed"
    }' "$out/figures"
cat <<'EOF_NOTE'

frames: frames drawn over the span; fps: frames a second between the first
and the last. generations: intervals between frames whose cells changed
(none once the world stands still, which a quarter of seeds soon do);
median-ms, p95-ms, max-ms: those intervals.
EOF_NOTE
