#!/usr/bin/env bash
# Checks that every relative link in the tree's Markdown files leads somewhere:
# the file or folder exists, and a #fragment names a heading of the page.
#   doc_links_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"

# A heading's anchor as the forges make it: lower case, punctuation dropped,
# spaces made hyphens.
anchors_of() {
    grep -E '^#{1,6} ' "$1" | sed -E 's/^#+ +//' | tr '[:upper:]' '[:lower:]' |
        sed -E 's/[^[:alnum:] _-]//g; s/ /-/g'
}

broken=0
while IFS= read -r page; do
    dir=$(dirname "$page")
    # Links in fenced code are text, not links.
    while IFS= read -r target; do
        case $target in
        http://* | https://* | mailto:*) continue ;;
        esac
        path=${target%%#*}
        fragment=
        [ "$path" = "$target" ] || fragment=${target#*#}
        file=$page
        if [ -n "$path" ]; then
            file=$dir/$path
            if [ ! -e "$file" ]; then
                echo "$page: $target: no such file" >&2
                broken=$((broken + 1))
                continue
            fi
        fi
        if [ -n "$fragment" ] && [ -f "$file" ] && [[ $file == *.md ]] &&
            ! anchors_of "$file" | grep -qxF -- "$fragment"; then
            echo "$page: $target: no heading with that anchor" >&2
            broken=$((broken + 1))
        fi
    done < <(awk '/^```/ { fenced = !fenced; next } !fenced' "$page" |
        grep -oE '\]\([^) ]+\)' | sed -E 's/^\]\((.*)\)$/\1/')
done < <(find . -name '*.md' -not -path './build*' -not -path './.git/*' \
    -not -path '*/node_modules/*' | sed 's|^\./||' | sort)

if [ "$broken" -gt 0 ]; then
    echo "doc_links_test.sh: $broken broken links" >&2
    exit 1
fi
echo "doc_links_test.sh: every relative link resolves"
