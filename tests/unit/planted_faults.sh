#!/usr/bin/env bash
# Plants one-line faults in the program's sources, one at a time, in a copy of
# the tree, and runs the unit tests on each: every fault must fail them. Then
# it makes changes that no user, caller or GL state can tell apart from the
# code as it is, and every one of those must pass them. Prints a line for
# each and ends non-zero if a fault was missed, a harmless change was
# failed, or an entry no longer applies to the sources.
#   planted_faults.sh [ROOT]    the tree to check (default: this script's)
# The copy and its build are kept in ROOT/build-faults/, so that a second run
# builds only what changed.
set -euo pipefail
root=$(CDPATH='' cd -- "${1:-$(dirname -- "$0")/../..}" && pwd)
# shellcheck source=SCRIPTDIR/../../scripts/lib/common.sh
. "$(dirname -- "$0")/../../scripts/lib/common.sh"

# Lines swapped with the line after them, in sed.
swap_with_next='{N;s/\(.*\)\n\(.*\)/\2\n\1/}'

# Each fault: the file, the sed script that plants it, what it breaks.
faults=(
    src/gamelife.cpp 's/borningMin(4)/borningMin(3)/' 'a dead cell with 3 live neighbours is born'
    src/gamelife.cpp 's/survivingMax(4)/survivingMax(5)/' 'a live cell with 4 live neighbours survives'
    src/gamelife.cpp 's/paceStep = 100/paceStep = 50/' 'Up and Down change the pace by 50 ms'
    src/gamelife.cpp 's/slowestPace = 1000/slowestPace = 900/' 'Down pauses at 900 ms'
    src/gamelife.cpp 's/randFactor(70)/randFactor(60)/' 'one cell in 60 seeded live'
    src/gamelife.cpp 's/outlineGrey{45, 45, 45}/outlineGrey{45, 45, 46}/' 'the outline is bluish'
    src/gamelife.cpp '/y = +1/s/{-1, 1, 1}}/{-1, 1, 0.5}}/' 'a corner of the outline moved'
    src/gamelife.cpp '/-Y, red/s/{255, 0, 0}/{255, 0, 1}/' 'the red face is not red'
    src/gamelife.cpp '/+Y, green/s/{2, 3, 7, 6}/{2, 3, 6, 7}/' 'the green face is a twisted quad'
    src/gamelife.cpp '/-Y, red/'"$swap_with_next" 'the red and green faces blend in swapped order'
    src/gamelife.cpp 's/high\[axis\] = base\[axis\] - pM/high[axis] = base[axis] + pM/' 'cubes too large'
    src/gamelife.cpp 's/corner == lowCorner || corner == highCorner/corner == lowCorner/' 'one white corner lost'
    src/gamelife.cpp 's/alphaVal = 100/alphaVal = 101/' 'cubes more opaque'
    src/TrackBallCamera.cpp 's/wheelUp \&\& event.type == SDL_MOUSEBUTTONDOWN/wheelUp/' 'a wheel release zooms in too'
    src/TrackBallCamera.cpp 's/minDistance = 0.1/minDistance = 0.5/' 'the zoom stops at 0.5'
    src/TrackBallCamera.cpp '/_angleY = 0;/d' 'Home keeps the elevation'
    src/TrackBallCamera.cpp 's/SDLK_HOME/SDLK_END/' 'End levels the view instead of Home'
    src/TrackBallCamera.cpp 's/maxElevation = 90.0/maxElevation = 89.0/' 'the elevation stops at 89 degrees'
    src/TrackBallCamera.cpp 's/_motionSensivity(0.5)/_motionSensivity(0.6)/' 'a drag turns too far'
    src/TrackBallCamera.cpp 's/_hold = true;/_hold = false;/' 'a press starts no drag'
    src/TrackBallCamera.cpp 's/0, 0, 0, 0, 0, 0, 1)/0, 0, 0, 0, 0, 1, 0)/' 'the camera is not upright'
    src/main.cpp 's/frameFloor = 30/frameFloor = 25/' 'frames 25 ms apart'
    src/main.cpp 's/spinPerMs = 0.02/spinPerMs = 0.025/' 'the scene spins too fast'
    src/main.cpp 's/if (!camera->isHold())/if (true)/' 'the scene spins during a drag'
    src/main.cpp 's/glRotated(angleZ, 0, 0, 1)/glRotated(angleZ, 0, 1, 0)/' 'the scene spins about Y'
    src/main.cpp 's/case SDLK_UP:/case SDLK_PAGEUP:/' 'Page Up quickens the pace instead of Up'
    src/main.cpp 's/case SDLK_ESCAPE:/case SDLK_q:/' 'Q quits instead of Escape'
    src/main.cpp 's/if (!domain->getStatus())/if (true)/' 'the pause is ignored'
    src/main.cpp 's/ellapsed_time2 >= domain->getLifeTime()/ellapsed_time2 > domain->getLifeTime()/' 'generations 1 ms late'
    src/main.cpp 's/last_time2 = current_time;/last_time2 += domain->getLifeTime();/' 'lateness made up in bursts'
    src/main.cpp 's/GL_ONE_MINUS_SRC_ALPHA/GL_ONE/' 'the cubes blend additively'
    src/main.cpp '/glEnable(GL_DEPTH_TEST);/d' 'no depth test'
    src/main.cpp 's/fieldOfView = 35.0/fieldOfView = 45.0/' 'a wider field of view'
    src/main.cpp 's/farPlane = 1000.0/farPlane = 100.0/' 'the far plane nearer'
    src/main.cpp 's/static_cast<double>(screenWidth) \/ screenHeight/static_cast<double>(screenHeight) \/ screenWidth/' 'the aspect ratio inverted'
    src/main.cpp 's/glMatrixMode(GL_PROJECTION);/glMatrixMode(GL_MODELVIEW);/' 'the perspective lost to the model-view matrix'
    src/main.cpp 's/glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT)/glClear(GL_COLOR_BUFFER_BIT)/' 'the depth buffer never cleared'
    src/main.cpp '/glMatrixMode(GL_MODELVIEW);/{n;d}' 'the view piles up frame after frame'
    src/main.cpp 's/^\(\s*\)int screenWidth = 1024;/\1int screenWidth = 1000;/' 'a window 1000 pixels wide'
    src/main.cpp 's/SDL_WM_SetCaption([A-Za-z_:]*, /SDL_WM_SetCaption("Cubarium", /' 'another caption'
    src/main.cpp '/SDL_WM_SetCaption(/{h;d};/^    setUpGl();/{x;G}' 'the caption set after the window opens'
    src/main.cpp '/std::atexit(stop);/d;s/^\(\s*\)domain = new GameOfLife;/&\n\1std::atexit(stop);/' 'the exit handler registered after the objects exist'
    src/main.cpp '/delete camera;/'"$swap_with_next" 'the domain deleted before the camera'
    src/main.cpp '/delete domain;/d' 'the domain never deleted'
    src/main.cpp '/^    xDraw();$/d' 'no first frame before the loop'
)

