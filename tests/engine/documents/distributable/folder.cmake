# These tests open the archives that the program writes with the zip library itself.
target_link_libraries(${target} PRIVATE PkgConfig::LIBZIP)
