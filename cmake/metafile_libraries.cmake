# The converters that turn enhanced and placeable Windows metafiles into SVG: Debian's libemf2svg-dev and
# libwmf-dev. One target for the toolkit and for the fuzzer that feeds them. Only their headers: the program
# loads the libraries when it first converts a metafile.
if(NOT TARGET zor_metafile_libraries)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(LIBWMF REQUIRED IMPORTED_TARGET GLOBAL libwmf)
  find_library(EMF2SVG_LIBRARY emf2svg REQUIRED)
  # The library under the converter, which Debian ships without a header; its record checks are called.
  find_library(UEMF_LIBRARY NAMES uemf libuemf.so.0 REQUIRED)
  find_path(EMF2SVG_INCLUDE_DIR emf2svg.h REQUIRED)
  add_library(zor_metafile_libraries INTERFACE)
  target_include_directories(zor_metafile_libraries SYSTEM INTERFACE ${EMF2SVG_INCLUDE_DIR}
                             $<TARGET_PROPERTY:PkgConfig::LIBWMF,INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_options(zor_metafile_libraries INTERFACE
                         $<TARGET_PROPERTY:PkgConfig::LIBWMF,INTERFACE_COMPILE_OPTIONS>)
endif()
