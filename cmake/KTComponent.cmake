# kt_add_component(NAME [RECURSE] [DEPS lib...] [TEST_DEPS lib...])
# One static library per component folder from every .cpp beside the CMakeLists, and one
# GoogleTest program from tests/*.cpp, run by CTest one suite at a time. New files are picked up on the
# next build (CONFIGURE_DEPENDS), so adding a class needs no edit here. RECURSE takes the
# sources of sub-folders too (a component split by subsystem); tests/ stays the tests'.
# Options for the project's own code (every target of ours takes KT_WARNINGS): warnings are errors, format
# strings are checked (-Wformat=2: one that is not a literal is an error), and in the sanitizer build the
# checks meant for our code alone (KT_CHECKS, set before this file is included).
set(KT_WARNINGS -Wall -Wextra -Werror -Wformat=2 -Winvalid-pch ${KT_CHECKS})
# GCC 12 reports impossible overlaps, sizes and bounds inside std::string at -O3 (known false positives of that
# release); through a precompiled header it no longer tells that they are the library's own code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND KT_WARNINGS -Wno-restrict -Wno-stringop-overflow -Wno-stringop-overread -Wno-array-bounds)
endif()

# Precompiled headers: parsing the standard library's headers took most of every compile (about 1.2 of the
# 1.6 CPU-seconds of a typical source file, with either compiler), so each target of ours with a few sources parses
# them once. Test programs add GoogleTest, benchmarks Google Benchmark. No timestamp in Clang's, so ccache can reuse
# what includes it (ccache also needs the sloppiness scripts/test sets). Applied to every target once all are
# defined (kt_precompile_all, called at the end of the top-level list).
set(KT_STD_PCH <algorithm> <array> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem> <functional>
  <iterator> <limits> <map> <memory> <random> <set> <string> <utility> <vector>)
set(KT_TEST_PCH ${KT_STD_PCH} <gtest/gtest.h> <gmock/gmock.h>)
set(KT_BENCH_PCH ${KT_STD_PCH} <benchmark/benchmark.h>)
# Sources of a target compiled together in one batch (0: all of a target's at once). Test and benchmark programs
# take larger batches: every batch compiles again the world builders, fakes and fixtures their files include, which
# was most of a test batch's code (the core's tests took 42 % less CPU time in batches of 48 than of 16; a library's
# sources share far less and gained 5 %).
set(KT_UNITY_BATCH 16 CACHE STRING "Sources compiled together in one batch")
set(KT_TEST_UNITY_BATCH 48 CACHE STRING "Test and benchmark sources compiled together in one batch")
# Below this many sources a header is cheaper to parse again than to precompile.
set(KT_PCH_MIN_SOURCES 3)

# Targets of one kind (library, test program, benchmark) share one precompiled header, built once from an
# empty source with the same options (each target's own took 5-17 CPU-seconds to build, about six minutes of a
# two-core run). A folder with definitions of its own (the toolkit's) builds its own, as they change what the
# headers mean; -Winvalid-pch makes any header the compiler would not take an error, not a silent slow build.
function(kt_pch_donor KIND HEADERS OPTIONS LIBS OUT)
  set(_donor kt_pch_${KIND})
  if(NOT TARGET ${_donor})
    set(_source ${CMAKE_BINARY_DIR}/kt_pch_donor.cpp)
    if(NOT EXISTS ${_source})
      file(WRITE ${_source} "// Builds the shared precompiled headers; nothing of its own.\n")
    endif()
    add_library(${_donor} OBJECT ${_source})
    target_compile_options(${_donor} PRIVATE ${KT_WARNINGS} ${OPTIONS})
    target_precompile_headers(${_donor} PRIVATE ${HEADERS})
    if(LIBS)
      target_link_libraries(${_donor} PRIVATE ${LIBS})
    endif()
  endif()
  set(${OUT} ${_donor} PARENT_SCOPE)
endfunction()

