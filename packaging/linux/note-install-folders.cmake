# Run by an install before it puts anything in place: adds to the list in
# RECORD the folders that do not exist yet on the way to each of
# DESTINATIONS (relative to the install prefix, or absolute), and keeps the
# list deepest first, so that removing its folders in order, each only when
# empty, takes away what the installs made and nothing that was there
# before. Folders of earlier installs stay on the list while they are there,
# since a second install into the same place finds them made. An install
# into a DESTDIR, as cpack's staging, is not onto this system.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()

# Of the folders noted by earlier installs, those that are still there.
set(folders "")
if(EXISTS "${record}")
  file(STRINGS "${record}" noted)
  foreach(folder IN LISTS noted)
    if(IS_DIRECTORY "${folder}")
      list(APPEND folders "${folder}")
    endif()
  endforeach()
endif()
foreach(destination IN LISTS destinations)
  if(IS_ABSOLUTE "${destination}")
    set(folder "${destination}")
  else()
    set(folder "${CMAKE_INSTALL_PREFIX}/${destination}")
  endif()
  while(NOT IS_DIRECTORY "${folder}")
    list(APPEND folders "${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)
list(TRANSFORM folders APPEND "\n")
list(JOIN folders "" listing)
file(WRITE "${record}" "${listing}")
