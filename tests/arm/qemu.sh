#!/usr/bin/env bash
# Runs an ARM Linux program (arm64 or armhf, told apart by its ELF header)
# under qemu's user-mode emulator from the chroot CUBARIUM_ARM_ROOT that
# scripts/build-arm.sh makes, which also gives the program its libraries:
# the emulator opens every absolute path in the chroot first. No binfmt
# registration is needed or made. The emulator takes this process's place,
# so its exit status and signals are the program's.
#   CUBARIUM_ARM_ROOT=DIR qemu.sh PROGRAM [ARGS...]
set -euo pipefail

if [ $# -lt 1 ]; then
    echo "usage: CUBARIUM_ARM_ROOT=DIR $0 PROGRAM [ARGS...]" >&2
    exit 2
fi
root=${CUBARIUM_ARM_ROOT:?must name the chroot that holds the ARM libraries and qemu}
# e_machine, two bytes at offset 18 of the ELF header (little-endian here).
machine=$(od -An -tu2 -j18 -N2 -- "$1" | tr -d ' ')
case $machine in
183) emulator=qemu-aarch64-static ;;
40) emulator=qemu-arm-static ;;
*)
    echo "${0##*/}: $1 is no arm64 or armhf program (ELF machine '$machine')" >&2
    exit 126
    ;;
esac
if [ ! -x "$root/usr/bin/$emulator" ]; then
    echo "${0##*/}: $root/usr/bin/$emulator is missing: scripts/build-arm.sh makes the chroot" >&2
    exit 127
fi
exec "$root/usr/bin/$emulator" -L "$root" "$@"
