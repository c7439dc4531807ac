#!/usr/bin/env bash
# Runs a command in one of scripts/build-arm.sh's Debian chroots, in a mount
# namespace of its own, so that nothing it mounts outlives it or shows
# outside: /proc, /dev, a /tmp of its own, the X servers' sockets, apt's
# download cache (ARCHIVES, when given) and each FOLDER at its own path, the
# tree this script is in among them. The command is the first process of a process namespace
# of its own, so that none of its processes outlives it either. As root it needs mount namespaces (unshare -m); as
# another user, user namespaces too (unshare -U -r -m), and then the chroot
# is only read, as a build does: installing into it takes root, and only
# folders under /tmp can be brought in, whose mount points are made in the
# chroot's own /tmp.
#   arm-chroot.sh [--as UID:GID] [--archives ARCHIVES] [--bind FOLDER]... ROOT COMMAND...
set -euo pipefail
# shellcheck source=SCRIPTDIR/lib/common.sh
. "$(dirname "$0")/lib/common.sh"

usage() {
    echo "usage: $0 [--as UID:GID] [--archives DIR] [--bind FOLDER]... ROOT COMMAND..." >&2
    exit 2
}

user="" archives="" binds=("$lib_root")
while [ $# -gt 0 ]; do
    case $1 in
    --as) user=$2 ;;
    --archives) archives=$2 ;;
    --bind) binds+=("$(realpath -- "$2")") ;;
    --inside) break ;;
    *) break ;;
    esac
    shift 2
done

# The second stage, in the new namespace: the mounts, then the command.
if [ "${1:-}" = --inside ]; then
    shift
    root=$1
    shift
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
    if [ -d /tmp/.X11-unix ]; then
        mkdir -p "$root/tmp/.X11-unix"
        mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
    fi
    mount --bind /etc/resolv.conf "$root/etc/resolv.conf"
    if [ -n "$archives" ]; then
        mount --bind "$archives" "$root/var/cache/apt/archives"
    fi
    for folder in "${binds[@]}"; do
        mkdir -p "$root$folder" 2>/dev/null ||
            fail "cannot make $folder in the chroot $root: as another user than root, only" \
                "folders under /tmp can be brought in"
        mount --bind "$folder" "$root$folder"
    done
    chroot_options=()
    [ -z "$user" ] || chroot_options=(--userspec="$user")
    exec chroot "${chroot_options[@]}" "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
        HOME=/root LC_ALL=C.UTF-8 TERM="${TERM:-dumb}" DISPLAY="${DISPLAY:-}" \
        SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-}" "$@"
fi

[ $# -ge 2 ] || usage
root=$(realpath -- "$1")
shift
[ -x "$root/bin/sh" ] || fail "$root is no chroot (no bin/sh): scripts/build-arm.sh makes it"
namespaces=(--mount --propagation private --pid --fork --kill-child)
if [ "$(id -u)" -ne 0 ]; then
    [ -z "$user" ] || fail "--as takes root"
    namespaces=(--user --map-root-user "${namespaces[@]}")
fi
options=()
[ -z "$user" ] || options+=(--as "$user")
[ -z "$archives" ] || options+=(--archives "$archives")
for folder in "${binds[@]:1}"; do
    options+=(--bind "$folder")
done
if ! unshare "${namespaces[@]}" true 2>/dev/null; then
    if [ "$(id -u)" -eq 0 ]; then
        fail "this machine refuses a private mount namespace (unshare --mount), which the ARM" \
            "chroot is entered in; run it where root may make one (a container may forbid it)"
    fi
    fail "this machine refuses $(id -un) a user and mount namespace (unshare --user --mount)," \
        "in which the ARM chroot is entered without root; run it as root"
fi
exec unshare "${namespaces[@]}" "$0" "${options[@]}" --inside "$root" "$@"
