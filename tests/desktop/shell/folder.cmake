# The conversation tests run the client program.
add_dependencies(${target} zor-dde)
