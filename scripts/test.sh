#!/usr/bin/env bash
# Installs what is missing, builds Cubarium with its tests and benchmarks, and
# runs every test: the unit tests once more under AddressSanitizer and
# UndefinedBehaviorSanitizer, the Windows program's tests under Wine, the ARM
# programs' unit tests under qemu, then
# the whole suite, the real-window tests on a virtual X server among them, on
# both SDL 1.2 implementations, and the page in Chromium and Firefox. A step
# that fails does not stop the others that can still run; the script ends
# with what failed, and what the tests left out on this machine, and fails if
# anything did.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=SCRIPTDIR/lib/common.sh
. scripts/lib/common.sh
# shellcheck source=SCRIPTDIR/lib/steps.sh
. scripts/lib/steps.sh

jobs=$(nproc)

# npm ci failing (no network, say) leaves the browser tests without their
# packages: they fail with the line said here, the rest of the suite runs.
web_packages() {
    npm ci --prefix tests/web --no-audit --no-fund --loglevel=error && return 0
    export CUBARIUM_WEB_SETUP_FAILED="npm ci failed, so the browser tests cannot run; retry with: npm ci --prefix tests/web"
    echo "test.sh: $CUBARIUM_WEB_SETUP_FAILED" >&2
    return 1
}

# The names of the tests that failed in the last ctest run in a build folder.
failed_tests() {
    local list=$1/Testing/Temporary/LastTestsFailed.log
    [ -f "$list" ] && cut -d: -f2- "$list" | tr '\n' ' '
}

summary() {
    local status=0 build ctest_failures
    report_steps || status=$?
    for build in build-sanitize build-windows build-arm64 build-armhf build; do
        ctest_failures=$(failed_tests "$build" || true)
        if step_failed "$build: tests" && [ -n "$ctest_failures" ]; then
            echo "test.sh: the tests that failed in $build/: $ctest_failures" >&2
        fi
    done
    return "$status"
}

begin_steps
step "install-deps.sh test" install_deps test

step "build-sanitize: configure" quietly cmake --preset sanitize
step "build-sanitize: build" --after "build-sanitize: configure" cmake --build --preset sanitize
step "build-sanitize: tests" --after "build-sanitize: build" ctest --preset sanitize -j "$jobs"

# The desktop tests also run the program on classic SDL 1.2, unpacked from
# Debian's package; where that fails, those tests fail and say why.
step "classic SDL 1.2 for the .classic desktop tests" scripts/fetch-classic-sdl.sh build/classic-sdl
# The browser tests open the site that scripts/build-web.sh builds into
# build-web/site, through puppeteer-core as pinned by tests/web's lock file.
step "build-web.sh" scripts/build-web.sh
# The Windows program, its zip and its installer, cross-built, then tested
# under Wine.
step "build-windows.sh" scripts/build-windows.sh
step "build-windows: tests" --after "build-windows.sh" ctest --preset windows -j "$jobs"
# The ARM programs and their packages, cross-built in a chroot of their own
# (build-arm/), and their unit tests under qemu; the desktop cases on them and
# their packages' checks run with the whole suite (label arm).
step "build-arm.sh" scripts/build-arm.sh
step "build-arm64: tests" --after "build-arm.sh" ctest --preset arm64 -j "$jobs"
step "build-armhf: tests" --after "build-arm.sh" ctest --preset armhf -j "$jobs"
step "npm ci --prefix tests/web" web_packages
step "lint.sh" scripts/lint.sh
step "build: configure" quietly cmake --preset dev
step "build: build" --after "build: configure" cmake --build --preset dev
step "build: tests" --after "build: build" ctest --preset dev -j "$jobs"

summary
