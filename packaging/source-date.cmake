# Read by cpack before it makes each package: sets SOURCE_DATE_EPOCH, which
# cpack and rpmbuild take every timestamp in the packages from, to the one
# date that the sources fix, so that the same sources give the same packages
# whenever they are built. A SOURCE_DATE_EPOCH already set wins. Otherwise
# the date comes from the file source-date-epoch, which the release's source
# tarball carries since it has no history, or else from the time of the last
# commit of a checkout.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  return()
endif()

set(source_dir "${CPACK_CUBARIUM_SOURCE_DIR}")
if(EXISTS "${source_dir}/source-date-epoch")
  file(STRINGS "${source_dir}/source-date-epoch" source_date LIMIT_COUNT 1)
elseif(EXISTS "${source_dir}/.git")
  execute_process(COMMAND git -C "${source_dir}" log -1 --format=%ct OUTPUT_VARIABLE source_date
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()

if(NOT source_date MATCHES "^[0-9]+$")
  message(WARNING "Neither source-date-epoch nor a git checkout gives these sources a date: "
                  "the packages take the time they are made, and differ from build to build.")
  return()
endif()
set(ENV{SOURCE_DATE_EPOCH} "${source_date}")
