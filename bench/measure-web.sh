#!/usr/bin/env bash
# Measures the page beside the native program, in one run: frames per second
# on the steady world (grown GROW_SECONDS, sown anew when a seed dies out
# in the page) in Chromium, in Firefox and in the
# native program on a virtual X server (bench/measure-frames.sh), the CPU
# seconds per second that each browser's processes (and the virtual X server
# Firefox draws through) and the native program (and its X server) spend at
# the 30 ms floor, and from that the CPU time per frame; the time one
# frame's drawing takes in the page (from its clear to the end of its last
# WebGL draw call) and the CPU time of the page's own thread per frame; each
# at device pixel ratio 1 and 2, once on all cores and once pinned to two.
# Then Chromium with its CPU throttling (DevTools' Emulation.setCPUThrottlingRate,
# which slows the page's thread as a slower processor would, not the
# rasteriser) at 1x, 4x and 6x, on all cores: frames per second and the page
# thread's time per frame. Then the frames Chromium's compositor put on the
# screen, from a trace, at 1x and 6x (SHOWN_RATES): how many a second
# against those drawn, and the gaps between them in refreshes of the
# screen. Then a still page, paused with the spin held, beside a running
# one: the CPU of all of each browser's processes, unthrottled (throttling
# busy-waits, and its CPU time would be counted). Then the generation step
# natively and in WebAssembly (bench/measure-wasm-step.sh) and the size of
# the site, each
# file and gzipped.
# Needs the dev build (scripts/test.sh, or cmake --preset dev and cmake
# --build --preset dev), the site (scripts/build-web.sh) and the browser
# tests' harness (npm ci --prefix tests/web).
#   measure-web.sh
# Environment: BUILD_DIR (default build), CUBARIUM_SITE_DIR (default
# build-web/site: another build of the site, to compare), GROW_SECONDS
# (default 20), SPAN_SECONDS (default 10), PINNED_CPUS (default 0,1: pick two
# idle ones if something else keeps those busy), THROTTLE_RATES (default
# "1 4 6"), SHOWN_RATES (default "1 6").
set -euo pipefail
cd "$(dirname "$0")/.."

grow_seconds=${GROW_SECONDS:-20}
span_seconds=${SPAN_SECONDS:-10}
pinned_cpus=${PINNED_CPUS:-0,1}
read -r -a throttle_rates <<<"${THROTTLE_RATES:-1 4 6}"
read -r -a shown_rates <<<"${SHOWN_RATES:-1 6}"
site=${CUBARIUM_SITE_DIR:-build-web/site}

# shellcheck source=SCRIPTDIR/../scripts/lib/common.sh
. scripts/lib/common.sh

[ -s "$site/cubarium.wasm" ] || fail "$site is not built: run scripts/build-web.sh"
[ -d tests/web/node_modules/puppeteer-core ] ||
    fail "the browser harness is not installed: run npm ci --prefix tests/web"

out=$(mktemp -d)
at_exit rm -rf "$out"

# browser cores-label ratio throttle taskset-prefix...
measure_page() {
    local browser=$1 label=$2 ratio=$3 throttle=$4
    shift 4
    local command=(node bench/measure-web.js "$browser" "$grow_seconds" "$span_seconds" "$ratio"
        "$throttle")
    if [ "$browser" = firefox ]; then
        command=(scripts/with-xvfb.sh "${command[@]}")
    fi
    local figures
    if ! figures=$(CUBARIUM_SITE_DIR=$site "$@" "${command[@]}" 2>"$out/said"); then
        cat "$out/said" >&2
        fail "the $browser run failed"
    fi
    if [ "$label" = shown ]; then
        echo "$throttle $figures" >>"$out/shown"
        return
    fi
    if [ "$label" = still ]; then
        echo "$browser $figures" >>"$out/still"
        return
    fi
    if [ "$throttle" = 1 ]; then
        echo "$label $browser $ratio $figures" >>"$out/pages"
        sed "s/^/$label, ratio $ratio, /" "$out/said" >>"$out/kinds"
    fi
    if [ "$browser" = chromium ] && [ "$label" = all ] && [ "$ratio" = 1 ]; then
        echo "$throttle $figures" >>"$out/throttled"
    fi
}

echo "Native program (bench/measure-frames.sh):" >&2
GROW_SECONDS=$grow_seconds PHASE_SECONDS=$span_seconds PINNED_CPUS=$pinned_cpus \
    bench/measure-frames.sh >"$out/native"
echo "Pages ($site): ${grow_seconds} s to grow, then ${span_seconds} s measured, per run" >&2
for ratio in 1 2; do
    for browser in chromium firefox; do
        measure_page "$browser" all "$ratio" 1
        measure_page "$browser" pinned "$ratio" 1 taskset -c "$pinned_cpus"
    done
done
for rate in "${throttle_rates[@]}"; do
    [ "$rate" = 1 ] || measure_page chromium all 1 "$rate"
done
for rate in "${shown_rates[@]}"; do
    measure_page chromium shown 1 "$rate" env SHOWN=1
done
for browser in chromium firefox; do
    measure_page "$browser" still 1 1 env STILL=1
done

