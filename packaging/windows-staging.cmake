# Run by cpack once it has installed the Windows packages' files into its
# staging folder. A zip keeps every file's mode and time, which come from the
# caller's umask and the moment of the build: each file and folder is given
# the usual mode and the sources' date (SOURCE_DATE_EPOCH, which
# windows-package.cmake has set), so that the same sources give the same zip.
file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
set(folders "${CPACK_TEMPORARY_DIRECTORY}")
set(programs "")
set(others "")
foreach(path IN LISTS staged)
  if(IS_DIRECTORY "${path}")
    list(APPEND folders "${path}")
  elseif(path MATCHES "\\.(exe|dll)$")
    list(APPEND programs "${path}")
  else()
    list(APPEND others "${path}")
  endif()
endforeach()
set(readable OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(runnable OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
file(CHMOD ${folders} ${programs} PERMISSIONS ${readable} ${runnable})
if(others)
  file(CHMOD ${others} PERMISSIONS ${readable})
endif()
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND touch --no-dereference --date=@$ENV{SOURCE_DATE_EPOCH} ${folders} ${programs} ${others}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "could not date the staged files")
  endif()
endif()
