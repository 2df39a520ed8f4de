# The conversation tests run the client program.
add_dependencies(${target} zor-dde)
# Function Info asks compiled libraries for their examples.
add_dependencies(${target} example_library faulty_library)
