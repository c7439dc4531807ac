#!/usr/bin/env bash
# scripts/release.sh, run twice on the tree being worked on under conditions
# that differ in every way a build may leak (two clones at different paths;
# umask 022 and 002; time zone; locale; one processor and two, so one job and
# two; SOURCE_DATE_EPOCH unset and set to the commit's time; and, when run as
# root, root and another user, nobody) gives the same artefacts, byte for byte. Its source
# tarball holds the tracked files and the release's date under
# cubarium-VERSION/, all owned by root with that date, in a gzip stream with
# no name or time. The ARM packages of both are built in the chroots of the
# tree under test (build-arm/, or CUBARIUM_ARM_CHROOTS; made by the first
# release when missing). The first release stays in WORK_DIR/one/cubarium/dist,
# and the repository it came from in WORK_DIR/origin, for the checks that
# follow.
#   release_twice.sh SOURCE_DIR WORK_DIR VERSION
set -euo pipefail
# shellcheck source=SCRIPTDIR/../lib.sh
. "$(dirname "$0")/../lib.sh"
source=$1
work=$2
version=$3

# A repository whose one commit holds the tracked files as they are in the
# working tree, at the time of the source's last commit, so that what is
# being worked on is what gets released.
make_origin() {
    local origin=$work/origin
    mkdir -p "$origin"
    git -C "$source" ls-files -z |
        tar -C "$source" --null --files-from=- --ignore-failed-read --create 2>/dev/null |
        tar -x -C "$origin"
    git -C "$origin" init -q
    git -C "$origin" add --all --force
    GIT_AUTHOR_DATE="@$epoch" GIT_COMMITTER_DATE="@$epoch" git -C "$origin" \
        -c user.name=tests -c user.email=tests@cubarium.invalid -c commit.gpgsign=false \
        commit -q -m "The tree under test"
}

# Releases the clone at CLONE into CLONE/dist, the default, through the
# command that follows, its output kept for a failure.
release() {
    local clone=$1
    shift
    "$@" "$clone/scripts/release.sh" >"$clone.log" 2>&1 ||
        fail "release.sh failed in $clone:"$'\n'"$(cat "$clone.log")"
}

with_umask() {
    (
        umask "$1"
        shift
        "$@"
    )
}

# SHA256SUMS lists the source tarball, one Debian package and one RPM of
# this version (and the site, when the tree has the browser version, and the
# Windows zip and installer and the source package of their SDL, when it has
# the Windows build, and the ARM packages, when it has the ARM build), and
# holds their sums.
check_sums() {
    local dist=$1 listed wanted
    listed=$(awk '{ print $2 }' "$dist/SHA256SUMS" | LC_ALL=C sort | tr '\n' ' ')
    wanted="cubarium-$version-1.*.rpm "
    if [ -f "$work/origin/scripts/build-web.sh" ]; then
        wanted+="cubarium-$version-web.tar.gz "
    fi
    if [ -f "$work/origin/scripts/build-windows.sh" ]; then
        wanted+="cubarium-$version-win64-setup.exe cubarium-$version-win64.zip "
    fi
    wanted+="cubarium-$version.tar.gz cubarium_${version}_$(dpkg --print-architecture).deb "
    if [ -f "$work/origin/scripts/build-arm.sh" ]; then
        wanted+="cubarium_${version}_arm64.deb cubarium_${version}_armhf.deb "
    fi
    if [ -f "$work/origin/scripts/build-windows.sh" ]; then
        wanted+="libsdl1.2_$sdl_version.debian.tar.xz libsdl1.2_$sdl_version.dsc $sdl_orig "
    fi
    # shellcheck disable=SC2053 # the RPM's architecture is left to a pattern
    [[ $listed == $wanted ]] || fail "SHA256SUMS lists '$listed', expected '$wanted'"
    (cd "$dist" && sha256sum --check --quiet SHA256SUMS) || fail "SHA256SUMS does not match $dist"
}