# Each harmless change: the file, the sed script that makes it, what it is.
harmless=(
    src/main.cpp '/glEnable(GL_DEPTH_TEST);/'"$swap_with_next" 'blending enabled before the depth test'
    src/main.cpp '/glEnable(GL_BLEND);/'"$swap_with_next" 'the blend function set before blending is enabled'
    src/main.cpp '/camera = new TrackBallCamera;/'"$swap_with_next" 'the domain made before the camera'
    src/main.cpp '/glClear(GL_COLOR/'"$swap_with_next" 'the model-view matrix made current before the clear'
    src/main.cpp '/glFlush();/d' 'no glFlush before the swap'
    src/gamelife.cpp '/y = +1/'"$swap_with_next" "the outline's loops drawn in another order"
    src/gamelife.cpp 's/if (!colourSet) {/if (true) {/' 'the outline grey set in every loop'
    src/gamelife.cpp 's/glColor3ub(outlineGrey.r, outlineGrey.g, outlineGrey.b)/glColor4ub(outlineGrey.r, outlineGrey.g, outlineGrey.b, 255)/' 'the outline grey set by glColor4ub'
    src/gamelife.cpp 's/if (!colourSet || isWhite != lastWhite) {/if (true) {/' 'a cube colour set at every vertex'
)

