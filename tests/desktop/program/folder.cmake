add_dependencies(${target} zor)
# A compiled library that a document names.
add_dependencies(${target} marking_library)
