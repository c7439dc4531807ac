# Run by cpack after it has made the packages: the three members of a Debian
# package are files that cpack writes under the caller's umask and then adds
# to the package with their modes, which no setting of cpack fixes. This
# writes the usual mode, 644, into each member's header in place. A Debian
# package is an ar archive: an 8-byte signature, then each member's 60-byte
# header (its mode in octal at byte 40, its size in decimal at byte 48, two
# closing bytes "`\n") before its data, padded to an even length.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  file(SIZE "${package}" package_size)
  set(offset 8)
  while(offset LESS package_size)
    file(READ "${package}" header OFFSET ${offset} LIMIT 60)
    string(SUBSTRING "${header}" 40 8 mode)
    string(SUBSTRING "${header}" 48 10 size)
    string(SUBSTRING "${header}" 58 2 closing)
    string(STRIP "${size}" size)
    if(NOT closing STREQUAL "`\n" OR NOT mode MATCHES "^100[0-7][0-7][0-7]  $" OR NOT size MATCHES
                                                                                  "^[0-9]+$")
      message(FATAL_ERROR "${package}: no ar member header at byte ${offset}")
    endif()
    math(EXPR mode_offset "${offset} + 40")
    execute_process(
      COMMAND printf "100644  " COMMAND dd "of=${package}" bs=1 seek=${mode_offset} conv=notrunc
                                        status=none RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "${package}: could not write the mode of the member at byte ${offset}")
    endif()
    math(EXPR offset "${offset} + 60 + ${size} + ${size} % 2")
  endwhile()
endforeach()
