# Makes the browser version's site anew: the program's cubarium.js and
# cubarium.wasm, the listed files of web/page/, each where the page finds it, and
# release.json, the service worker's list of them; all readable by all. Run
# by CMakeLists.txt beside it with -D settings=FILE.
include(${settings})

file(REMOVE_RECURSE ${site})
file(MAKE_DIRECTORY ${site})
foreach(program_file IN LISTS program_files)
  get_filename_component(name ${program_file} NAME)
  file(COPY_FILE ${program_file} ${site}/${name})
endforeach()
foreach(file IN LISTS files)
  get_filename_component(folder ${site}/${file} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  file(COPY_FILE ${source_dir}/${file} ${site}/${file})
endforeach()

# release.json, the list by which the service worker (sw.js) keeps a release
# whole, once every other file is in place: every file of the site but the
# worker itself, with its SHA-256, in byte order, and the release's id, the
# SHA-256 of those lines. The same files give the same list, byte for byte.
file(GLOB_RECURSE listed RELATIVE ${site} ${site}/*)
list(REMOVE_ITEM listed sw.js release.json)
list(SORT listed COMPARE STRING)
set(lines "")
foreach(file IN LISTS listed)
  file(SHA256 ${site}/${file} sum)
  list(APPEND lines "    \"${file}\": \"${sum}\"")
endforeach()
list(JOIN lines ",\n" entries)
string(SHA256 id "${entries}")
file(WRITE ${site}/release.json "{\n  \"id\": \"${id}\",\n  \"files\": {\n${entries}\n  }\n}\n")

file(GLOB_RECURSE site_files LIST_DIRECTORIES true ${site}/*)
foreach(entry IN LISTS site_files ITEMS ${site})
  if(IS_DIRECTORY ${entry})
    file(CHMOD ${entry} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
         WORLD_READ WORLD_EXECUTE)
  else()
    file(CHMOD ${entry} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
endforeach()
file(TOUCH ${stamp})
