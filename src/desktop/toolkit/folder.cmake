file(GLOB icons CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/icons/*.svg)
qt_add_resources(${target} icons PREFIX /icons BASE ${CMAKE_CURRENT_LIST_DIR}/icons FILES ${icons})

include(${PROJECT_SOURCE_DIR}/cmake/metafile_libraries.cmake)
target_link_libraries(${target} PRIVATE zor_metafile_libraries)

find_package(Fontconfig REQUIRED)
target_link_libraries(${target} PRIVATE Fontconfig::Fontconfig)

# Qt's media player lives in a module that the program carries inside itself and loads with the first movie;
# see movie_playback.h. The module is stripped: only its entry is looked up.
add_library(zor_media MODULE ${PROJECT_SOURCE_DIR}/src/desktop/media/movie_playback_module.cpp)
target_link_libraries(zor_media PRIVATE Qt6::Multimedia)
target_include_directories(zor_media PRIVATE ${PROJECT_SOURCE_DIR}/src)
set_target_properties(zor_media PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_link_options(zor_media PRIVATE -s)
set(media_bytes ${CMAKE_CURRENT_BINARY_DIR}/movie_playback_module_bytes.cpp)
add_custom_command(
  OUTPUT ${media_bytes}
  COMMAND ${CMAKE_COMMAND} -DINPUT=$<TARGET_FILE:zor_media> -DOUTPUT=${media_bytes} -DNAME=kMoviePlaybackModule
          -P ${PROJECT_SOURCE_DIR}/cmake/embed_bytes.cmake
  DEPENDS zor_media ${PROJECT_SOURCE_DIR}/cmake/embed_bytes.cmake
  VERBATIM)
target_sources(${target} PRIVATE ${media_bytes})
set_source_files_properties(${media_bytes} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
