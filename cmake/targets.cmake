# How a folder becomes a target. Sources are found by globbing, so a new file needs no entry here.

# The program and its data files stand side by side, in the build tree as after installation.
set(ZOR_PROGRAM_FOLDER ${PROJECT_BINARY_DIR}/bin)

set(ZOR_STANDARD_HEADERS
    <algorithm> <array> <chrono> <cmath> <cstdint> <filesystem> <functional> <map> <memory>
    <optional> <span> <string> <string_view> <unordered_map> <unordered_set> <variant> <vector>
    <fmt/format.h>)

# An empty library that owns precompiled headers, for other targets to reuse.
function(zor_header_cache name)
  cmake_parse_arguments(ARG "" "" "HEADERS;LIBRARIES" ${ARGN})
  file(CONFIGURE OUTPUT ${name}.cpp CONTENT "")
  add_library(${name} STATIC ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  target_link_libraries(${name} PUBLIC fmt::fmt ${ARG_LIBRARIES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_precompile_headers(${name} PRIVATE ${ZOR_STANDARD_HEADERS} ${ARG_HEADERS})
endfunction()

# One static library <floor>_<folder> for each folder, linked to those before it, and an interface
# library <floor> for them all. A folder with further needs states them in its own folder.cmake,
# where ${target} is its library.
function(zor_floor floor)
  cmake_parse_arguments(ARG "" "BELOW" "FOLDERS" ${ARGN})
  set(earlier ${floor}_headers ${ARG_BELOW})
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/folder.cmake)
    set(extras ${sources})
    list(FILTER extras INCLUDE REGEX "folder.cmake$")
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    if(NOT sources)
      continue()
    endif()
    set(target ${floor}_${folder})
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC ${earlier})
    target_precompile_headers(${target} REUSE_FROM ${floor}_headers)
    foreach(extra IN LISTS extras)
      include(${extra})
    endforeach()
    set(earlier ${target})
    list(APPEND libraries ${target})
  endforeach()
  add_library(${floor} INTERFACE)
  target_link_libraries(${floor} INTERFACE ${earlier})
  # The libraries alone, without what links them: what the lint preset builds.
  add_custom_target(${floor}_libraries)
  add_dependencies(${floor}_libraries ${libraries})
endfunction()
