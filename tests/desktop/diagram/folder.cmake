# The media tests look at Qt's player inside a button's movie, which the program itself reaches only through
# the module that it loads.
target_link_libraries(${target} PRIVATE Qt6::Multimedia)
