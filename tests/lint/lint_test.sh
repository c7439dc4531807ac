#!/usr/bin/env bash
# scripts/lint.sh on a small tree with the project's own .clang-format and
# ESLint settings: it passes on the tree as laid out, and fails, naming the
# file, on each fault planted in a copy of it; without ESLint installed it
# says what to run.
#   lint_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
# shellcheck source=SCRIPTDIR/../../scripts/lib.sh
. "$source_dir/scripts/lib.sh"
lint=$source_dir/scripts/lint.sh

work=$(mktemp -d)
at_exit rm -rf "$work"

# The clean tree: a file of each kind where the checks look for it, each
# meeting the globals of where it runs.
lay_out_clean_tree() {
    local tree=$1
    mkdir -p "$tree"/{src,scripts,.ci,tests/support,tests/web,web}
    cp "$source_dir/.clang-format" "$tree/"
    cp "$source_dir/tests/web/eslint.config.js" "$tree/tests/web/"
    ln -s "$source_dir/tests/web/node_modules" "$tree/tests/web/node_modules"
    cat >"$tree/src/world.cpp" <<'EOF'
// A world of one number.
#include "world.h"

int World::twice(int value) const
{
    return 2 * value;
}
EOF
    cat >"$tree/tests/support/world.h" <<'EOF'
// A world of one number.
#ifndef CUBARIUM_WORLD_H
#define CUBARIUM_WORLD_H

class World
{
public:
    int twice(int value) const;
};

#endif
EOF
    cat >"$tree/scripts/greet.sh" <<'EOF'
#!/usr/bin/env bash
# Greets whoever is named.
set -euo pipefail
name=${1:-you}
echo "Hello, $name"
EOF
    cat >"$tree/.ci/run" <<'EOF'
#!/usr/bin/env bash
# Runs the greeting.
set -euo pipefail
cd "$(dirname "$0")/.."
exec bash scripts/greet.sh "$@"
EOF
    cat >"$tree/web/page.js" <<'EOF'
'use strict';
// Names the page after its first heading.
window.addEventListener('load', () => {
  document.title = document.querySelector('h1').textContent;
});
EOF
    cat >"$tree/web/page_hooks.js" <<'EOF'
// What the program tells its page.
mergeInto(LibraryManager.library, {
  pageReady: function () {
    Module['onReady']();
  },
});
EOF
    cat >"$tree/tests/web/case.js" <<'EOF'
'use strict';
// Reads the page's title, in the page.
const assert = require('node:assert');

async function titleIs(page, expected) {
  assert.equal(await page.evaluate(() => document.title), expected);
}

module.exports = { titleIs };
EOF
}

clean=$work/clean
lay_out_clean_tree "$clean"
if ! output=$("$lint" "$clean" 2>&1); then
    fail "lint.sh failed on the clean tree:"$'\n'"$output"
fi

# file | line appended to it, which lint.sh must find fault with
# shellcheck disable=SC2016 # the shell faults are unexpanded variables
faults=(
    'src/world.cpp|int  thrice(int value){return 3*value;}'
    'tests/support/world.h|struct Empty {int unused;};'
    'scripts/greet.sh|ls $1'
    '.ci/run|echo $PATH'
    'web/page.js|const unusedInPage = 1;'
    "web/page.js|require('node:fs').readFileSync('page.html');"
    'tests/web/case.js|let unusedInCase;'
)
for fault in "${faults[@]}"; do
    file=${fault%%|*}
    line=${fault#*|}
    tree=$work/faulty
    rm -rf "$tree"
    cp -a "$clean" "$tree"
    echo "$line" >>"$tree/$file"
    if output=$("$lint" "$tree" 2>&1); then
        fail "lint.sh passed $file with: $line"
    fi
    grep -qF "$file" <<<"$output" ||
        fail "lint.sh failed on $file with '$line' but did not name it:"$'\n'"$output"
done

rm "$clean/tests/web/node_modules"
if output=$("$lint" "$clean" 2>&1); then
    fail "lint.sh passed a tree without ESLint"
fi
grep -qF 'npm ci --prefix tests/web' <<<"$output" ||
    fail "lint.sh did not say to install ESLint:"$'\n'"$output"
echo "lint.sh passed the clean tree and failed on each of ${#faults[@]} planted faults"
