file(GLOB icons CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/icons/*.svg)
qt_add_resources(${target} icons PREFIX /icons BASE ${CMAKE_CURRENT_LIST_DIR}/icons FILES ${icons})

include(${PROJECT_SOURCE_DIR}/cmake/metafile_libraries.cmake)
target_link_libraries(${target} PRIVATE zor_metafile_libraries)

find_package(Fontconfig REQUIRED)
target_link_libraries(${target} PRIVATE Fontconfig::Fontconfig)
