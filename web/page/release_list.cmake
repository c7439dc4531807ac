# Writes release.json into the site folder `site`, once every other file is
# in place. Included by assemble_site.cmake; run alone, as
# `cmake -D site=FOLDER -P release_list.cmake`, for a site changed after its
# assembly (the browser tests' releases, tests/web/harness/offline.js).
# It is the list by which the service worker (sw.js) keeps a release whole:
# every file of the site but the worker itself and the picture for a shared
# link (preview.jpg, which the page never loads), with its SHA-256, in byte
# order, and the release's id, the SHA-256 of those lines. The same files
# give the same list, byte for byte.
file(GLOB_RECURSE listed RELATIVE ${site} ${site}/*)
list(REMOVE_ITEM listed sw.js release.json preview.jpg)
list(SORT listed COMPARE STRING)
set(lines "")
foreach(file IN LISTS listed)
  file(SHA256 ${site}/${file} sum)
  list(APPEND lines "    \"${file}\": \"${sum}\"")
endforeach()
list(JOIN lines ",\n" entries)
string(SHA256 id "${entries}")
file(WRITE ${site}/release.json "{\n  \"id\": \"${id}\",\n  \"files\": {\n${entries}\n  }\n}\n")
