install(FILES ${CMAKE_CURRENT_LIST_DIR}/zor_library.h DESTINATION include)
