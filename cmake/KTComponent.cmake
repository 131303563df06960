# kt_add_component(NAME [RECURSE] [DEPS lib...] [TEST_DEPS lib...])
# One static library per component folder from every .cpp beside the CMakeLists, and one
# GoogleTest program from tests/*.cpp, run by CTest one suite at a time. New files are picked up on the
# next build (CONFIGURE_DEPENDS), so adding a class needs no edit here. RECURSE takes the
# sources of sub-folders too (a component split by subsystem); tests/ stays the tests'.
# Options for the project's own code (every target of ours takes KT_WARNINGS): warnings are errors, format
# strings are checked (-Wformat=2: one that is not a literal is an error), and in the sanitizer build the
# checks meant for our code alone (KT_CHECKS, set before this file is included).
set(KT_WARNINGS -Wall -Wextra -Werror -Wformat=2 ${KT_CHECKS})
# GCC 12 reports impossible overlaps inside std::string at -O3 (a known false positive of that release).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND KT_WARNINGS -Wno-restrict)
endif()

# Under Clang, test programs parse GoogleTest and the common standard headers once, from a precompiled header
# (it nearly halves their compile time; under GCC the gain is small). No timestamp in it, so ccache can reuse what
# includes it (ccache also needs the sloppiness scripts/test sets).
set(KT_TEST_PCH <gtest/gtest.h> <gmock/gmock.h> <algorithm> <cstdint> <cstring> <functional> <map> <memory>
  <random> <string> <vector>)
function(kt_test_pch TARGET)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_precompile_headers(${TARGET} PRIVATE ${KT_TEST_PCH})
    target_compile_options(${TARGET} PRIVATE -Xclang -fno-pch-timestamp)
  endif()
endfunction()

# CTest runs each GoogleTest suite of TARGET as the test PREFIX.Suite, listed from the program when CTest starts
# (see KTSuiteTests.cmake).
function(kt_add_suite_tests TARGET PREFIX)
  set(_base "${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_suites")
  string(CONCAT _include
    "if(EXISTS \"$<TARGET_FILE:${TARGET}>\")\n"
    "  if(NOT EXISTS \"${_base}.cmake\" OR NOT \"${_base}.cmake\" IS_NEWER_THAN \"$<TARGET_FILE:${TARGET}>\" OR\n"
    "     NOT \"${_base}.cmake\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")\n"
    "    include(\"${CMAKE_SOURCE_DIR}/cmake/KTSuiteTests.cmake\")\n"
    "    kt_suite_tests_write(PROGRAM \"$<TARGET_FILE:${TARGET}>\" PREFIX ${PREFIX} TESTS_FILE \"${_base}.cmake\"\n"
    "      WORKING_DIRECTORY \"${CMAKE_CURRENT_BINARY_DIR}\" DISCOVERY_TIMEOUT 60\n"
    "      ENVIRONMENT ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1)\n"
    "  endif()\n"
    "  include(\"${_base}.cmake\")\n"
    "else()\n"
    "  add_test(${TARGET}_NOT_BUILT ${TARGET}_NOT_BUILT)\n"
    "endif()\n")
  file(GENERATE OUTPUT "${_base}_include.cmake" CONTENT "${_include}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_base}_include.cmake")
endfunction()

function(kt_add_component NAME)
  cmake_parse_arguments(KT "RECURSE" "" "DEPS;TEST_DEPS" ${ARGN})
  if(KT_RECURSE)
    file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(FILTER _sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/tests/")
  else()
    file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(_sources)
    add_library(${NAME} STATIC ${_sources})
    target_include_directories(${NAME} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_options(${NAME} PRIVATE ${KT_WARNINGS})
    target_link_libraries(${NAME} PUBLIC ${KT_DEPS})
  else()
    add_library(${NAME} INTERFACE)
    target_include_directories(${NAME} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${NAME} INTERFACE ${KT_DEPS})
  endif()

  if(KT_BUILD_TESTS)
    if(KT_RECURSE)
      file(GLOB_RECURSE _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
    else()
      file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
    endif()
    list(FILTER _tests EXCLUDE REGEX ".*_bench\\.cpp$")
    if(_tests)
      add_executable(${NAME}_tests ${_tests})
      target_compile_options(${NAME}_tests PRIVATE ${KT_WARNINGS})
      kt_test_pch(${NAME}_tests)
      # Shared test helpers (TestFolder.h) live in BasePC/tests.
      target_include_directories(${NAME}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/BasePC/tests)
      target_link_libraries(${NAME}_tests PRIVATE ${NAME} ${KT_TEST_DEPS} GTest::gtest_main GTest::gmock)
      kt_add_suite_tests(${NAME}_tests ${NAME})
    endif()
  endif()

  if(KT_BUILD_BENCHMARKS)
    if(KT_RECURSE)
      file(GLOB_RECURSE _benches CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_bench.cpp)
    else()
      file(GLOB _benches CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_bench.cpp)
    endif()
    if(_benches)
      add_executable(${NAME}_bench ${_benches})
      target_compile_options(${NAME}_bench PRIVATE ${KT_WARNINGS})
      # Benchmarks build their worlds with the tests' helpers.
      target_include_directories(${NAME}_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/BasePC/tests)
      target_link_libraries(${NAME}_bench PRIVATE ${NAME} ${KT_TEST_DEPS} benchmark::benchmark_main)
    endif()
  endif()
endfunction()
