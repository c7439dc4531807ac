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

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCUBARIUM_SANITIZE=ON \
    -DCUBARIUM_WERROR=ON -DCUBARIUM_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-sanitize -j "$jobs"
ctest --test-dir build-sanitize -L unit --output-on-failure -j "$jobs"

# The desktop tests also run the program on classic SDL 1.2, unpacked from
# Debian's package; where that fails, those tests fail and say why.
scripts/fetch-classic-sdl.sh build/classic-sdl ||
    echo "test.sh: classic SDL 1.2 is missing: its desktop tests will fail" >&2
# The browser tests open the site that scripts/build-web.sh builds into
# build-web/site, through puppeteer-core as pinned by tests/web's lock file.
scripts/build-web.sh
npm ci --prefix tests/web --no-audit --no-fund --loglevel=error
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCUBARIUM_WERROR=ON -DCUBARIUM_SANITIZE=OFF \
    -DCUBARIUM_BUILD_TESTS=ON -DCUBARIUM_BUILD_BENCHMARKS=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
