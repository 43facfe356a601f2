# Dependencies come from Debian packages; nothing is vendored.
set(KORVANE_GTEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest sources (Debian package googletest)")
set(KORVANE_SYSTEM_INCLUDE "/usr/include" CACHE PATH "Where Debian puts header-only libraries")

# nlohmann-json is header-only; the cross compiler must not see the rest of the host's /usr/include,
# so the build exposes just its folder.
set(_nlohmann_dir ${PROJECT_BINARY_DIR}/deps/include)
file(MAKE_DIRECTORY ${_nlohmann_dir})
file(CREATE_LINK ${KORVANE_SYSTEM_INCLUDE}/nlohmann ${_nlohmann_dir}/nlohmann SYMBOLIC)
add_library(nlohmann_json_headers INTERFACE)
target_include_directories(nlohmann_json_headers SYSTEM INTERFACE ${_nlohmann_dir})

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
add_subdirectory(${KORVANE_GTEST_SOURCE} ${PROJECT_BINARY_DIR}/deps/googletest EXCLUDE_FROM_ALL SYSTEM)

# zlib and the Brotli decoder undo the compressed answers of the signing API. For Windows: Debian's
# libz-mingw-w64-dev, and Brotli built from Debian's source package by tools/setup-brotli-mingw.sh.
add_library(korvane_compression INTERFACE)
if(WIN32)
  set(KORVANE_BROTLI_MINGW_DIR "/opt/korvane-pallox/brotli-mingw" CACHE PATH "Brotli built for the target by tools/setup.sh")
  find_library(KORVANE_ZLIB_LIBRARY NAMES libz.a REQUIRED)
  find_path(KORVANE_ZLIB_INCLUDE zlib.h REQUIRED)
  find_library(KORVANE_BROTLIDEC_LIBRARY libbrotlidec-static.a PATHS ${KORVANE_BROTLI_MINGW_DIR}/lib NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  find_library(KORVANE_BROTLICOMMON_LIBRARY libbrotlicommon-static.a PATHS ${KORVANE_BROTLI_MINGW_DIR}/lib NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  target_include_directories(korvane_compression SYSTEM INTERFACE ${KORVANE_ZLIB_INCLUDE} ${KORVANE_BROTLI_MINGW_DIR}/include)
  # The decoder before the common part it uses.
  target_link_libraries(korvane_compression INTERFACE ${KORVANE_ZLIB_LIBRARY} ${KORVANE_BROTLIDEC_LIBRARY} ${KORVANE_BROTLICOMMON_LIBRARY})
else()
  find_package(ZLIB REQUIRED)
  find_library(KORVANE_BROTLIDEC_LIBRARY brotlidec REQUIRED)
  find_path(KORVANE_BROTLI_INCLUDE brotli/decode.h REQUIRED)
  target_include_directories(korvane_compression SYSTEM INTERFACE ${KORVANE_BROTLI_INCLUDE})
  target_link_libraries(korvane_compression INTERFACE ZLIB::ZLIB ${KORVANE_BROTLIDEC_LIBRARY})
endif()