echo "The steady world, running at the 30 ms floor"
printf "%-7s %-9s %5s %5s %6s %9s %8s %7s %7s %9s %8s %6s\n" cores program ratio live fps draw-ms \
    p95-ms cpu X-cpu cpu-ms/fr page-ms buffer
# The native rows of measure-frames.sh: "all (N)" or "pinned (a,b)", then the
# phase, live cells, fps, ms per frame, work, swap, sleep, cpu, X-cpu.
awk '$3 == "running" {
        printf "%-7s %-9s %5s %5d %6.2f %9s %8s %7.3f %7.3f %9.1f %8s %6s\n", $1, "native", "-", $4,
            $5, "-", "-", $10, $11, ($10 + $11) / $5 * 1000, "-", "-"
    }' "$out/native"
# measure.js: fps live draw p95 cpu X-cpu processes busy-ms page-cpu-ms buffer-width
awk '{
        printf "%-7s %-9s %5d %5d %6.2f %9.2f %8.2f %7.3f %7.3f %9.1f %8.2f %6d\n", $1, $2, $3, $5,
            $4, $6, $7, $8, $9, ($8 + $9) / $4 * 1000, $12, $13
    }' "$out/pages"
cat <<'EOF_NOTE'

live: cells shown per frame, on average. draw-ms: the median time, in the
page's clock, from a frame's clear to the end of its last WebGL draw call
(p95-ms: its 95th percentile). cpu: CPU seconds per wall second of the
native program, or of all of a browser's processes; X-cpu: the same for the
virtual X server (the native program's, or the one Firefox draws through).
cpu-ms/fr: cpu and X-cpu together, in milliseconds per frame. page-ms: the
CPU time of the page's own thread (Chromium's renderer, Firefox's tab) per
frame. buffer: the drawing buffer's width.
EOF_NOTE

echo
echo "Chromium with its CPU throttling, ratio 1, all cores"
printf "%-8s %5s %6s %9s %12s %11s\n" throttle live fps draw-ms page-busy-ms page-cpu-ms
awk '{ printf "%-8s %5d %6.2f %9.2f %12s %11.2f\n", $1 "x", $3, $2, $4, $9, $10 }' "$out/throttled"
cat <<'EOF_NOTE'

page-busy-ms: the page thread's tasks per frame, in Chromium's own account
(DevTools' TaskDuration: waits on the GPU process included, and slowed by
the throttling); page-cpu-ms: that thread's CPU time per frame.
EOF_NOTE
echo
echo "The frames on the screen: Chromium, ratio 1, all cores, from a trace"
printf "%-8s %8s %8s %6s %6s %6s %6s %6s\n" throttle drawn/s shown/s 1 2 3 4+ even
awk '{
        gaps = $14 + $15 + $16 + $17
        printf "%-8s %8.2f %8.2f %6d %6d %6d %6d %5.0f%%\n", $1 "x", $12, $13, $14, $15, $16, $17,
            gaps ? 100 * $15 / gaps : 0
    }' "$out/shown"
cat <<'EOF_NOTE'

drawn/s: the frames the page drew a second; shown/s: the frames the
compositor put on the screen a second (viz's Display::DrawAndSwap); 1, 2, 3,
4+: the gaps between two shown frames, in refreshes of the screen (the
begin-frame ticks between them); even: the share of gaps of two refreshes,
the floor's pace on a 60 Hz screen. The trace's own CPU time falls in these
runs: their CPU figures are not used.
EOF_NOTE

echo
echo "Running and still (paused, the spin held), ratio 1, all cores, unthrottled"
printf "%-9s %-8s %5s %8s %7s %7s\n" program state live drawn/s cpu X-cpu
awk '$1 == "all" && $3 == 1 {
        printf "%-9s %-8s %5d %8.2f %7.3f %7.3f\n", $2, "running", $5, $14, $8, $9
    }' "$out/pages"
awk '{ printf "%-9s %-8s %5d %8.2f %7.3f %7.3f\n", $1, "still", $3, $12, $6, $7 }' "$out/still"
cat <<'EOF_NOTE'

cpu: CPU seconds per wall second of all of a browser's processes; X-cpu:
the virtual X server Firefox draws through. Still, the program's frames go
on at the floor but draw nothing: the picture on the screen is the last one
drawn.
EOF_NOTE
awk '$5 < 1000 { dead = 1 } END { if (dead) { print "\nNote: a page showed under 1000 live cells (its world died out or had not grown): run again." } }' \
    "$out/pages"

echo
echo "The browsers' CPU seconds per second, by kind of process:"
cat "$out/kinds"

echo
echo "The native program in full (bench/measure-frames.sh):"
cat "$out/native"

echo
PINNED_CPU=${pinned_cpus%%,*} bench/measure-wasm-step.sh

echo
echo "The site ($site)"
printf "%-16s %9s %9s\n" file bytes gzipped
total=0
total_gzipped=0
while IFS= read -r file; do
    bytes=$(stat -c %s "$file")
    gzipped=$(gzip -9 -n -c "$file" | wc -c)
    total=$((total + bytes))
    total_gzipped=$((total_gzipped + gzipped))
    printf "%-16s %9d %9d\n" "${file#"$site"/}" "$bytes" "$gzipped"
done < <(find "$site" -type f | LC_ALL=C sort)
printf "%-16s %9d %9d\n" total "$total" "$total_gzipped"
