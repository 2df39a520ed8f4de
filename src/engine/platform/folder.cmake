target_link_libraries(${target} PUBLIC ${CMAKE_DL_LIBS})
find_package(PkgConfig REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET GLOBAL libsodium)
target_link_libraries(${target} PRIVATE PkgConfig::SODIUM)
