target_link_libraries(${target} PUBLIC ${CMAKE_DL_LIBS})
# The version check's download.
find_package(CURL REQUIRED)
target_link_libraries(${target} PUBLIC CURL::libcurl)
