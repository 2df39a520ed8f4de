add_dependencies(${target} zor)
