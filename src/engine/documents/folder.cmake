find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET GLOBAL libzip)
# Only the headers: the library is loaded when an archive is first packed or unpacked.
target_include_directories(${target} PRIVATE ${LIBZIP_INCLUDE_DIRS})
