#!/usr/bin/env bash
# Writes SITE_DIR/release.json, the list by which the service worker (sw.js)
# keeps a release whole: every file of the site but the worker itself, with
# its SHA-256, and the release's id, the SHA-256 of those lines. The same
# files give the same list, byte for byte.
#   web/release-list.sh SITE_DIR
set -euo pipefail
site=${1:?usage: web/release-list.sh SITE_DIR}
cd "$site"

lines=()
while IFS= read -r file; do
    sum=$(sha256sum -- "$file")
    lines+=("    \"$file\": \"${sum%% *}\"")
done < <(find . -type f ! -name sw.js ! -name release.json -printf '%P\n' | LC_ALL=C sort)
[ "${#lines[@]}" -gt 0 ] || {
    echo "release-list.sh: $site holds no files" >&2
    exit 1
}
files=$(printf '%s,\n' "${lines[@]}")
files=${files%,}
id=$(printf '%s' "$files" | sha256sum)
printf '{\n  "id": "%s",\n  "files": {\n%s\n  }\n}\n' "${id%% *}" "$files" > release.json