work=$root/build-faults
tree=$work/tree
build=$work/build
log=$work/last.log

# The tracked and untracked (not ignored) files of ROOT, copied into the copy
# where their contents differ, with a fresh time stamp, so that the build
# redoes what they feed; files that ROOT no longer has are removed from it.
sync_tree() {
    local file listed
    listed=$(mktemp)
    at_exit rm -f "$listed"
    git -C "$root" ls-files -z --cached --others --exclude-standard >"$listed"
    mkdir -p "$tree"
    while IFS= read -r -d '' file; do
        [ -f "$root/$file" ] || continue
        if ! cmp -s "$root/$file" "$tree/$file"; then
            mkdir -p "$(dirname -- "$tree/$file")"
            cp -- "$root/$file" "$tree/$file"
        fi
    done <"$listed"
    while IFS= read -r -d '' file; do
        grep -qzxF -- "${file#./}" "$listed" || rm -f -- "$tree/$file"
    done < <(cd "$tree" && find . -type f -print0)
}

# Builds the copy and runs its unit tests; the output goes to the log.
unit_tests_pass() {
    cmake --build "$build" >"$log" 2>&1 || return 2
    ctest --test-dir "$build" -L unit -j "$(nproc)" >>"$log" 2>&1
}

# Plants one change in the copy, runs the unit tests, and puts the file back.
# Prints "failed N of M", "passed", "does not build" or "does not apply".
try_change() {
    local file=$1 script=$2 status=0
    sed -e "$script" "$root/$file" >"$tree/$file"
    if cmp -s "$root/$file" "$tree/$file"; then
        echo "does not apply"
    else
        unit_tests_pass || status=$?
        case $status in
        0) echo "passed" ;;
        2) echo "does not build" ;;
        *) echo "failed $(sed -n 's/.* \([0-9]*\) tests failed out of \([0-9]*\)/\1 of \2/p' "$log")" ;;
        esac
    fi
    cp -- "$root/$file" "$tree/$file"
}

sync_tree
quietly cmake -S "$tree" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCUBARIUM_BUILD_TESTS=ON -DCUBARIUM_WERROR=OFF
unit_tests_pass || fail "the unit tests fail on the tree as it is: see $log"

wrong=0
echo "planted faults (the unit tests must fail):"
for ((n = 0; n < ${#faults[@]}; n += 3)); do
    outcome=$(try_change "${faults[n]}" "${faults[n + 1]}")
    verdict=caught
    if [ "${outcome%% *}" != failed ]; then
        verdict=MISSED
        wrong=$((wrong + 1))
    fi
    printf '  %-7s %-24s %s (%s)\n' "$verdict" "${faults[n]}" "${faults[n + 2]}" "$outcome"
done
echo "harmless changes (the unit tests must pass):"
for ((n = 0; n < ${#harmless[@]}; n += 3)); do
    outcome=$(try_change "${harmless[n]}" "${harmless[n + 1]}")
    verdict=passed
    if [ "$outcome" != passed ]; then
        verdict=FAILED
        wrong=$((wrong + 1))
    fi
    printf '  %-7s %-24s %s (%s)\n' "$verdict" "${harmless[n]}" "${harmless[n + 2]}" "$outcome"
done
# The copy as the tree is, so that the next run starts from a build of it.
quietly cmake --build "$build"
[ "$wrong" -eq 0 ] || fail "$wrong of the entries above went the wrong way (the last build: $log)"
echo "planted_faults.sh: every fault caught, every harmless change passed"