check_same_release() {
    local first=$1 second=$2 name report=""
    cmp -s "$first/SHA256SUMS" "$second/SHA256SUMS" && return 0
    while read -r _ name; do
        report+=$(difference "$first/$name" "$second/$name")$'\n'
    done <"$first/SHA256SUMS"
    fail "two releases of the same tree differ:"$'\n'"$(diff "$first/SHA256SUMS" "$second/SHA256SUMS")"$'\n'"$report"
}

check_tarball() {
    local tarball=$1/cubarium-$version.tar.gz top=cubarium-$version odd header when
    when=$(date -u -d "@$epoch" '+%F %T')
    (cd "$work/origin" && git ls-files && echo source-date-epoch) | sed "s|^|$top/|" >"$work/tracked"
    tar -tzf "$tarball" | grep -v '/$' | same_files "the source tarball's files" "$work/tracked"
    [ "$(tar -xzOf "$tarball" "$top/source-date-epoch")" = "$epoch" ] ||
        fail "source-date-epoch holds '$(tar -xzOf "$tarball" "$top/source-date-epoch")', not $epoch"
    odd=$(TZ=UTC tar -tvzf "$tarball" --numeric-owner --full-time |
        awk -v when="$when" -v top="$top/" \
            '$2 != "0/0" || $4 " " $5 != when || index($6, top) != 1')
    [ -z "$odd" ] ||
        fail "the tarball has entries not owned by root, not of $when UTC or not under $top/:"$'\n'"$odd"
    # Bytes 4 to 7 of a gzip header are its time; bit 3 of byte 3 flags a name.
    header=$(od -An -tu1 -j3 -N5 "$tarball" | tr -s ' ')
    [ "$header" = " 0 0 0 0 0" ] || fail "the tarball's gzip header has a name or a time: $header"
}

# The Windows zip holds the program, SDL.dll, the licences and the read-me
# under cubarium-VERSION-win64/, in that order, with the usual modes and the
# release's date (to the minute: a zip keeps even seconds).
check_windows_zip() {
    local zip=$1/cubarium-$version-win64.zip top=cubarium-$version-win64 when listing wanted
    [ -f "$work/origin/scripts/build-windows.sh" ] || return 0
    when=$(date -u -d "@$epoch" '+%Y%m%d.%H%M')
    listing=$(TZ=UTC zipinfo -T "$zip" | awk '/^-/ { print $1, substr($7, 1, 13), $8 }')
    wanted="-rwxr-xr-x $when $top/cubarium.exe
-rwxr-xr-x $when $top/SDL.dll
-rw-r--r-- $when $top/LICENSE.txt
-rw-r--r-- $when $top/COPYING.LGPL-2.1.txt
-rw-r--r-- $when $top/THIRD-PARTY-NOTICES.txt
-rw-r--r-- $when $top/README.txt"
    [ "$listing" = "$wanted" ] || fail "the Windows zip holds:"$'\n'"$listing"$'\n'"not:"$'\n'"$wanted"
}

