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
