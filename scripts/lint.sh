#!/usr/bin/env bash
# Checks the tree's sources against its style: clang-format 14 (as
# .clang-format says) on the C++ of src/, web/, bench/ and tests/, shellcheck
# on every shell script, and ESLint (tests/web/eslint.config.js, installed by
# `npm ci --prefix tests/web`) on the JavaScript of web/ and tests/web/.
# Exits 0 when all of it is clean, and otherwise 1, after each tool has named
# the files it finds fault with.
#   lint.sh [ROOT]    the tree to check (default: the one this script is in),
#                     with its own settings and its own ESLint
set -euo pipefail
# shellcheck source=SCRIPTDIR/lib.sh
. "$(dirname "$0")/lib.sh"

root=${1:-$lib_root}
[ -d "$root" ] || fail "no folder $root"
cd "$root"

# Every file of the tree, as ./PATH, but for what git ignores there: the
# build folders and the installed npm packages.
tree_files() {
    find . \( -name .git -o -name node_modules -o -path './build*' -o -path ./dist \
        -o -path ./out \) -prune -o -type f -print | sort
}

# Other versions of clang-format lay out some lines differently.
clang_format_14() {
    local tool
    for tool in clang-format-14 clang-format; do
        if command -v "$tool" >/dev/null; then
            "$tool" --version | grep -q 'version 14\.' ||
                echo "lint.sh: $tool is not version 14, the tree's: it may find faults that are not" >&2
            echo "$tool"
            return
        fi
    done
    fail "clang-format is missing (scripts/install-deps.sh test installs it)"
}

check_cpp() {
    local files
    mapfile -t files < <(tree_files | grep -E '^\./(src|web|bench|tests)/.*\.(cpp|h)$')
    [ ${#files[@]} -eq 0 ] || "$clang_format" --dry-run --Werror "${files[@]}"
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
    "$eslint" --config tests/web/eslint.config.js web tests/web
}

clang_format=$(clang_format_14)
command -v shellcheck >/dev/null ||
    fail "shellcheck is missing (scripts/install-deps.sh test installs it)"
eslint=tests/web/node_modules/.bin/eslint
[ -x "$eslint" ] || fail "ESLint is not installed in $PWD/tests/web: run npm ci --prefix tests/web"

# Each check runs, whatever the others found.
failed=()
for check in cpp shell js; do
    "check_$check" || failed+=("$check")
done
[ ${#failed[@]} -eq 0 ] || fail "not clean: ${failed[*]} (above)"
echo "lint.sh: clean"
