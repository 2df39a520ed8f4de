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
