# Registers a GoogleTest program with CTest as one test per suite, not per case: each case in a process of its
# own paid the program's start (and a suite's shared set-up) again for every case. Run by CTest before it
# reads the tests (a TEST_INCLUDE_FILES script), and again only when the program is newer than the list.
# kt_suite_tests_write(PROGRAM exe PREFIX name TESTS_FILE file WORKING_DIRECTORY dir DISCOVERY_TIMEOUT s ENVIRONMENT var=value...)
function(kt_suite_tests_write)
  cmake_parse_arguments(KT "" "PROGRAM;PREFIX;TESTS_FILE;DISCOVERY_TIMEOUT;WORKING_DIRECTORY" "ENVIRONMENT" ${ARGN})
  execute_process(COMMAND "${KT_PROGRAM}" --gtest_list_tests
    WORKING_DIRECTORY "${KT_WORKING_DIRECTORY}"
    TIMEOUT ${KT_DISCOVERY_TIMEOUT}
    OUTPUT_VARIABLE _output
    RESULT_VARIABLE _result)
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${KT_PROGRAM} failed (${_result}):\n${_output}")
  endif()
  # Suite lines start in the first column and end in '.', before an optional "# TypeParam = ..." comment;
  # cases are indented below them.
  string(REPLACE ";" "\\;" _output "${_output}")
  string(REPLACE "\n" ";" _lines "${_output}")
  set(_script "")
  foreach(_line IN LISTS _lines)
    if(_line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
      set(_suite "${CMAKE_MATCH_1}")
      set(_name "${KT_PREFIX}.${_suite}")
      # Bracket arguments keep the parameterised suites' '/' and any other character as written.
      string(APPEND _script
        "add_test([==[${_name}]==] [==[${KT_PROGRAM}]==] [==[--gtest_filter=${_suite}.*]==])\n"
        "set_tests_properties([==[${_name}]==] PROPERTIES WORKING_DIRECTORY [==[${KT_WORKING_DIRECTORY}]==]"
        " ENVIRONMENT [==[${KT_ENVIRONMENT}]==])\n")
      if(_suite MATCHES "^DISABLED_|/DISABLED_")
        string(APPEND _script "set_tests_properties([==[${_name}]==] PROPERTIES DISABLED TRUE)\n")
      endif()
    endif()
  endforeach()
  file(WRITE "${KT_TESTS_FILE}.tmp" "${_script}")
  file(RENAME "${KT_TESTS_FILE}.tmp" "${KT_TESTS_FILE}")
endfunction()
