# NASA.DAT is written from a table of polynomials: ours of the common gases, or a larger one.
set(ZOR_NASA_TABLE ${CMAKE_CURRENT_LIST_DIR}/gases.csv CACHE FILEPATH
    "The table of gases for NASA.DAT, in the form of data/nasa/gases.csv")

add_executable(write_nasa_dat ${CMAKE_CURRENT_LIST_DIR}/write_nasa_dat.cpp)
target_link_libraries(write_nasa_dat PRIVATE engine_platform)

set(nasa_folder USERLIB/ZOR_SYSTEM)
set(nasa_file ${ZOR_PROGRAM_FOLDER}/${nasa_folder}/NASA.DAT)
add_custom_command(OUTPUT ${nasa_file} DEPENDS write_nasa_dat ${ZOR_NASA_TABLE} VERBATIM
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${ZOR_PROGRAM_FOLDER}/${nasa_folder}
                   COMMAND write_nasa_dat ${ZOR_NASA_TABLE} ${nasa_file})
add_custom_target(nasa_dat DEPENDS ${nasa_file})
add_dependencies(zor_data nasa_dat)
install(FILES ${nasa_file} DESTINATION bin/${nasa_folder})
