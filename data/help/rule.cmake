# The help pages: the documents of docs/, a contents page and the list of help numbers, in bin/help.
file(GLOB help_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
list(APPEND help_pages ${CMAKE_CURRENT_LIST_DIR}/contents.md ${CMAKE_CURRENT_LIST_DIR}/contexts.txt)
set(help_folder ${ZOR_PROGRAM_FOLDER}/help)
set(help_copies)
foreach(page IN LISTS help_pages)
  get_filename_component(name ${page} NAME)
  add_custom_command(OUTPUT ${help_folder}/${name} DEPENDS ${page} VERBATIM
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${help_folder}
                     COMMAND ${CMAKE_COMMAND} -E copy ${page} ${help_folder}/${name})
  list(APPEND help_copies ${help_folder}/${name})
endforeach()
add_custom_target(help_pages DEPENDS ${help_copies})
add_dependencies(zor_data help_pages)
install(FILES ${help_copies} DESTINATION bin/help)

if(ZOR_DESKTOP)
# The manual, made from the same pages, and the page of new features.
add_executable(write_manual ${CMAKE_CURRENT_LIST_DIR}/write_manual.cpp)
target_link_libraries(write_manual PRIVATE Qt6::Gui)
set(manual ${ZOR_PROGRAM_FOLDER}/ZOR_MANUAL.PDF)
set(new_features ${ZOR_PROGRAM_FOLDER}/NewFeatures.htm)
add_custom_command(OUTPUT ${manual} DEPENDS write_manual ${help_copies} VERBATIM
                   COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                           $<TARGET_FILE:write_manual> pdf ${manual} ${help_folder})
add_custom_command(OUTPUT ${new_features} DEPENDS write_manual ${PROJECT_SOURCE_DIR}/docs/new-features.md VERBATIM
                   COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                           $<TARGET_FILE:write_manual> html ${new_features}
                           ${PROJECT_SOURCE_DIR}/docs/new-features.md)
add_custom_target(manual DEPENDS ${manual} ${new_features})
add_dependencies(zor_data manual)
install(FILES ${manual} ${new_features} DESTINATION bin)
endif()
