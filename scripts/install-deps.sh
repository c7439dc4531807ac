#!/usr/bin/env bash
# Installs the packages Cubarium needs that this machine lacks.
#   install-deps.sh run    to build and run the program (plus a virtual X
#                          server when there is no display)
#   install-deps.sh web    to build the browser version (scripts/build-web.sh)
#   install-deps.sh release  to build the program and its packages
#                            (scripts/release.sh)
#   install-deps.sh windows  to build the Windows program and its packages
#                            (scripts/build-windows.sh) and test them under
#                            Wine
#   install-deps.sh arm    to build the ARM programs and their packages
#                          (scripts/build-arm.sh), whose compilers and
#                          libraries come into a chroot of their own
#   install-deps.sh lint   to check the sources' style (scripts/lint.sh)
#   install-deps.sh test   to build and run every test and benchmark, the
#                          browser version's, the Windows program's and
#                          the ARM programs' among them, and the lint
set -euo pipefail
# shellcheck source=SCRIPTDIR/lib/common.sh
. "$(dirname "$0")/lib/common.sh"

purpose=${1:-run}
case $purpose in
run | web | release | windows | arm | lint | test) ;;
*)
    echo "install-deps.sh: unknown purpose '$purpose': run, web, release, windows, arm, lint or test" >&2
    exit 2
    ;;
esac

# The package lists, FAMILY_LIST, by distribution family and what they are
# for.
# shellcheck disable=SC2034 # read through the nameref in wanted()
{
# file: `cpack -G DEB` needs it to find the package's dependencies; the
# presets build with ninja, a plain cmake with make.
debian_build=(g++ cmake ninja-build make pkg-config libsdl1.2-compat-dev libgl-dev libglu1-mesa-dev
    libgl1-mesa-dri file)
debian_headless=(xvfb imagemagick xdotool)
# The second line: the packaging checkers; the third: what checks that the
# release is reproducible. The fourth: what classic SDL 1.2 needs to run, for
# the desktop tests, which unpack it without installing it
# (scripts/fetch-classic-sdl.sh). The last: the browsers the page is tested in.
debian_test=(libgtest-dev libgmock-dev libbenchmark-dev libx11-dev libxtst-dev x11-utils
    valgrind desktop-file-utils mandoc groff-base dpkg-dev file xdotool weston xwayland
    lintian devscripts appstream libxml2-utils rpm rpmlint cpio gifsicle
    reprotest diffoscope-minimal python3-rpm disorderfs faketime locales-all
    libasound2 libcaca0 libpulse0 libx11-6 libxext6
    chromium firefox-esr)
debian_release=(dpkg-dev rpm)
# What scripts/lint.sh runs besides ESLint.
debian_lint=(clang-format shellcheck cmake-format)
# ESLint's and the browser tests' runner, where no node and npm work yet.
debian_node=(nodejs npm)

# The browser version is built with Debian 12's Emscripten (3.1.6), which
# scripts/build-web.sh is written for; elsewhere it is left to the user. Its
# preset builds with ninja too.
debian_web=(emscripten cmake ninja-build)

# The Windows program is cross-built with MinGW-w64's posix-threads compilers
# against SDL 1.2 built from Debian's source package (dpkg-dev unpacks it;
# scripts/build-windows-sdl.sh), packed by zip and, as an installer, by NSIS,
# with icoutils making its icon, and tested under Wine, whose 64-bit loader is
# wine64, with GoogleTest built from its sources; xmllint reads the manifest.
debian_windows=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    mingw-w64-x86-64-dev cmake ninja-build make dpkg-dev zip nsis icoutils wine wine64 googletest
    xvfb xdotool imagemagick unzip libxml2-utils)

# The ARM programs are built in a Debian 12 chroot that scripts/build-arm.sh
# makes with debootstrap and fills with apt-get itself: this machine needs
# nothing more.
debian_arm=(debootstrap)

fedora_build=(gcc-c++ cmake ninja-build make pkgconf-pkg-config sdl12-compat-devel
    mesa-libGL-devel mesa-libGLU-devel mesa-dri-drivers)
fedora_headless=(xorg-x11-server-Xvfb ImageMagick xdotool)
fedora_test=(gtest-devel gmock-devel google-benchmark-devel libX11-devel libXtst-devel
    xorg-x11-utils valgrind desktop-file-utils mandoc groff-base dpkg-dev file xdotool weston
    xorg-x11-server-Xwayland lintian devscripts appstream libxml2 rpm-build rpmlint gifsicle
    chromium firefox)
fedora_release=(dpkg-dev file rpm-build)
fedora_lint=(clang-tools-extra ShellCheck)
fedora_node=(nodejs npm)

fedora_web=()
# The Windows build is made and tested on Debian 12 alone.
fedora_windows=()
fedora_arm=()

