#!/usr/bin/env bash
# Measures the real program on a virtual X server: frames per second (the
# program caps them at 1000/30 = 33.3), CPU seconds per wall second (its own,
# all threads, and the X server's) and peak memory, first while the world
# evolves and then paused (Space), once on all cores and once pinned to two
# (taskset -c 0,1, the virtual X server with it).
# The program is not changed: a preloaded shim stamps every buffer swap and
# counts the primitives of each frame, which gives the live cells shown.
# Mesa's own counters (its heads-up display, hidden, writing its figures to
# files once a second) count the frames and the primitives as well, below
# either program.
#   measure-frames.sh [--profile] [--wine] [--arm]
# --profile also samples the pinned run while it evolves (perf, cpu-clock)
# and prints where the time goes: by thread, by shared object, and among the
# program's own functions.
# --wine also runs the Windows program (cubarium.exe and SDL.dll, which
# scripts/build-windows.sh builds) under Wine after each run of the native
# one, on the same cores and in the same way, so that the two compare in one
# run. The shim wraps Linux calls that the Windows program does not make:
# its frames, primitives and live cells are Mesa's counts.
# --arm also runs the ARM programs (build-arm64/cubarium, build-armhf/cubarium,
# which scripts/build-arm.sh builds) under qemu (tests/arm/qemu.sh) in the
# same way, their figures Mesa's as the Windows program's are.
# Environment: BUILD_DIR (default build), GROW_SECONDS (default 20: about 95
# generations, the population grown), PHASE_SECONDS (default 10), PINNED_CPUS
# (default 0,1: pick two idle ones if something else keeps those busy);
# with --wine, WINDOWS_DIR (default build-windows) and WINE_PREFIX (default
# BUILD_DIR/wine-prefix-frames, made on first use and kept).
set -euo pipefail
self="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
cd "$(dirname "$0")/.."
# shellcheck source=SCRIPTDIR/../scripts/lib/common.sh
. scripts/lib/common.sh

build_dir=$(realpath -m "${BUILD_DIR:-build}")
export BUILD_DIR=$build_dir
grow_seconds=${GROW_SECONDS:-20}
phase_seconds=${PHASE_SECONDS:-10}
pinned_cpus=${PINNED_CPUS:-0,1}
windows_dir=$(realpath -m "${WINDOWS_DIR:-build-windows}")
wine_prefix=$(realpath -m "${WINE_PREFIX:-$build_dir/wine-prefix-frames}")
wine_runner=$lib_root/scripts/wine.sh
arm_root=$(realpath -m "${CUBARIUM_ARM_ROOT:-build-arm/root}")
arm_runner=$lib_root/tests/arm/qemu.sh
export WINDOWS_DIR=$windows_dir WINE_PREFIX=$wine_prefix

now() { date +%s.%N; }

# utime + stime of every thread of the process, in seconds; 0 once it is gone.
cpu_seconds() {
    local ticks
    ticks=$(sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | awk '{ print $12 + $13 }')
    awk -v t="${ticks:-0}" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.3f", t / hz }'
}

# The same, added up over several processes.
cpu_seconds_of() {
    local pid total=0
    for pid; do
        total=$(awk -v a="$total" -v b="$(cpu_seconds "$pid")" 'BEGIN { printf "%.3f", a + b }')
    done
    echo "$total"
}

status_field() { awk -v f="$2:" '$1 == f { print $2 }' "/proc/$1/status"; }

