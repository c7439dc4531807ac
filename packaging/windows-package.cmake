# Read by cpack before each Windows package: the installer is named apart
# from the zip, and both take their dates from the sources (source-date.cmake).
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
endif()
include("${CMAKE_CURRENT_LIST_DIR}/source-date.cmake")