function(kt_precompile TARGET)
  get_target_property(_type ${TARGET} TYPE)
  if(NOT _type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
    return()
  endif()
  get_target_property(_sources ${TARGET} SOURCES)
  list(FILTER _sources INCLUDE REGEX "\\.(cpp|cxx|cc)$")
  list(LENGTH _sources _count)
  if(_count LESS KT_PCH_MIN_SOURCES)
    return()
  endif()
  set(_options)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    list(APPEND _options -Xclang -fno-pch-timestamp)
  endif()
  get_target_property(_libs ${TARGET} LINK_LIBRARIES)
  if("GTest::gtest_main" IN_LIST _libs OR "GTest::gtest" IN_LIST _libs OR "benchmark::benchmark_main" IN_LIST _libs)
    if(NOT "benchmark::benchmark_main" IN_LIST _libs)
      set(_kind test)
      set(_headers ${KT_TEST_PCH})
      set(_donor_libs GTest::gtest GTest::gmock)
    else()
      set(_kind bench)
      set(_headers ${KT_BENCH_PCH})
      set(_donor_libs benchmark::benchmark)
    endif()
    # Test and benchmark sources compile in batches: each includes the same world builders, fakes and fixtures,
    # which were parsed and compiled again for every file (most of a test file's cost). Each file keeps its own
    # names in the namespace KT_UNITY_FILE, which the build defines differently for every file of a batch
    # (inside an anonymous namespace, so nothing of a test file is seen outside it).
    set_target_properties(${TARGET} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KT_TEST_UNITY_BATCH}
      UNITY_BUILD_UNIQUE_ID KT_UNITY_FILE)
    # The tests' own code only drives the game's and compiles at -O0 (the optimiser took most of a test batch's
    # compile time): under the sanitizers beside the game's code at -O1, in the optimised build beside its -O3 (a
    # batch took a third less time than at -O1 and the tests ran no slower, their time being spent in the game's
    # code). Benchmarks keep the build's level: they time it.
    if(KT_SANITIZE OR (_kind STREQUAL "test" AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug"))
      list(APPEND _options -O0)
    endif()
  else()
    set(_kind lib)
    set(_headers ${KT_STD_PCH})
    set(_donor_libs)
    # A library's sources compile in batches too: parsing the project's own headers again for each file was most
    # of what the precompiled header left. File-local names are kept unique within a component for this.
    set_target_properties(${TARGET} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KT_UNITY_BATCH}
      UNITY_BUILD_UNIQUE_ID KT_UNITY_FILE)
  endif()
  target_compile_options(${TARGET} PRIVATE ${_options})
  get_target_property(_dir ${TARGET} SOURCE_DIR)
  get_directory_property(_definitions DIRECTORY ${_dir} COMPILE_DEFINITIONS)
  if(_definitions)
    target_precompile_headers(${TARGET} PRIVATE ${_headers})
  else()
    kt_pch_donor(${_kind} "${_headers}" "${_options}" "${_donor_libs}" _donor)
    target_precompile_headers(${TARGET} REUSE_FROM ${_donor})
  endif()
endfunction()

# Every target defined in DIR and the folders below it, third-party ones excepted.
function(kt_precompile_all DIR)
  get_property(_targets DIRECTORY ${DIR} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_target IN LISTS _targets)
    if(NOT _target STREQUAL "lua51" AND NOT _target MATCHES "^kt_pch_")
      kt_precompile(${_target})
    endif()
  endforeach()
  get_property(_subdirs DIRECTORY ${DIR} PROPERTY SUBDIRECTORIES)
  foreach(_subdir IN LISTS _subdirs)
    kt_precompile_all(${_subdir})
  endforeach()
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

# kt_reads_world(TARGET [LARGE]): the program reads the build's data folder (and the large world's with LARGE) when it
# runs. Its link waits for them, not its compilation: an order dependency would hold every source of the program
# back until ktworld is built and has written the worlds.
function(kt_reads_world TARGET)
  cmake_parse_arguments(KT "LARGE" "" "" ${ARGN})
  set_property(TARGET ${TARGET} APPEND PROPERTY LINK_DEPENDS ${CMAKE_BINARY_DIR}/Data/paths.txt
               ${CMAKE_BINARY_DIR}/Data/shaders.stamp)
  if(KT_LARGE)
    set_property(TARGET ${TARGET} APPEND PROPERTY LINK_DEPENDS ${CMAKE_BINARY_DIR}/DataLarge/paths.txt)
  endif()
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
