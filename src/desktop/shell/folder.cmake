add_executable(zor ${PROJECT_SOURCE_DIR}/src/main.cpp)
target_link_libraries(zor PRIVATE ${target})
set_target_properties(zor PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZOR_PROGRAM_FOLDER})
add_dependencies(zor zor_data)
install(TARGETS zor DESTINATION bin)

# The server of the conversations with other programs, and its client beside the program.
target_link_libraries(${target} PUBLIC Qt6::Network)
add_executable(zor-dde ${PROJECT_SOURCE_DIR}/src/zor_dde.cpp)
target_link_libraries(zor-dde PRIVATE engine_platform Qt6::Network)
set_target_properties(zor-dde PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZOR_PROGRAM_FOLDER})
add_dependencies(zor zor-dde)
install(TARGETS zor-dde DESTINATION bin)
