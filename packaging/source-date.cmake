# Read by cpack before it makes each package: sets SOURCE_DATE_EPOCH, which
# cpack and rpmbuild take every timestamp in the packages from, to the one
# date that the sources fix, so that the same sources give the same packages
# whenever they are built. The date is worked out by source_date_epoch in
# scripts/lib/common.sh, as for every other build: a SOURCE_DATE_EPOCH already set,
# else the file source-date-epoch that the release's source tarball carries,
# else the time of the last commit of a checkout.
#
# For a cross build's package, it also names the package's architecture to
# dpkg-shlibdeps, which then reads the executable with that architecture's
# tools and looks its libraries up among that architecture's packages.
if(CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
  set(ENV{DEB_HOST_ARCH} "${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}")
endif()

set(source_dir "${CPACK_CUBARIUM_SOURCE_DIR}")
execute_process(
  COMMAND bash -c [[. "$1/scripts/lib/common.sh" && source_date_epoch "$1"]] source-date
          "${source_dir}" OUTPUT_VARIABLE source_date OUTPUT_STRIP_TRAILING_WHITESPACE)

if(NOT source_date MATCHES "^[0-9]+$")
  message(WARNING "Neither source-date-epoch nor a git checkout gives these sources a date: "
                  "the packages take the time they are made, and differ from build to build.")
  return()
endif()
set(ENV{SOURCE_DATE_EPOCH} "${source_date}")
