# Compiler settings shared by every target, and the build-time configuration of the product.
add_library(korvane_settings INTERFACE)
target_compile_options(korvane_settings INTERFACE -Wall -Wextra -Wpedantic -Wconversion -Wshadow)

option(KORVANE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(KORVANE_SANITIZE)
  target_compile_options(korvane_settings INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(korvane_settings INTERFACE -fsanitize=address,undefined)
endif()
option(KORVANE_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(KORVANE_FUZZ)
  # Coverage feedback for the fuzzers must reach into the code they exercise, not just the targets.
  target_compile_options(korvane_settings INTERFACE -fsanitize=fuzzer-no-link)
endif()

if(WIN32)
  target_compile_definitions(korvane_settings INTERFACE UNICODE _UNICODE _WIN32_WINNT=0x0A00 WINVER=0x0A00 NTDDI_VERSION=0x0A000000 NOMINMAX WIN32_LEAN_AND_MEAN)
  # This MinGW libstdc++ builds semaphores on atomic waits, which can miss a wake-up on Windows: a
  # std::stop_callback destroyed while its callback runs on another thread then hangs. POSIX semaphores
  # (winpthreads) do not. std::atomic<T>::wait has the same fault; do not use it.
  target_compile_definitions(korvane_settings INTERFACE _GLIBCXX_USE_POSIX_SEMAPHORE=1)
  target_link_options(korvane_settings INTERFACE -static)
  add_library(korvane_windows_libs INTERFACE)
  # The product binds every function of a library other than kernel32 and the C runtime at its first call
  # (platform/win32's bindings), so it links no import library of its own and starts without them.
  target_link_libraries(korvane_windows_libs INTERFACE uuid)
  # Test programs call the crypto, registry, shell, COM and WinHTTP functions directly. bcrypt before
  # ncrypt, or the BCrypt functions are imported from ncrypt.dll.
  add_library(korvane_windows_test_imports INTERFACE)
  target_link_libraries(korvane_windows_test_imports INTERFACE crypt32 bcrypt ncrypt winhttp advapi32 shell32 ole32 comctl32 comdlg32 user32 gdi32)
endif()

# Build-time configuration. The origins are placeholders under the reserved .example domain.
set(KORVANE_BUILD_SUFFIX "" CACHE STRING "Build metadata appended to the version after '+' (for instance the commit id)")
set(KORVANE_PRODUCTION_ORIGIN "https://sign.korvane.example" CACHE STRING "The production web application's origin")
set(KORVANE_CHROME_STORE_EXTENSION_ID "" CACHE STRING "The extension's Chrome Web Store id (empty: none built in)")
set(KORVANE_EDGE_STORE_EXTENSION_ID "" CACHE STRING "The extension's Edge add-ons store id (empty: none built in)")
set(KORVANE_DEVELOPMENT_ORIGINS "https://sign-dev.korvane.example;https://localhost.korvane.example;https://local.korvane.example" CACHE STRING "The three development origins, in order")

# Browser registration and the installer. The Firefox add-on id is a placeholder under .example; the GUIDs
# are fixed for the life of the product (36 characters, upper-case hexadecimal, no braces).
set(KORVANE_FIREFOX_EXTENSION_ID "pallox@korvane.example" CACHE STRING "The extension's Firefox add-on id")
set(KORVANE_UPGRADE_CODE "30F648DF-63F4-4499-8ED7-EED59BB52A8E" CACHE STRING "The installer's upgrade code")
set(KORVANE_HELPER_EXE_GUID "EE6196B0-071E-47A1-B988-24E183F78600" CACHE STRING "The installer component GUID of the executable")
set(KORVANE_CHROMIUM_MANIFEST_GUID "986FFE13-173C-4BB4-AA22-2E3744B910CB" CACHE STRING "The installer component GUID of the Chromium-family manifest")
set(KORVANE_FIREFOX_MANIFEST_GUID "2CD80F3A-F8D6-4AA8-AFB4-19540EE0F0B6" CACHE STRING "The installer component GUID of the Firefox manifest")
# CMake's regular expressions have no repetition counts.
string(REPEAT "[0-9A-F]" 4 _hex4)
set(_guid_form "^${_hex4}${_hex4}-${_hex4}-${_hex4}-${_hex4}-${_hex4}${_hex4}${_hex4}$")
foreach(_guid KORVANE_UPGRADE_CODE KORVANE_HELPER_EXE_GUID KORVANE_CHROMIUM_MANIFEST_GUID KORVANE_FIREFOX_MANIFEST_GUID)
  if(NOT "${${_guid}}" MATCHES "${_guid_form}")
    message(FATAL_ERROR "${_guid} must be a GUID of 36 characters in upper-case hexadecimal without braces")
  endif()
endforeach()

if(KORVANE_BUILD_SUFFIX STREQUAL "")
  execute_process(COMMAND git rev-parse --short=12 HEAD WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE KORVANE_COMMIT OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(KORVANE_COMMIT)
    set(KORVANE_INFORMATIONAL_VERSION "${PROJECT_VERSION}+${KORVANE_COMMIT}")
  else()
    set(KORVANE_INFORMATIONAL_VERSION "${PROJECT_VERSION}")
  endif()
else()
  set(KORVANE_INFORMATIONAL_VERSION "${PROJECT_VERSION}+${KORVANE_BUILD_SUFFIX}")
endif()

list(LENGTH KORVANE_DEVELOPMENT_ORIGINS _dev_count)
if(NOT _dev_count EQUAL 3)
  message(FATAL_ERROR "KORVANE_DEVELOPMENT_ORIGINS must list exactly three origins")
endif()
list(GET KORVANE_DEVELOPMENT_ORIGINS 0 KORVANE_DEVELOPMENT_ORIGIN_1)
list(GET KORVANE_DEVELOPMENT_ORIGINS 1 KORVANE_DEVELOPMENT_ORIGIN_2)
list(GET KORVANE_DEVELOPMENT_ORIGINS 2 KORVANE_DEVELOPMENT_ORIGIN_3)
configure_file(${PROJECT_SOURCE_DIR}/cmake/BuildConfig.h.in ${PROJECT_BINARY_DIR}/generated/BuildConfig.h @ONLY)
add_library(korvane_build_config INTERFACE)
target_include_directories(korvane_build_config INTERFACE ${PROJECT_BINARY_DIR}/generated)