# The processes of the Wine prefix but the program: wineserver and the
# services it starts.
wine_helpers() {
    local dir
    for dir in /proc/[0-9]*; do
        [ "${dir#/proc/}" != "$1" ] || continue
        if { tr '\0' '\n' <"$dir/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$wine_prefix"; then
            echo "${dir#/proc/}"
        fi
    done
}

end_wine() {
    WINEPREFIX=$wine_prefix wineserver -k >/dev/null 2>&1 || true
    WINEPREFIX=$wine_prefix wineserver -w >/dev/null 2>&1 || true
}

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

# The samples Mesa's counters have written so far, one a second.
mesa_samples() { wc -l <"$1/fps"; }

# Over Mesa's samples after number FROM up to number TO (each the frames a
# second, and the primitives a frame, of the second before it): the mean
# frames a second, the mean primitives a frame, and how far the largest of
# those lies above the smallest, leaving out the first sample, which may
# reach back before the span.
mesa_between() {
    paste "$1/fps" "$1/primitives_generated" | awk -v a="$2" -v b="$3" 'NR > a && NR <= b {
            n++; fps += $1; prims += $2
            if (NR > a + 1) {
                if (!seen || $2 < low) { low = $2 }
                if (!seen || $2 > high) { high = $2 }
                seen = 1
            }
        }
        END {
            if (n == 0) { n = 1 }
            printf "%.2f %.0f %d", fps / n, prims / n, high - low
        }'
}

# label program phase "frames-figures" "mesa-figures" wall-from wall-to
# cpu-from cpu-to x-cpu-from x-cpu-to wine-cpu-from wine-cpu-to peak-kB
# threads. The frames' figures are "-" for the Windows program, whose frames
# only Mesa counts, and so are the Wine figures for the native one.
phase_line() {
    awk -v label="$1" -v program="$2" -v phase="$3" -v counts="$4" -v mesa="$5" \
        -v w0="$6" -v w1="$7" -v c0="$8" -v c1="$9" -v x0="${10}" -v x1="${11}" \
        -v v0="${12}" -v v1="${13}" -v peak="${14}" -v threads="${15}" 'BEGIN {
            split(mesa, m, " ")
            wall = w1 - w0
            if (counts == "-") {
                fps = m[1]
                frame = sprintf("%.1f", 1000 / fps)
                live = sprintf("%.0f", (m[2] - 24) / 6)
                work = swap = sleep = "-"
            } else {
                split(counts, c, " ")
                fps = c[1] / wall
                ms = wall / c[1] * 1000
                live = c[2]
                frame = sprintf("%.1f", ms)
                swap = sprintf("%.1f", c[4] * 1000)
                sleep = sprintf("%.1f", c[5] * 1000)
                work = sprintf("%.1f", ms - c[4] * 1000 - c[5] * 1000)
            }
            wine = v1 == "-" ? "-" : sprintf("%.3f", (v1 - v0) / wall)
            printf "%-14s %-8s %5s %6.2f %6s %6s %6s %6s %7.3f %7.3f %8d %4d %6.2f %7s %s\n",
                label, phase, live, fps, frame, work, swap, sleep, (c1 - c0) / wall,
                (x1 - x0) / wall, peak, threads, m[1], wine, program
        }'
}

# Starts the program of the kind given, Mesa's counters writing into HUD.
start_measured() {
    local kind=$1 hud=$2 log=$3
    local mesa=("GALLIUM_HUD=fps,primitives-generated" GALLIUM_HUD_VISIBLE=false
        GALLIUM_HUD_PERIOD=1 GALLIUM_HUD_DUMP_DIR="$hud")
    if [ "$kind" = wine ]; then
        at_exit end_wine
        # Windows' SDL has no driver of that name.
        start_program env -u SDL_VIDEODRIVER "${mesa[@]}" CUBARIUM_WINE_PREFIX="$wine_prefix" \
            "$wine_runner" "$windows_dir/cubarium.exe"
    elif [ "$kind" != native ]; then
        start_program env "${mesa[@]}" CUBARIUM_ARM_ROOT="$arm_root" "$arm_runner" \
            "build-$kind/cubarium"
    else
        start_program env "${mesa[@]}" CUBARIUM_FRAME_LOG="$log" \
            LD_PRELOAD="$build_dir/bench/libcubarium_frame_counter.so" "$build_dir/cubarium"
    fi
}

