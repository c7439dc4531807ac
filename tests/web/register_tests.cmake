# Run by CTest when it starts: registers every case that run.js lists, once
# per browser. The settings come from the file that CMakeLists.txt generates
# in the build tree.
cmake_policy(VERSION 3.18)

execute_process(COMMAND "${web_node}" "${web_runner}" --list OUTPUT_VARIABLE listing
                ERROR_VARIABLE listing_error RESULT_VARIABLE listing_result)
if(NOT listing_result EQUAL 0)
  # Shows CTest's user why no case could be listed, as a failing test.
  add_test(web.ListTheCases "${web_node}" "${web_runner}" --list)
  set_tests_properties(web.ListTheCases PROPERTIES LABELS web)
  return()
endif()

string(REPLACE "\n" ";" cases "${listing}")
# The cases that run alone. A listing that fails, or names a case the first
# listing does not, is a failing test of its own, and the cases are
# registered all the same.
execute_process(COMMAND "${web_node}" "${web_runner}" --list-timed OUTPUT_VARIABLE timed_listing
                ERROR_VARIABLE timed_error RESULT_VARIABLE timed_result)
string(REPLACE "\n" ";" timed_cases "${timed_listing}")
list(REMOVE_ITEM timed_cases "")
set(unknown_timed ${timed_cases})
list(REMOVE_ITEM unknown_timed ${cases})
if(NOT timed_result EQUAL 0)
  add_test(web.ListTheTimedCases "${web_node}" "${web_runner}" --list-timed)
  set_tests_properties(web.ListTheTimedCases PROPERTIES LABELS web)
  set(timed_cases "")
elseif(unknown_timed)
  string(REPLACE ";" ", " unknown_timed "${unknown_timed}")
  add_test(web.ListTheTimedCases sh -c [[echo "$1" >&2; exit 1]] sh
           "run.js --list-timed names cases that --list does not: ${unknown_timed}")
  set_tests_properties(web.ListTheTimedCases PROPERTIES LABELS web)
endif()
foreach(case IN LISTS cases)
  if(case STREQUAL "")
    continue()
  endif()
  add_test(web.${case}.chromium "${web_node}" "${web_runner}" chromium "${case}")
  # Firefox finds its WebGL driver only through an X server: one of the
  # case's own.
  add_test(web.${case}.firefox "${web_launcher}" "${web_node}" "${web_runner}" firefox "${case}")
  set_tests_properties(
    web.${case}.chromium web.${case}.firefox
    PROPERTIES LABELS web TIMEOUT ${web_case_timeout} PROCESSORS ${web_case_processors}
               SKIP_RETURN_CODE 77 ENVIRONMENT "CUBARIUM_SITE_DIR=${web_site_dir}")
  if(case IN_LIST timed_cases)
    set_tests_properties(web.${case}.chromium web.${case}.firefox PROPERTIES RUN_SERIAL TRUE)
  endif()
endforeach()
