#!/usr/bin/env bash
# An ARM package installed as a user of that architecture installs it: with
# apt, into a fresh Debian 12 that has the package's architecture (a throw-
# away overlay on scripts/build-arm.sh's base chroot, in a mount namespace of
# this check's own), its libraries from Debian's archive as the package's
# Depends resolve them, which is classic SDL 1.2. The program is then found on
# the PATH, opens its window on a virtual X server under qemu and ends with
# status 0 on Escape; and removing the package with its dependencies leaves
# the system as it was, file for file. Installing takes root.
#   deb_install.sh DEB CHROOTS
set -euo pipefail
# shellcheck source=SCRIPTDIR/../packaging/lib.sh
. "$(dirname "$0")/../packaging/lib.sh"

# Debian's PATH for a user's login shell.
user_path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games

# The paths in ROOT but those that apt, dpkg and the logs keep for
# themselves and those that hold nothing of a package's.
tree_listing() {
    (cd "$1" && find . -xdev \( -path ./proc -o -path ./dev -o -path ./tmp -o -path ./run \
        -o -path ./var/log -o -path ./var/cache -o -path ./var/lib/apt -o -path ./var/lib/dpkg \
        -o -path ./root \) -prune -o -print) | LC_ALL=C sort
}

inside() {
    local deb=$1 chroots=$2 work root architecture emulator
    architecture=$(dpkg-deb --field "$deb" Architecture)
    case $architecture in
    arm64) emulator=qemu-aarch64-static ;;
    armhf) emulator=qemu-arm-static ;;
    *) fail "$deb is for $architecture, not arm64 or armhf" ;;
    esac
    work=$(mktemp -d)
    root=$work/root
    mkdir -p "$work/upper" "$work/work" "$root"
    mount -t overlay overlay -o "lowerdir=$chroots/base,upperdir=$work/upper,workdir=$work/work" "$root"
    at_exit rm -rf "$work"
    at_exit umount "$root"
    cp "$chroots/root/usr/bin/$emulator" "$root/usr/local/bin/"
    # The chroot gets a /tmp of its own each time it is entered.
    cp "$deb" "$root/var/tmp/"

    in_root() {
        "$lib_root/scripts/arm-chroot.sh" --archives "$chroots/archives" "$root" "$@"
    }
    apt() {
        quietly in_root env DEBIAN_FRONTEND=noninteractive apt-get -q -o Dpkg::Use-Pty=0 "$@"
    }
    # The first entry makes the chroot's mount points, which stay.
    in_root true
    tree_listing "$root" >"$work/before"
    apt install -y --no-install-recommends "/var/tmp/$(basename "$deb")"

    local found status
    # shellcheck disable=SC2016 # dpkg-query's format
    status=$(in_root dpkg-query -W -f '${Status} ${Architecture}' "cubarium:$architecture")
    [ "$status" = "install ok installed $architecture" ] || fail "cubarium:$architecture: $status"
    # shellcheck disable=SC2016 # dpkg-query's format
    status=$(in_root dpkg-query -W -f '${Status}' "libsdl1.2debian:$architecture" 2>&1) || true
    [ "$status" = "install ok installed" ] ||
        fail "the package's Depends did not bring classic SDL 1.2 (libsdl1.2debian:$architecture): $status"
    found=$(in_root env PATH="$user_path" sh -c 'command -v cubarium') ||
        fail "cubarium is not on the PATH ($user_path) once installed"
    [ "$found" = /usr/games/cubarium ] || fail "cubarium on the PATH is $found"

    # The program as the PATH finds it, under the emulator, from the chroot.
    cat >"$work/run-installed" <<RUN
#!/bin/sh
exec "$lib_root/scripts/arm-chroot.sh" "$root" env PATH="$user_path" SDL_VIDEODRIVER=x11 \
    sh -c 'exec $emulator -L / "\$(command -v cubarium)"'
RUN
    chmod +x "$work/run-installed"
    bash "$lib_root/tests/packaging/linux/escape_ends_run.sh" "$work/run-installed"

    in_root dpkg-query -L "cubarium:$architecture" | sed 's|^|.|' | LC_ALL=C sort >"$work/owned"
    apt purge -y cubarium
    apt autoremove --purge -y
    in_root dpkg-query -W "cubarium:$architecture" >/dev/null 2>&1 &&
        fail "dpkg still knows cubarium:$architecture after its purge"
    tree_listing "$root" >"$work/after"
    local left
    left=$(LC_ALL=C comm -12 "$work/owned" "$work/after" | LC_ALL=C comm -23 - "$work/before")
    [ -z "$left" ] || fail "the package's own files outlived its purge:"$'\n'"$left"
    # What apt keeps of what it brought in, by design, is the libraries
    # that Debian marks protected (the C library of the architecture, with
    # what it needs): every path added is theirs, none is nobody's.
    LC_ALL=C comm -13 "$work/before" "$work/after" | sed 's|^\.||' >"$root/var/tmp/added"
    # dpkg knows the files of /usr/lib, /usr/bin and /usr/sbin by the paths
    # that Debian 12's merged /usr links to them, /lib, /bin and /sbin.
    local orphans
    # shellcheck disable=SC2016 # run by the chroot's shell
    orphans=$(in_root sh -c 'while IFS= read -r path; do
            dpkg-query -S "$path" >/dev/null 2>&1 ||
                dpkg-query -S "$(echo "$path" | sed -E "s#^/usr/(s?bin|lib[^/]*)/#/\1/#")" \
                    >/dev/null 2>&1 || echo "$path"
        done </var/tmp/added')
    [ -z "$orphans" ] || fail "the removal left paths that no package owns:"$'\n'"$orphans"
    # shellcheck disable=SC2016 # dpkg-query's format
    echo "apt kept, as it keeps the protected C library and what it needs:" \
        "$(in_root dpkg-query -W -f '${Package}:${Architecture} ' "*:$architecture")"
    echo "cubarium:$architecture installed, ran from the PATH and was removed cleanly"
}

if [ "${1:-}" = --inside ]; then
    shift
    start_virtual_display
    inside "$@"
    exit 0
fi
[ $# -eq 2 ] || {
    echo "usage: $0 DEB CHROOTS" >&2
    exit 2
}
[ "$(id -u)" -eq 0 ] || fail "installing the package into a chroot takes root"
deb=$(realpath -- "$1")
chroots=$(realpath -- "$2")
if [ ! -f "$chroots/base/.cubarium-base" ] || [ ! -d "$chroots/root" ]; then
    fail "no chroots in $chroots: scripts/build-arm.sh makes them"
fi
unshare --mount --propagation private "$0" --inside "$deb" "$chroots"
