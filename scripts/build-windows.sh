#!/usr/bin/env bash
# Builds Cubarium for 64-bit Windows with the windows preset, cross-compiled
# with MinGW-w64: build-windows/cubarium.exe with SDL.dll beside it, and the
# two packages a Windows user gets, build-windows/cubarium-VERSION-win64.zip
# and the installer build-windows/cubarium-VERSION-win64-setup.exe. Installs
# what is missing; SDL 1.2 for Windows is built from Debian's source package
# into build-windows-sdl/ before the configure, the first time and whenever
# its recipe has changed (scripts/build-windows-sdl.sh). The
# files are dated by the sources (SOURCE_DATE_EPOCH when set, otherwise
# source-date-epoch or the last commit), so that the same sources give the
# same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=SCRIPTDIR/lib/common.sh
. scripts/lib/common.sh

install_deps windows
# The linker writes it into the executable's header in place of the time of
# the build.
SOURCE_DATE_EPOCH=$(source_date_epoch .)
if [ -n "$SOURCE_DATE_EPOCH" ]; then
    export SOURCE_DATE_EPOCH
else
    unset SOURCE_DATE_EPOCH
fi
bash scripts/build-windows-sdl.sh build-windows-sdl
quietly cmake --preset windows
cmake --build --preset windows -j "$(nproc)"
quietly cmake --build --preset windows --target cubarium_windows_packages
echo "build-windows.sh: the program and its packages are in build-windows/:"
(cd build-windows && ls cubarium.exe SDL.dll cubarium-*-win64.zip cubarium-*-win64-setup.exe)
