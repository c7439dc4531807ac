# Makes the Windows program's two packages in OUT: NAME.zip, a folder NAME/
# holding the files, and NAME-setup.exe, the installer (cubarium.nsi). The
# files are gathered in OUT/stage/NAME, the executable stripped, with the
# usual modes and the sources' date (SOURCE_DATE_EPOCH, or as the other
# packages take it, source-date.cmake). Beside the program and its read-me go
# the licences: Cubarium's, the LGPL that SDL.dll is under, and the notices
# of what else the two files hold (beside this file). The zip names them in a fixed
# order, with their times in UTC and no owner or other extra fields, so that
# the same files give the same zip wherever, by whomever, they are packed.
#   cmake -DEXE= -DDLL= -DLICENSE_TXT= -DREADME_TXT= -DICON= -DNSI= -DNAME= -DVERSION=
#         -DPUBLISHER= -DSTRIP= -DMAKENSIS= -DZIP= -DSOURCE_DIR= -DOUT= -P windows-packages.cmake
set(CPACK_CUBARIUM_SOURCE_DIR "${SOURCE_DIR}")
include("${CMAKE_CURRENT_LIST_DIR}/../source-date.cmake")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(failed)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command} failed:\n${output}")
  endif()
endfunction()

set(stage "${OUT}/stage/${NAME}")
file(REMOVE_RECURSE "${OUT}/stage")
file(MAKE_DIRECTORY "${stage}")
file(COPY_FILE "${EXE}" "${stage}/cubarium.exe")
file(COPY_FILE "${DLL}" "${stage}/SDL.dll")
file(COPY_FILE "${LICENSE_TXT}" "${stage}/LICENSE.txt")
file(COPY_FILE "${README_TXT}" "${stage}/README.txt")
# Windows users open text files in programs that may want CRLF line ends.
foreach(notice COPYING.LGPL-2.1.txt THIRD-PARTY-NOTICES.txt)
  file(READ "${CMAKE_CURRENT_LIST_DIR}/${notice}" text)
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE "${stage}/${notice}" "${text}")
endforeach()
run("${STRIP}" "${stage}/cubarium.exe")

set(readable OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(runnable OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
file(CHMOD "${stage}" "${stage}/cubarium.exe" "${stage}/SDL.dll" PERMISSIONS ${readable}
     ${runnable})
set(texts LICENSE.txt COPYING.LGPL-2.1.txt THIRD-PARTY-NOTICES.txt README.txt)
list(TRANSFORM texts PREPEND "${stage}/" OUTPUT_VARIABLE staged_texts)
file(CHMOD ${staged_texts} PERMISSIONS ${readable})
set(files cubarium.exe SDL.dll ${texts})
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  list(TRANSFORM files PREPEND "${stage}/" OUTPUT_VARIABLE staged)
  run(touch --date=@$ENV{SOURCE_DATE_EPOCH} "${stage}" ${staged})
endif()

list(TRANSFORM files PREPEND "${NAME}/" OUTPUT_VARIABLE entries)
file(REMOVE "${OUT}/${NAME}.zip")
# -X: no owner or extended times; -D: no folder entries, whose order would be
# the file system's.
execute_process(COMMAND env TZ=UTC "${ZIP}" -X -D -q "${OUT}/${NAME}.zip" ${entries}
                WORKING_DIRECTORY "${OUT}/stage" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "zip could not make ${OUT}/${NAME}.zip")
endif()

# The installer's licence page: Cubarium's licence, then the notices.
file(READ "${stage}/LICENSE.txt" licence)
file(READ "${stage}/THIRD-PARTY-NOTICES.txt" notices)
file(WRITE "${OUT}/stage/licence-page.txt" "${licence}\r\n\r\n${notices}")
# Windows' version numbers have four parts.
string(REGEX REPLACE "^([0-9]+\\.[0-9]+\\.[0-9]+)$" "\\1.0" file_version "${VERSION}")
file(STRINGS "${SOURCE_DIR}/LICENSE" copyright REGEX "^Copyright" LIMIT_COUNT 1)
run("${MAKENSIS}" -V2 "-DVERSION=${VERSION}" "-DFILE_VERSION=${file_version}"
    "-DPUBLISHER=${PUBLISHER}" "-DCOPYRIGHT=${copyright}" "-DFILES=${stage}" "-DICON=${ICON}"
    "-DLICENSE=${OUT}/stage/licence-page.txt" "-DOUTFILE=${OUT}/${NAME}-setup.exe" "${NSI}")
message(STATUS "The Windows packages: ${OUT}/${NAME}.zip, ${OUT}/${NAME}-setup.exe")
