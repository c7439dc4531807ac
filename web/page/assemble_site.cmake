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

include(${CMAKE_CURRENT_LIST_DIR}/release_list.cmake)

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
