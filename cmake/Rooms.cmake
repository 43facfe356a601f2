# One static library per room. A room's sources see only the headers of the rooms it names as its
# dependencies (and of the libraries it links), so an include across a forbidden edge fails to compile:
# each room exposes its folders' headers, file by file, under an include root of its own in the build tree.
# Rooms are declared bottom to top, and a room may only depend on rooms already declared, so the rooms
# cannot form a cycle.

# korvane_expose_headers(TARGET SCOPE FOLDER...): the headers directly inside each FOLDER (a path relative
# to the source root) become includable as "FOLDER/Name.h" for TARGET and, with SCOPE PUBLIC or INTERFACE,
# for whoever links it. Subfolders (testing/ among them) are not exposed with their parent.
function(korvane_expose_headers target scope)
  set(root ${PROJECT_BINARY_DIR}/rooms/${target})
  file(REMOVE_RECURSE ${root})
  foreach(folder IN LISTS ARGN)
    file(MAKE_DIRECTORY ${root}/${folder})
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/${folder} ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    foreach(header IN LISTS headers)
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder}/${header} ${root}/${folder}/${header} SYMBOLIC)
    endforeach()
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# korvane_room(TARGET FOLDERS folder... [SOURCES file...] [DEPENDS target...]): a room library of the
# product or of its test support. Sources are relative to the calling folder.
function(korvane_room target)
  cmake_parse_arguments(ARG "" "" "FOLDERS;SOURCES;DEPENDS" ${ARGN})
  foreach(dependency IN LISTS ARG_DEPENDS)
    if(NOT TARGET ${dependency})
      message(FATAL_ERROR "${target} may only build on what lies below it; ${dependency} does not (yet)")
    endif()
  endforeach()
  if(ARG_SOURCES)
    add_library(${target} STATIC ${ARG_SOURCES})
    korvane_expose_headers(${target} PUBLIC ${ARG_FOLDERS})
    target_link_libraries(${target} PUBLIC korvane_settings ${ARG_DEPENDS})
  else()
    add_library(${target} INTERFACE)
    korvane_expose_headers(${target} INTERFACE ${ARG_FOLDERS})
    target_link_libraries(${target} INTERFACE korvane_settings ${ARG_DEPENDS})
  endif()
endfunction()
