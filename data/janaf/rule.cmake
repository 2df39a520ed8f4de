# gases.csv holds seven-coefficient fits, split at 1000 K, to the polynomials of NASA/TP-2002-211556.
add_executable(write_janaf ${CMAKE_CURRENT_LIST_DIR}/write_janaf.cpp)
target_link_libraries(write_janaf PRIVATE engine_platform)
add_custom_command(OUTPUT ${ZOR_PROGRAM_FOLDER}/JANAF.DLP DEPENDS write_janaf ${CMAKE_CURRENT_LIST_DIR}/gases.csv
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${ZOR_PROGRAM_FOLDER}
                   COMMAND write_janaf ${CMAKE_CURRENT_LIST_DIR}/gases.csv ${ZOR_PROGRAM_FOLDER}/JANAF.DLP VERBATIM)
add_custom_target(janaf_data DEPENDS ${ZOR_PROGRAM_FOLDER}/JANAF.DLP)
add_dependencies(zor_data janaf_data)
install(FILES ${ZOR_PROGRAM_FOLDER}/JANAF.DLP DESTINATION bin)
