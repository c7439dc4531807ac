#!/usr/bin/env bash
# Makes the Wine prefix PREFIX afresh, for one run of the Windows tests: what
# an earlier run installed or left there is gone.
#   fresh_prefix.sh WINE_SH PREFIX
set -euo pipefail
wine_sh=$1
prefix=$2

if [ -d "$prefix" ]; then
    WINEPREFIX=$prefix wineserver --kill 2>/dev/null || true
    rm -rf "$prefix"
fi
CUBARIUM_WINE_PREFIX=$prefix bash "$wine_sh" cmd /c exit 0
echo "a fresh Wine prefix in $prefix"
