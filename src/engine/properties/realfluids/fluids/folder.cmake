# Each fluid's data file is built into the program: a generated source holds their texts.
file(GLOB fluid_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.json)
set(fluid_sources ${CMAKE_CURRENT_BINARY_DIR}/fluid_files.cpp)
add_custom_command(
  OUTPUT ${fluid_sources}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${fluid_sources} -DFOLDER=${CMAKE_CURRENT_LIST_DIR}
          -P ${CMAKE_CURRENT_LIST_DIR}/embed_fluid_files.cmake
  DEPENDS ${fluid_files} ${CMAKE_CURRENT_LIST_DIR}/embed_fluid_files.cmake
  COMMENT "Building the fluids' data files into the program"
  VERBATIM)
target_sources(${target} PRIVATE ${fluid_sources})
