# Run by CTest when it starts: registers every case the desktop test binary
# lists, once per SDL 1.2 implementation, the Windows program under Wine among
# them. The settings come from the file that CMakeLists.txt generates in the
# build tree.
cmake_policy(VERSION 3.18)

execute_process(COMMAND "${desktop_binary}" --gtest_list_tests OUTPUT_VARIABLE listing
                ERROR_VARIABLE listing_error RESULT_VARIABLE listing_result)
if(NOT listing_result EQUAL 0)
  # Shows CTest's user why no case could be listed, as a failing test.
  add_test(desktop.ListTheCases "${desktop_binary}" --gtest_list_tests)
  set_tests_properties(desktop.ListTheCases PROPERTIES LABELS desktop)
  return()
endif()

set(implementations compat classic wine arm64 armhf)
set(compat_environment "CUBARIUM_SDL_IMPLEMENTATION=compat"
                       "CUBARIUM_SDL_LIBRARY=${desktop_compat_library}")
set(classic_library_path "${desktop_classic_dir}")
if(DEFINED ENV{LD_LIBRARY_PATH} AND NOT "$ENV{LD_LIBRARY_PATH}" STREQUAL "")
  string(APPEND classic_library_path ":$ENV{LD_LIBRARY_PATH}")
endif()
set(classic_environment
    "CUBARIUM_SDL_IMPLEMENTATION=classic"
    "CUBARIUM_SDL_LIBRARY=${desktop_classic_dir}/libSDL-1.2.so.0"
    "LD_LIBRARY_PATH=${classic_library_path}")
set(wine_environment
    "CUBARIUM_SDL_IMPLEMENTATION=wine" "CUBARIUM_SDL_LIBRARY=${desktop_windows_dir}/SDL.dll"
    "CUBARIUM_PROGRAM=${desktop_windows_dir}/cubarium.exe"
    "CUBARIUM_WINE_RUNNER=${desktop_wine_runner}")
set(arm64_triplet aarch64-linux-gnu)
set(armhf_triplet arm-linux-gnueabihf)
foreach(architecture IN ITEMS arm64 armhf)
  set(triplet ${${architecture}_triplet})
  set(${architecture}_environment
      "CUBARIUM_SDL_IMPLEMENTATION=${architecture}"
      "CUBARIUM_SDL_LIBRARY=${desktop_arm_root}/usr/lib/${triplet}/libSDL-1.2.so.0"
      "CUBARIUM_PROGRAM=${desktop_${architecture}_program}"
      "CUBARIUM_ARM_RUNNER=${desktop_arm_runner}" "CUBARIUM_ARM_ROOT=${desktop_arm_root}")
endforeach()

# The listing names a suite on a line of its own ("Suite." or "Prefix/Suite.")
# and its cases indented under it; either may carry a "# ..." comment, which
# may hold anything, list separators and brackets included.
string(REGEX REPLACE "#[^\n]*" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
foreach(line IN LISTS lines)
  string(STRIP "${line}" name)
  if(name STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^ ")
    string(REGEX REPLACE "\\.$" "" suite "${name}")
    continue()
  endif()
  string(REGEX REPLACE ".*/" "" suite_name "${suite}")
  set(timeout ${desktop_default_timeout})
  if(DEFINED timeout_${suite_name})
    set(timeout ${timeout_${suite_name}})
  endif()
  set(disabled FALSE)
  if("${suite_name}.${name}" MATCHES "(^|\\.)DISABLED_")
    set(disabled TRUE)
  endif()
  set(case_name "${suite_name}.${name}")
  foreach(implementation IN LISTS implementations)
    if(implementation STREQUAL "classic" AND suite_name IN_LIST desktop_compat_only_suites)
      continue()
    endif()
    if(NOT implementation STREQUAL "wine" AND case_name IN_LIST desktop_wine_only)
      continue()
    endif()
    set(test desktop.${suite}.${name}.${implementation})
    set(filter "--gtest_filter=${suite}.${name}")
    if(implementation STREQUAL "wine")
      if(suite_name IN_LIST desktop_wine_left_out OR case_name IN_LIST desktop_wine_left_out)
        continue()
      endif()
      math(EXPR wine_timeout "${timeout} + ${desktop_wine_extra_time}")
      add_test("${test}" "${desktop_launcher}" ${desktop_wine_case} "${desktop_binary}" "${filter}")
      set_tests_properties(
        "${test}"
        PROPERTIES LABELS windows TIMEOUT ${wine_timeout} COST ${wine_timeout} DISABLED ${disabled}
                   FIXTURES_REQUIRED desktop_wine_prefix ENVIRONMENT "${wine_environment}")
      continue()
    endif()
    if(implementation MATCHES "^arm")
      if(suite_name IN_LIST desktop_arm_left_out OR case_name IN_LIST desktop_arm_left_out)
        continue()
      endif()
      math(EXPR arm_timeout "${timeout} + ${desktop_arm_extra_time}")
      set(test arm.${test})
      add_test("${test}" "${desktop_launcher}" "${desktop_binary}" "${filter}")
      set_tests_properties(
        "${test}" PROPERTIES LABELS arm TIMEOUT ${arm_timeout} COST ${arm_timeout} DISABLED
                             ${disabled} ENVIRONMENT "${${implementation}_environment}")
      continue()
    endif()
    add_test("${test}" "${desktop_launcher}" "${desktop_binary}" "${filter}")
    set_tests_properties(
      "${test}" PROPERTIES LABELS desktop TIMEOUT ${timeout} COST ${timeout} DISABLED ${disabled}
                           ENVIRONMENT "${${implementation}_environment}")
  endforeach()
endforeach()
