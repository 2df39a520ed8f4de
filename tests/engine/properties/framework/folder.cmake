# A stand-in for the REFPROP library that records what it is sent.
add_library(recording_refprop MODULE ${CMAKE_CURRENT_LIST_DIR}/recording_refprop.cpp)
set_target_properties(recording_refprop PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
add_dependencies(${target} recording_refprop)