arch_build=(gcc cmake ninja make pkgconf sdl12-compat mesa glu)
arch_headless=(xorg-server-xvfb imagemagick xdotool)
arch_test=(gtest benchmark libx11 libxtst xorg-xwininfo valgrind desktop-file-utils mandoc groff
    dpkg file xdotool weston xorg-xwayland
    appstream libxml2 rpm-tools rpmlint gifsicle
    chromium firefox)
arch_release=(dpkg file rpm-tools)
arch_lint=(clang shellcheck)
arch_node=(nodejs npm)
arch_web=()
arch_windows=()
arch_arm=()
}

# The package lists that each purpose takes.
lists() {
    case $purpose in
    run) echo build; [ -n "${DISPLAY:-}" ] || echo headless ;;
    web) echo web ;;
    windows) echo windows ;;
    arm) echo arm ;;
    release) echo build release ;;
    lint | test)
        if [ "$purpose" = test ]; then
            echo build headless test web windows arm
        fi
        echo lint
        # ESLint's and the browser tests' runner. A node and npm that
        # already work are kept, wherever they came from: Debian 12's own
        # node is older than many a user's.
        { command -v node && command -v npm; } >/dev/null || echo node
        ;;
    esac
}

wanted() {
    local family=$1 list
    for list in $(lists); do
        local -n packages="${family}_${list}"
        if [ ${#packages[@]} -gt 0 ]; then
            printf '%s\n' "${packages[@]}"
        fi
    done
}

# apt-get as root, without questions and in English for the lines read
# back, its output in the file LOG; the status lines that -o APT::Status-Fd=3
# asks for come on standard output. (Status lines on standard error would
# close it for the packages' own scripts.)
apt_logged() {
    local log=$1
    shift
    # shellcheck disable=SC2016 # the root shell's own arguments
    as_root env DEBIAN_FRONTEND=noninteractive DEBCONF_NONINTERACTIVE_SEEN=true LC_ALL=C.UTF-8 \
        sh -c 'log=$1; shift; exec 3>&1 >"$log" 2>&1; exec apt-get "$@"' apt-get "$log" "$@"
}

# Installs the Debian packages given, saying first how many packages that
# makes with what they need and how much it downloads, and then how far it
# has got, from apt's own status lines.
apt_install() {
    local log
    log=$(mktemp)
    echo "install-deps.sh: missing: $*"
    echo "install-deps.sh: updating the package lists"
    apt_logged "$log" update || apt_failed "$log" "apt-get update"
    # --assume-no stops after the summary, with a status of its own.
    apt_logged "$log" install --no-install-recommends --assume-no "$@" || true
    ! grep -q '^E:' "$log" || apt_failed "$log" "apt-get install"
    grep -E '^[0-9]+ upgraded|^Need to get|^After this operation' "$log" | sed 's/^/install-deps.sh: /'
    apt_logged "$log" install -y --no-install-recommends -o APT::Status-Fd=3 -o Dpkg::Use-Pty=0 \
        "$@" | show_progress || apt_failed "$log" "apt-get install"
    rm -f "$log"
    echo "install-deps.sh: installed"
}

apt_failed() {
    tail -n 25 "$1" >&2
    fail "$2 failed (above; all its output is in $1); to retry: scripts/install-deps.sh $purpose"
}

# Turns apt's status lines (dlstatus:N:PERCENT:WHAT, pmstatus:PACKAGE:
# PERCENT:WHAT, pmerror:PACKAGE:PERCENT:WHAT) into a line at every tenth of
# each phase, or when ten seconds have passed since the last, and one for
# every error.
show_progress() {
    local line pct what phase shown_phase="" shown_tenth=-1 shown_at=0
    while IFS= read -r line; do
        case $line in
        dlstatus:*) phase=downloading ;;
        pmstatus:*) phase=installing ;;
        pmerror:*) phase=error ;;
        *) continue ;;
        esac
        IFS=: read -r _ _ pct what <<<"$line"
        pct=${pct%%.*}
        [[ $pct =~ ^[0-9]+$ ]] || pct=0
        if [ "$phase" = error ] || [ "$phase" != "$shown_phase" ] || [ $((pct / 10)) -gt "$shown_tenth" ] ||
            [ $((SECONDS - shown_at)) -ge 10 ]; then
            echo "install-deps.sh: $phase, ${pct}%: $what"
            shown_phase=$phase shown_tenth=$((pct / 10)) shown_at=$SECONDS
        fi
    done
}

if command -v apt-get >/dev/null; then
    missing=()
    for pkg in $(wanted debian); do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'ok installed' || missing+=("$pkg")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        apt_install "${missing[@]}"
    fi
elif command -v dnf >/dev/null; then
    mapfile -t pkgs < <(wanted fedora)
    [ ${#pkgs[@]} -eq 0 ] || as_root dnf install -y "${pkgs[@]}"
elif command -v pacman >/dev/null; then
    mapfile -t pkgs < <(wanted arch)
    [ ${#pkgs[@]} -eq 0 ] || as_root pacman -S --needed --noconfirm "${pkgs[@]}"
else
    fail "unknown package manager: install the packages named in docs/install.md by hand"
fi
