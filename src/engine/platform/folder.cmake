target_link_libraries(${target} PUBLIC ${CMAKE_DL_LIBS})
# The version check's download.
find_package(CURL REQUIRED)
target_link_libraries(${target} PUBLIC CURL::libcurl)
# The start passwords of distributable programs.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET GLOBAL libsodium)
target_link_libraries(${target} PRIVATE PkgConfig::SODIUM)
