#!/usr/bin/env bash
# Measures the page beside the native program, in one run: frames per second
# on the steady world (grown GROW_SECONDS, sown anew when a seed dies out
# in the page) in Chromium, in Firefox and in the
# native program on a virtual X server (scripts/measure-frames.sh), the CPU
# seconds per second that each browser's processes (and the virtual X server
# Firefox draws through) and the native program (and its X server) spend at
# the 30 ms floor, and from that the CPU time per frame; the time one
# frame's drawing takes in the page (from its clear to the end of its last
# WebGL draw call); each once on all cores and once pinned to two. Then the
# generation step natively and in WebAssembly (scripts/measure-wasm-step.sh)
# and the size of the site, each file and gzipped.
# Needs the native build (scripts/test.sh, or cmake --build build), the site
# (scripts/build-web.sh) and the browser tests' harness (npm ci --prefix
# tests/web).
#   measure-web.sh
# Environment: BUILD_DIR (default build), GROW_SECONDS (default 20),
# SPAN_SECONDS (default 10), PINNED_CPUS (default 0,1: pick two idle ones if
# something else keeps those busy).
set -euo pipefail
cd "$(dirname "$0")/.."

grow_seconds=${GROW_SECONDS:-20}
span_seconds=${SPAN_SECONDS:-10}
pinned_cpus=${PINNED_CPUS:-0,1}
site=build-web/site

fail() {
    echo "measure-web.sh: $*" >&2
    exit 1
}
[ -s "$site/cubarium.wasm" ] || fail "$site is not built: run scripts/build-web.sh"
[ -d tests/web/node_modules/puppeteer-core ] ||
    fail "the browser harness is not installed: run npm ci --prefix tests/web"

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# browser cores-label taskset-prefix...
measure_page() {
    local browser=$1 label=$2
    shift 2
    local command=(node tests/web/measure.js "$browser" "$grow_seconds" "$span_seconds")
    if [ "$browser" = firefox ]; then
        command=(scripts/with-xvfb.sh "${command[@]}")
    fi
    local figures
    if ! figures=$("$@" "${command[@]}" 2>"$out/said"); then
        cat "$out/said" >&2
        fail "the $browser run failed"
    fi
    echo "$label $browser $figures" >>"$out/pages"
    sed "s/^/$label, /" "$out/said" >>"$out/kinds"
}

echo "Native program (scripts/measure-frames.sh):" >&2
GROW_SECONDS=$grow_seconds PHASE_SECONDS=$span_seconds PINNED_CPUS=$pinned_cpus \
    scripts/measure-frames.sh >"$out/native"
echo "Pages: ${grow_seconds} s to grow, then ${span_seconds} s measured, per run" >&2
for browser in chromium firefox; do
    measure_page "$browser" "all"
    measure_page "$browser" "pinned" taskset -c "$pinned_cpus"
done

echo "The steady world, running at the 30 ms floor"
printf "%-7s %-9s %5s %6s %9s %8s %7s %7s %9s\n" cores program live fps draw-ms p95-ms cpu X-cpu cpu-ms/fr
# The native rows of measure-frames.sh: "all (N)" or "pinned (a,b)", then the
# phase, live cells, fps, ms per frame, work, swap, sleep, cpu, X-cpu.
awk '$3 == "running" {
        printf "%-7s %-9s %5d %6.2f %9s %8s %7.3f %7.3f %9.1f\n", $1, "native", $4, $5, "-", "-",
            $10, $11, ($10 + $11) / $5 * 1000
    }' "$out/native"
awk '{
        printf "%-7s %-9s %5d %6.2f %9.2f %8.2f %7.3f %7.3f %9.1f\n", $1, $2, $4, $3, $5, $6, $7,
            $8, ($7 + $8) / $3 * 1000
    }' "$out/pages"
cat <<'EOF_NOTE'

live: cells shown per frame, on average. draw-ms: the median time, in the
page's clock, from a frame's clear to the end of its last WebGL draw call
(p95-ms: its 95th percentile). cpu: CPU seconds per wall second of the
native program, or of all of a browser's processes; X-cpu: the same for the
virtual X server (the native program's, or the one Firefox draws through).
cpu-ms/fr: cpu and X-cpu together, in milliseconds per frame.
EOF_NOTE
awk '$4 < 1000 { dead = 1 } END { if (dead) { print "\nNote: a page showed under 1000 live cells (its world died out or had not grown): run again." } }' \
    "$out/pages"

echo
echo "The browsers' CPU seconds per second, by kind of process:"
cat "$out/kinds"

echo
echo "The native program in full (scripts/measure-frames.sh):"
cat "$out/native"

echo
PINNED_CPU=${pinned_cpus%%,*} scripts/measure-wasm-step.sh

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
