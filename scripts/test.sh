#!/usr/bin/env bash
# Installs what is missing, builds Cubarium with its tests and benchmarks, and
# runs every test: the unit tests once more under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the whole suite, the real-window tests on a
# virtual X server among them, on both SDL 1.2 implementations, and the page
# in Chromium and Firefox.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test
jobs=$(nproc)

cmake --preset sanitize
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"

# The desktop tests also run the program on classic SDL 1.2, unpacked from
# Debian's package; where that fails, those tests fail and say why.
scripts/fetch-classic-sdl.sh build/classic-sdl ||
    echo "test.sh: classic SDL 1.2 is missing: its desktop tests will fail" >&2
# The browser tests open the site that scripts/build-web.sh builds into
# build-web/site, through puppeteer-core as pinned by tests/web's lock file.
scripts/build-web.sh
npm ci --prefix tests/web --no-audit --no-fund --loglevel=error
cmake --preset dev
cmake --build --preset dev -j "$jobs"
ctest --preset dev -j "$jobs"
