#!/usr/bin/env bash
# Builds one package with the given CPack generator into a fresh directory
# for the checks that follow.
#   build_package.sh GENERATOR BUILD_DIR OUT_DIR
set -euo pipefail
# shellcheck source=SCRIPTDIR/../lib.sh
. "$(dirname "$0")/../lib.sh"
generator=$1
build=$2
out=$3

case $generator in
DEB) need dpkg-shlibdeps ;;
RPM) need rpmbuild ;;
esac

rm -rf "$out"
cpack --config "$build/CPackConfig.cmake" -G "$generator" -B "$out" >"$out.log" 2>&1 || {
    cat "$out.log" >&2
    exit 1
}
