# Where tests/fixtures/make-fixtures.sh writes the test certificates; Windows programs see it as Z:\...
set(KORVANE_FIXTURES_DIR ${PROJECT_BINARY_DIR}/fixtures)
if(WIN32)
  string(REPLACE "/" "\\" KORVANE_FIXTURES_PATH_FOR_TESTS "Z:${KORVANE_FIXTURES_DIR}")
else()
  set(KORVANE_FIXTURES_PATH_FOR_TESTS ${KORVANE_FIXTURES_DIR})
endif()

# korvane_add_test(NAME SOURCES ... LIBS ... [PLATFORM] [DISPLAY] [NO_DISPLAY] [USER_STORE] [FIXTURES]): one
# GoogleTest program registered with CTest. On the Windows target CTest runs it through the Wine emulator.
# PLATFORM gives the program the main that installs the build's platform under test
# (core/certificates/testing/TestCertificates.h). DISPLAY marks tests that need Xvfb, NO_DISPLAY those that
# must run without any display; USER_STORE those that seed or list the prefix's personal certificate store,
# which take turns; FIXTURES makes the test certificates first and passes their folder in the variable
# KORVANE_FIXTURES. LIBS names the rooms and test support the program uses.
function(korvane_add_test name)
  cmake_parse_arguments(ARG "PLATFORM;DISPLAY;NO_DISPLAY;FIXTURES;USER_STORE" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_PLATFORM)
    set(main korvane_test_platform)
  else()
    set(main korvane_test_main)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock ${main})
  if(WIN32)
    target_link_libraries(${name} PRIVATE korvane_windows_test_imports)
    # Under Wine the exit code is read as a Windows parent reads it (tools/wine-run.sh).
    add_test(NAME ${name} COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --windows-exit-code $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  set(locks)
  if(ARG_DISPLAY)
    # One display at a time: prompts of two programs share titles, the foreground and the keyboard.
    set_tests_properties(${name} PROPERTIES LABELS display)
    list(APPEND locks display)
  endif()
  # A Wine process without a display disturbs the display tests that run beside it.
  if(ARG_NO_DISPLAY)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT_MODIFICATION "DISPLAY=unset:")
    list(APPEND locks display)
  endif()
  if(ARG_USER_STORE)
    list(APPEND locks user_certificate_store)
  endif()
  if(locks)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${locks}")
  endif()
  if(ARG_FIXTURES)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED korvane_fixtures
                                            ENVIRONMENT "KORVANE_FIXTURES=${KORVANE_FIXTURES_PATH_FOR_TESTS}")
  endif()
endfunction()

# korvane_add_signature_check(TEST): TEST writes its signatures into a folder of its own; afterwards an
# independent implementation (openssl, natively) checks them. For the Windows tests that sign for real.
function(korvane_add_signature_check test)
  set(export_dir ${CMAKE_CURRENT_BINARY_DIR}/${test}-signatures)
  file(MAKE_DIRECTORY ${export_dir})
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "KORVANE_SIGNATURE_EXPORT_DIR=Z:${export_dir}")
  set_property(TEST ${test} APPEND PROPERTY FIXTURES_SETUP ${test}_signatures)
  add_test(NAME ${test}_openssl_verify
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/support/verify-exported-signatures.sh ${export_dir})
  set_tests_properties(${test}_openssl_verify PROPERTIES FIXTURES_REQUIRED ${test}_signatures)
endfunction()

# korvane_add_fuzzer(NAME SOURCES ... LIBS ...): a libFuzzer target, built only with KORVANE_FUZZ.
function(korvane_add_fuzzer name)
  if(NOT KORVANE_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY KORVANE_FUZZERS ${name})
endfunction()
