# Audio-visual buttons play their files through Qt's media player.
target_link_libraries(${target} PUBLIC Qt6::Multimedia)
