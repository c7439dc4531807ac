#!/usr/bin/env bash
# Checks the tree's sources against its style: clang-format (Debian 12's, 14,
# which the tree is laid out with) on the C++ of src/, web/, bench/, tests/
# and packaging/, cmake-format (.cmake-format.py) on every CMake file, shellcheck on
# every shell script, and ESLint (tests/web/eslint.config.js) on the
# JavaScript of web/, tests/web/, tests/facts/ and bench/. Installs what it lacks: the tools
# through scripts/install-deps.sh lint, ESLint with `npm ci --prefix
# tests/web`. Exits 0 when all of it is clean, and otherwise 1, after each
# tool has named the files it finds fault with.
#   lint.sh [ROOT]    the tree to check (default: the one this script is in),
#                     with its own settings and its own ESLint
# To fix a finding: `clang-format -i FILE`; `cmake-format -c .cmake-format.py
# -i FILE`; for a false shellcheck finding, a directive on the line before
# it with its reason after a second #, as in
# `# shellcheck disable=SC2034 # read through the nameref in wanted()` (a
# comment that starts with the word is read as a directive); a global that
# one page script defines for another is declared in both files, with
# /* exported NAME */ and /* global NAME */.
set -euo pipefail
# shellcheck source=SCRIPTDIR/lib/common.sh
. "$(dirname "$0")/lib/common.sh"

root=${1:-$lib_root}
[ -d "$root" ] || fail "no folder $root"
cd "$root"

# Every file of the tree, as ./PATH, but for what git ignores there: the
# build folders and the installed npm packages.
tree_files() {
    find . \( -name .git -o -name node_modules -o -path './build*' -o -path ./dist \
        -o -path ./out \) -prune -o -type f -print | sort
}

# Other versions of clang-format lay out some lines differently from 14.
clang_format_14() {
    local tool
    for tool in clang-format-14 clang-format; do
        if command -v "$tool" >/dev/null; then
            "$tool" --version | grep -q 'version 14\.' ||
                echo "lint.sh: $tool is not version 14, which the tree is laid out with:" \
                    "it may find faults that are not" >&2
            echo "$tool"
            return
        fi
    done
    fail "clang-format is missing (scripts/install-deps.sh lint installs it)"
}

check_cpp() {
    local files
    mapfile -t files < <(tree_files | grep -E '^\./(src|web|bench|tests|packaging)/.*\.(cpp|h)$')
    [ ${#files[@]} -eq 0 ] || "$clang_format" --dry-run --Werror "${files[@]}"
}

check_cmake() {
    local files
    mapfile -t files < <(tree_files | grep -E '/(CMakeLists\.txt|[^/]*\.cmake)$')
    [ ${#files[@]} -eq 0 ] || cmake-format --config-files .cmake-format.py --check -- "${files[@]}"
}

# The scripts by name, and those without an extension by their first line.
shell_scripts() {
    local file line
    while read -r file; do
        case ${file##*/} in
        *.sh) echo "$file" ;;
        *.*) ;;
        *)
            read -r line <"$file" || true
            if [[ $line =~ ^#!.*[/\ ](ba|da|k)?sh([[:space:]]|$) ]]; then
                echo "$file"
            fi
            ;;
        esac
    done < <(tree_files)
}

check_shell() {
    # A script takes shellcheck a good part of a second: they are checked side
    # by side.
    shell_scripts | tr '\n' '\0' |
        xargs -0 -r -n 1 -P "$(nproc)" shellcheck --external-sources --format=gcc
}

check_js() {
    local roots=() root
    for root in web tests/web tests/facts bench; do
        [ ! -d "$root" ] || roots+=("$root")
    done
    "$eslint" --config tests/web/eslint.config.js "${roots[@]}"
}

# ESLint as the tree's lock pins it.
install_eslint() {
    [ -x "$eslint" ] && return 0
    echo "lint.sh: installing ESLint: npm ci --prefix tests/web"
    npm ci --prefix tests/web --no-audit --no-fund --loglevel=error ||
        fail "npm ci --prefix tests/web failed in $PWD, so ESLint is not installed"
}

install_deps lint
clang_format=$(clang_format_14)
for tool in cmake-format shellcheck; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh lint installs it)"
done
eslint=tests/web/node_modules/.bin/eslint
install_eslint

# Each check runs, whatever the others found.
failed=()
for check in cpp cmake shell js; do
    "check_$check" || failed+=("$check")
done
[ ${#failed[@]} -eq 0 ] || fail "not clean: ${failed[*]} (above)"
echo "lint.sh: clean"