# The source of the release's SDL.dll is Debian's source package as it was
# built: its upstream tarball has the sum scripts/build-windows-sdl.sh
# checks, the .dsc names both tarballs with their sums, and dpkg-source
# unpacks them into SDL's tree.
check_sdl_source() {
    local dist=$1 dsc=libsdl1.2_$sdl_version.dsc file sum listed
    [ -f "$work/origin/scripts/build-windows.sh" ] || return 0
    echo "$sdl_orig_sha256  $dist/$sdl_orig" | sha256sum --check --quiet --strict ||
        fail "$sdl_orig in the release does not have the sum scripts/build-windows-sdl.sh checks"
    for file in "$sdl_orig" "libsdl1.2_$sdl_version.debian.tar.xz"; do
        sum=$(sha256sum "$dist/$file" | cut -d ' ' -f 1)
        listed=$(awk '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 }
            on && $3 == name { print $1 }' name="$file" "$dist/$dsc")
        [ "$sum" = "$listed" ] || fail "$dsc gives $file the sum '$listed', not $sum"
    done
    dpkg-source --no-check -x "$dist/$dsc" "$work/sdl-source" >/dev/null ||
        fail "dpkg-source could not unpack $dsc"
    [ -f "$work/sdl-source/src/video/windib/SDL_dibvideo.c" ] ||
        fail "$dsc unpacks into no SDL tree with its Windows video driver"
}

# The second clone lies in a folder of its own under the system's temporary
# folder, where another user can reach it wherever the checkout is (root's
# home and the folders mktemp makes are closed to others). It goes when the
# check ends, and also when ctest kills the check on its timeout, which no
# trap sees: a watcher in a session of its own waits for the check to end.
own_folder() {
    own=$(mktemp -d -p /tmp cubarium-release.XXXXXX)
    at_exit rm -rf "$own"
    # shellcheck disable=SC2016 # the watcher's own arguments
    setsid bash -c 'while kill -0 "$1" 2>/dev/null; do sleep 1; done; rm -rf "$2"' \
        watcher $$ "$own" </dev/null >/dev/null 2>&1 &
}

rm -rf "$work"
mkdir -p "$work"
epoch=$(git -C "$source" log -1 --format=%ct)
sdl_script=$source/scripts/build-windows-sdl.sh
if [ -f "$sdl_script" ]; then
    sdl_version=$(sed -n 's/^version=//p' "$sdl_script")
    sdl_orig=$(sed -n 's/^orig=//p' "$sdl_script")
    sdl_orig_sha256=$(sed -n 's/^orig_sha256=//p' "$sdl_script")
fi
make_origin
one=$work/one/cubarium
git clone -q "$work/origin" "$one"
own_folder
two=$own/a/longer/path/to/another/cubarium
git clone -q "$work/origin" "$two"
other_user=()
arm_chroots=$(realpath -m -- "${CUBARIUM_ARM_CHROOTS:-$source/build-arm}")
two_chroots=$arm_chroots
reach_chroots=()
as_nobody=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups)
if [ "$(id -u)" -ne 0 ]; then
    left_out "both releases are made as $(id -un): only root can make one as another user"
elif ! refusal=$("${as_nobody[@]}" true 2>&1); then
    left_out "both releases are made as root: this machine refuses to switch to nobody ($refusal)"
else
    # nobody reaches the chroots, wherever the tree is, through a mount of
    # them in its own folder, in a mount namespace of the release's own.
    two_chroots=$own/arm-chroots
    mkdir "$two_chroots"
    # shellcheck disable=SC2016 # the mounting shell's own arguments
    reach_chroots=(unshare --mount --propagation private bash -c \
        'mount --bind "$1" "$2" && shift 2 && exec "$@"' mount "$arm_chroots" "$two_chroots")
    chown -R nobody "$own"
    other_user=("${as_nobody[@]}" env HOME="$two")
    "${other_user[@]}" test -w "$two" ||
        fail "nobody cannot write to $two, in the system's temporary folder"
fi

release "$one" with_umask 022 env -u SOURCE_DATE_EPOCH CUBARIUM_ARM_CHROOTS="$arm_chroots" \
    TZ=UTC LANG=C.UTF-8 LC_ALL=C.UTF-8 \
    taskset -c "$(first_cpus 1)"
check_sums "$one/dist"
check_tarball "$one/dist"
check_windows_zip "$one/dist"
check_sdl_source "$one/dist"
release "$two" with_umask 002 "${reach_chroots[@]}" "${other_user[@]}" env \
    CUBARIUM_ARM_CHROOTS="$two_chroots" SOURCE_DATE_EPOCH="$epoch" TZ=GMT-14 \
    LANG=et_EE.UTF-8 LC_ALL=et_EE.UTF-8 taskset -c "$(first_cpus 2)"
check_same_release "$one/dist" "$two/dist"
echo "Both releases:"
cat "$one/dist/SHA256SUMS"
