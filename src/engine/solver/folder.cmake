# The fill-reducing orderings of SuiteSparse.
find_path(SUITESPARSE_INCLUDE_DIR amd.h PATH_SUFFIXES suitesparse REQUIRED)
find_library(AMD_LIBRARY amd REQUIRED)
find_library(COLAMD_LIBRARY colamd REQUIRED)
target_include_directories(${target} SYSTEM PRIVATE ${SUITESPARSE_INCLUDE_DIR})
target_link_libraries(${target} PRIVATE ${AMD_LIBRARY} ${COLAMD_LIBRARY})