# One run, on the virtual X server this script was started on.
measure_inner() {
    local label=$1 report=$2 profile=$3 kind=$4
    local log hud pid window xpid=$XVFB_PID helpers=()
    log=$(mktemp)
    hud=$(mktemp -d)
    at_exit rm -rf "$log" "$hud"
    start_measured "$kind" "$hud" "$log"
    pid=$program_pid
    window=$(wait_for_window)
    xdotool windowfocus --sync "$window"
    sleep "$grow_seconds"
    [ "$kind" != wine ] || mapfile -t helpers < <(wine_helpers "$pid")

    local t0 c0 x0 v0=- m0 t1 c1 x1 v1=- m1 hwm1 t2 c2 x2 v2=- m2 hwm2 threads
    t0=$(now)
    c0=$(cpu_seconds "$pid")
    x0=$(cpu_seconds "$xpid")
    [ "$kind" != wine ] || v0=$(cpu_seconds_of "${helpers[@]}")
    m0=$(mesa_samples "$hud")
    if [ "$profile" = yes ]; then
        perf record -q -e cpu-clock -p "$pid" -o "$report.perf" -- sleep "$phase_seconds" \
            >/dev/null 2>&1
    else
        sleep "$phase_seconds"
    fi
    t1=$(now)
    c1=$(cpu_seconds "$pid")
    x1=$(cpu_seconds "$xpid")
    [ "$kind" != wine ] || v1=$(cpu_seconds_of "${helpers[@]}")
    m1=$(mesa_samples "$hud")
    hwm1=$(status_field "$pid" VmHWM)
    threads=$(status_field "$pid" Threads)

    xdotool key space
    # Leave the program a moment to take the key before the paused span starts.
    sleep 0.5
    local p0 pc0 px0 pv0=- pm0
    p0=$(now)
    pc0=$(cpu_seconds "$pid")
    px0=$(cpu_seconds "$xpid")
    [ "$kind" != wine ] || pv0=$(cpu_seconds_of "${helpers[@]}")
    pm0=$(mesa_samples "$hud")
    sleep "$phase_seconds"
    t2=$(now)
    c2=$(cpu_seconds "$pid")
    x2=$(cpu_seconds "$xpid")
    [ "$kind" != wine ] || v2=$(cpu_seconds_of "${helpers[@]}")
    m2=$(mesa_samples "$hud")
    hwm2=$(status_field "$pid" VmHWM)

    # Escape ends the program; the native one writes the frame log on its way
    # out.
    xdotool key Escape
    timeout 10 tail --pid="$pid" -f /dev/null || fail "the program did not take the keys sent to it"
    wait_program || true

    local running_counts=- paused_counts=- running_mesa paused_mesa
    running_mesa=$(mesa_between "$hud" "$m0" "$m1")
    paused_mesa=$(mesa_between "$hud" "$pm0" "$m2")
    [ "$(echo "$paused_mesa" | cut -d' ' -f3)" = 0 ] ||
        fail "the world kept changing after Space ($kind): the pause was not taken"
    if [ "$kind" = native ]; then
        [ -s "$log" ] || fail "the frame counter wrote no frames"
        running_counts=$(frames_between "$log" "$t0" "$t1")
        paused_counts=$(frames_between "$log" "$p0" "$t2")
        [ "$(echo "$paused_counts" | cut -d' ' -f3)" = 0 ] ||
            fail "the world kept changing after Space: the pause was not taken"
    fi
    {
        phase_line "$label" "$kind" running "$running_counts" "$running_mesa" "$t0" "$t1" \
            "$c0" "$c1" "$x0" "$x1" "$v0" "$v1" "$hwm1" "$threads"
        phase_line "$label" "$kind" paused "$paused_counts" "$paused_mesa" "$p0" "$t2" \
            "$pc0" "$c2" "$px0" "$x2" "$pv0" "$v2" "$hwm2" "$threads"
    } >"$report"
}

if [ "${1:-}" = --inner ]; then
    shift
    measure_inner "$@"
    exit 0
