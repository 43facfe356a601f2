# Where tests/fixtures/make-fixtures.sh writes the test certificates; Windows programs see it as Z:\...
set(KORVANE_FIXTURES_DIR ${PROJECT_BINARY_DIR}/fixtures)
if(WIN32)
  string(REPLACE "/" "\\" KORVANE_FIXTURES_PATH_FOR_TESTS "Z:${KORVANE_FIXTURES_DIR}")
else()
  set(KORVANE_FIXTURES_PATH_FOR_TESTS ${KORVANE_FIXTURES_DIR})
endif()

# korvane_add_test(NAME SOURCES ... [LIBS ...] [DISPLAY] [FIXTURES]): one GoogleTest program registered with
# CTest. On the Windows target CTest runs it through the Wine emulator; DISPLAY marks tests that need Xvfb;
# FIXTURES makes the test certificates first and passes their folder in the variable KORVANE_FIXTURES.
function(korvane_add_test name)
  cmake_parse_arguments(ARG "DISPLAY;FIXTURES" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE korvane_core ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  if(ARG_DISPLAY)
    set_tests_properties(${name} PROPERTIES LABELS display)
  endif()
  if(ARG_FIXTURES)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED korvane_fixtures
                                            ENVIRONMENT "KORVANE_FIXTURES=${KORVANE_FIXTURES_PATH_FOR_TESTS}")
  endif()
endfunction()

# korvane_add_fuzzer(NAME SOURCES ...): a libFuzzer target, built only with KORVANE_FUZZ.
function(korvane_add_fuzzer name)
  if(NOT KORVANE_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE korvane_core)
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY KORVANE_FUZZERS ${name})
endfunction()
