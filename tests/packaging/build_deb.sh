#!/usr/bin/env bash
# Builds the Debian package into a fresh directory for the checks that follow.
#   build_deb.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$1
out=$2

rm -rf "$out"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out.log" 2>&1 || {
    cat "$out.log" >&2
    exit 1
}
