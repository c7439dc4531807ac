#!/usr/bin/env bash
# scripts/lint.sh on a small tree with the project's own .clang-format,
# .cmake-format.py and ESLint settings: it passes on the tree as laid out,
# and fails, naming the file, on each fault planted in a copy of it; where
# ESLint cannot be installed it says what failed.
#   lint_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
# shellcheck source=SCRIPTDIR/../../scripts/lib/common.sh
. "$source_dir/scripts/lib/common.sh"
lint=$source_dir/scripts/lint.sh

work=$(mktemp -d)
at_exit rm -rf "$work"

# The clean tree: a file of each kind where the checks look for it, each
# meeting the globals of where it runs.
lay_out_clean_tree() {
    local tree=$1
    mkdir -p "$tree"/{src,scripts,.ci,cmake,tests/support,tests/web,web/page,web/gl}
    cp "$source_dir/.clang-format" "$source_dir/.cmake-format.py" "$tree/"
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
    cat >"$tree/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.18)
project(World LANGUAGES CXX)
include(cmake/world.cmake)
add_library(world STATIC src/world.cpp)
target_include_directories(world PUBLIC tests/support)
EOF
    cat >"$tree/cmake/world.cmake" <<'EOF'
# The world's warnings.
add_library(world_warnings INTERFACE)
target_compile_options(world_warnings INTERFACE -Wall -Wextra)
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
    cat >"$tree/web/page/page.js" <<'EOF'
'use strict';
// Names the page after its first heading.
window.addEventListener('load', () => {
  document.title = document.querySelector('h1').textContent;
});
EOF
    cat >"$tree/web/gl/page_hooks.js" <<'EOF'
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
    'CMakeLists.txt|target_link_libraries(world   PRIVATE world_warnings)'
    'cmake/world.cmake|IF(WORLD_DEBUG)'$'\n''  add_compile_options(-g)'$'\n''ENDIF()'
    'scripts/greet.sh|ls $1'
    '.ci/run|echo $PATH'
    'web/page/page.js|const unusedInPage = 1;'
    "web/page/page.js|require('node:fs').readFileSync('page.html');"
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

# With no ESLint and no lock to install it from, the npm ci that lint.sh
# runs fails at once.
rm "$clean/tests/web/node_modules"
if output=$("$lint" "$clean" 2>&1); then
    fail "lint.sh passed a tree without ESLint"
fi
grep -qF 'npm ci --prefix tests/web failed' <<<"$output" ||
    fail "lint.sh did not say that ESLint could not be installed:"$'\n'"$output"
echo "lint.sh passed the clean tree and failed on each of ${#faults[@]} planted faults"
