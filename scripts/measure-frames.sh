#!/usr/bin/env bash
# Measures the real program on a virtual X server: frames per second (the
# program caps them at 1000/30 = 33.3), CPU seconds per wall second (its own,
# all threads, and the X server's) and peak memory, first while the world
# evolves and then paused (Space), once on all cores and once pinned to two
# (taskset -c 0,1, the virtual X server with it).
# The program is not changed: a preloaded shim stamps every buffer swap and
# counts the primitives of each frame, which gives the live cells shown.
#   measure-frames.sh [--profile]
# --profile also samples the pinned run while it evolves (perf, cpu-clock)
# and prints where the time goes: by thread, by shared object, and among the
# program's own functions.
# Environment: BUILD_DIR (default build), GROW_SECONDS (default 20: about 95
# generations, the population grown), PHASE_SECONDS (default 10), PINNED_CPUS
# (default 0,1: pick two idle ones if something else keeps those busy).
set -euo pipefail
self="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
cd "$(dirname "$0")/.."
# shellcheck source=SCRIPTDIR/lib.sh
. scripts/lib.sh

build_dir=$(realpath -m "${BUILD_DIR:-build}")
export BUILD_DIR=$build_dir
grow_seconds=${GROW_SECONDS:-20}
phase_seconds=${PHASE_SECONDS:-10}
pinned_cpus=${PINNED_CPUS:-0,1}

now() { date +%s.%N; }

# utime + stime of every thread of the process, in seconds.
cpu_seconds() {
    local ticks
    ticks=$(sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }')
    awk -v t="$ticks" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.3f", t / hz }'
}

status_field() { awk -v f="$2:" '$1 == f { print $2 }' "/proc/$1/status"; }

# Over the frames presented in a span of wall time: their number, the live
# cells they showed on average (each frame draws 6 primitives for the outline
# and 6 per cell), how far the largest primitive count lies above the
# smallest, and the mean seconds per frame spent in the buffer swap and asleep.
frames_between() {
    awk -v a="$2" -v b="$3" '$1 >= a && $1 < b {
            n++; cells += ($2 - 6) / 6; swap += $3; sleep += $4
            if (n == 1 || $2 < low) { low = $2 }
            if (n == 1 || $2 > high) { high = $2 }
        }
        END {
            if (n == 0) { n = 1 }
            printf "%d %.0f %d %.6f %.6f", n, cells / n, high - low, swap / n, sleep / n
        }' "$1"
}

# label phase "frames-figures" wall-from wall-to cpu-from cpu-to x-cpu-from x-cpu-to
# peak-kB threads
phase_line() {
    awk -v label="$1" -v phase="$2" -v counts="$3" -v w0="$4" -v w1="$5" \
        -v c0="$6" -v c1="$7" -v x0="$8" -v x1="$9" -v peak="${10}" -v threads="${11}" 'BEGIN {
            split(counts, c, " ")
            wall = w1 - w0
            frame = wall / c[1] * 1000
            swap = c[4] * 1000
            sleep = c[5] * 1000
            printf "%-14s %-8s %5d %6.2f %6.1f %6.1f %6.1f %6.1f %7.3f %7.3f %8d %4d\n",
                label, phase, c[2], c[1] / wall, frame, frame - swap - sleep, swap, sleep,
                (c1 - c0) / wall, (x1 - x0) / wall, peak, threads
        }'
}