fi

profile=no
wine=no
arm=no
for option; do
    case $option in
    --profile)
        profile=yes
        command -v perf >/dev/null || fail "--profile needs perf (Debian: linux-perf)"
        ;;
    --wine) wine=yes ;;
    --arm) arm=yes ;;
    *) fail "unknown option '$option': --profile, --wine, --arm" ;;
    esac
done
for need in "$build_dir/cubarium" "$build_dir/bench/libcubarium_frame_counter.so"; do
    [ -e "$need" ] || fail "$need is missing: build first (cmake --preset dev && cmake --build --preset dev)"
done
if [ "$wine" = yes ]; then
    for need in "$windows_dir/cubarium.exe" "$windows_dir/SDL.dll"; do
        [ -e "$need" ] || fail "$need is missing: build the Windows program (scripts/build-windows.sh)"
    done
    command -v wineserver >/dev/null || fail "--wine needs Wine (scripts/install-deps.sh test)"
    # Made before the runs, whose wait for the window it would outlast.
    CUBARIUM_WINE_PREFIX="$wine_prefix" "$wine_runner" --make
fi
if [ "$arm" = yes ]; then
    for need in build-arm64/cubarium build-armhf/cubarium "$arm_root/usr/bin/qemu-arm-static"; do
        [ -e "$need" ] || fail "$need is missing: build the ARM programs (scripts/build-arm.sh)"
    done
fi

out=$(mktemp -d)
at_exit rm -rf "$out"
echo "Measuring: ${grow_seconds} s to grow, then ${phase_seconds} s running and ${phase_seconds} s paused, per run" >&2
kinds=(native)
[ "$wine" = no ] || kinds+=(wine)
[ "$arm" = no ] || kinds+=(arm64 armhf)
reports=()
for kind in "${kinds[@]}"; do
    scripts/with-xvfb.sh "$self" --inner "all ($(nproc))" "$out/all-$kind" no "$kind"
    reports+=("$out/all-$kind")
done
for kind in "${kinds[@]}"; do
    run_profile=$profile
    [ "$kind" = native ] || run_profile=no
    taskset -c "$pinned_cpus" scripts/with-xvfb.sh "$self" --inner "pinned ($pinned_cpus)" \
        "$out/pinned-$kind" "$run_profile" "$kind"
    reports+=("$out/pinned-$kind")
done

# The native program's columns come first, as bench/measure-web.sh reads
# them.
printf "%-14s %-8s %5s %6s %6s %6s %6s %6s %7s %7s %8s %4s %6s %7s %s\n" cores phase live fps \
    frame work swap sleep cpu X-cpu peak-kB thr mesa W-cpu program
cat "${reports[@]}"
cat <<'EOF'

live: cells shown per frame, on average. fps: frames presented a second, as
the shim counts them; mesa: as Mesa counts them. The Windows and ARM programs' fps,
frame and live are Mesa's alone, its live cells from the primitives of a
frame (24 lines for the outline, 6 quads a cell). frame: milliseconds
per frame, split into work (events, the generation step and handing the
frame to GL), swap (the buffer swap, which waits for the GL driver to finish
the frame) and sleep (the rest of the 30 ms floor). cpu: CPU seconds per
wall second of the program, all its threads; X-cpu: the same for the X
server; W-cpu: for wineserver and Wine's services. peak-kB: VmHWM. thr: the
program's threads.
EOF
# The world is seeded from the clock, and now and then a seed dies out.
awk '$3 == "running" && $4 < 1000 { dead = 1 }
    END { if (dead) { print "\nNote: a run showed under 1000 live cells (its world died out or had not grown): run again." } }' \
    "${reports[@]}"
if [ "$profile" = yes ]; then
    samples() {
        perf report -i "$out/pinned-native.perf" --stdio --no-children --percentage absolute "$@" \
            2>/dev/null | grep -v '^#' | grep -v '^$' | sed -n 1,12p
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
