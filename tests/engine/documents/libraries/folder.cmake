foreach(source ${PROJECT_SOURCE_DIR}/examples/library/example_library.c ${CMAKE_CURRENT_LIST_DIR}/faulty_library.c
               ${CMAKE_CURRENT_LIST_DIR}/marking_library.c)
  cmake_path(GET source STEM library)
  add_library(${library} MODULE ${source})
  target_include_directories(${library} PRIVATE ${PROJECT_SOURCE_DIR}/src/engine/solver/outside)
  target_compile_options(${library} PRIVATE -Wno-unused-parameter)
  target_link_libraries(${library} PRIVATE m)
  add_dependencies(${target} ${library})
endforeach()
