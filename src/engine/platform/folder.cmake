target_link_libraries(${target} PUBLIC ${CMAKE_DL_LIBS})
# The version check's download. Only the headers: the library is loaded when a download needs it.
find_package(CURL REQUIRED)
target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:CURL::libcurl,INTERFACE_INCLUDE_DIRECTORIES>)
# The start passwords of distributable programs.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET GLOBAL libsodium)
target_link_libraries(${target} PRIVATE PkgConfig::SODIUM)