# One run, on the virtual X server this script was started on.
measure_inner() {
    local label=$1 report=$2 profile=$3
    local log pid window xpid=$XVFB_PID
    log=$(mktemp)
    at_exit rm -f "$log"
    start_program env CUBARIUM_FRAME_LOG="$log" \
        LD_PRELOAD="$build_dir/bench/libcubarium_frame_counter.so" "$build_dir/cubarium"
    pid=$program_pid
    window=$(wait_for_window)
    xdotool windowfocus --sync "$window"
    sleep "$grow_seconds"

    local t0 c0 x0 t1 c1 x1 hwm1 t2 c2 x2 hwm2 threads
    t0=$(now)
    c0=$(cpu_seconds "$pid")
    x0=$(cpu_seconds "$xpid")
    if [ "$profile" = yes ]; then
        perf record -q -e cpu-clock -p "$pid" -o "$report.perf" -- sleep "$phase_seconds" \
            >/dev/null 2>&1
    else
        sleep "$phase_seconds"
    fi
    t1=$(now)
    c1=$(cpu_seconds "$pid")
    x1=$(cpu_seconds "$xpid")
    hwm1=$(status_field "$pid" VmHWM)
    threads=$(status_field "$pid" Threads)

    xdotool key space
    # Leave the program a moment to take the key before the paused span starts.
    sleep 0.5
    local p0 pc0 px0
    p0=$(now)
    pc0=$(cpu_seconds "$pid")
    px0=$(cpu_seconds "$xpid")
    sleep "$phase_seconds"
    t2=$(now)
    c2=$(cpu_seconds "$pid")
    x2=$(cpu_seconds "$xpid")
    hwm2=$(status_field "$pid" VmHWM)

    # Escape ends the program, which writes the frame log on its way out.
    xdotool key Escape
    timeout 10 tail --pid="$pid" -f /dev/null || fail "the program did not take the keys sent to it"
    wait_program || true
    [ -s "$log" ] || fail "the frame counter wrote no frames"

    local paused_counts
    paused_counts=$(frames_between "$log" "$p0" "$t2")
    [ "$(echo "$paused_counts" | cut -d' ' -f3)" = 0 ] ||
        fail "the world kept changing after Space: the pause was not taken"
    {
        phase_line "$label" running "$(frames_between "$log" "$t0" "$t1")" "$t0" "$t1" "$c0" \
            "$c1" "$x0" "$x1" "$hwm1" "$threads"
        phase_line "$label" paused "$paused_counts" "$p0" "$t2" "$pc0" "$c2" "$px0" "$x2" \
            "$hwm2" "$threads"
    } >"$report"
}

if [ "${1:-}" = --inner ]; then
    shift
    measure_inner "$@"
    exit 0
fi

profile=no
if [ "${1:-}" = --profile ]; then
    profile=yes
    command -v perf >/dev/null || fail "--profile needs perf (Debian: linux-perf)"
fi
for need in "$build_dir/cubarium" "$build_dir/bench/libcubarium_frame_counter.so"; do
    [ -e "$need" ] || fail "$need is missing: build first (cmake --preset dev && cmake --build --preset dev)"
done

out=$(mktemp -d)
at_exit rm -rf "$out"
echo "Measuring: ${grow_seconds} s to grow, then ${phase_seconds} s running and ${phase_seconds} s paused, per run" >&2
scripts/with-xvfb.sh "$self" --inner "all ($(nproc))" "$out/all" no
taskset -c "$pinned_cpus" scripts/with-xvfb.sh "$self" --inner "pinned ($pinned_cpus)" "$out/pinned" \
    "$profile"

printf "%-14s %-8s %5s %6s %6s %6s %6s %6s %7s %7s %8s %4s\n" cores phase live fps frame work \
    swap sleep cpu X-cpu peak-kB thr
cat "$out/all" "$out/pinned"
cat <<'EOF'

live: cells shown per frame, on average. frame: milliseconds per frame, split
into work (events, the generation step and handing the frame to GL), swap
(the buffer swap, which waits for the GL driver to finish the frame) and
sleep (the rest of the 30 ms floor). cpu: CPU seconds per wall second of the
program, all its threads; X-cpu: the same for the X server. peak-kB: VmHWM.
thr: the program's threads.
EOF
# The world is seeded from the clock, and now and then a seed dies out.
awk '$3 == "running" && $4 < 1000 { dead = 1 }
    END { if (dead) { print "\nNote: a run showed under 1000 live cells (its world died out or had not grown): run again." } }' \
    "$out/all" "$out/pinned"
if [ "$profile" = yes ]; then
    samples() {
        perf report -i "$out/pinned.perf" --stdio --no-children --percentage absolute "$@" \
            2>/dev/null | grep -v '^#' | grep -v '^$' | head -n 12
    }
    echo
    echo "Pinned to two cores, evolving: share of all samples, by thread"
    samples --sort comm
    echo
    echo "by shared object ([JIT] is the GL driver's generated code)"
    samples --sort dso
    echo
    echo "the program's own functions"
    samples --dsos cubarium -F overhead,sym
fi
