# A build that checks the unit check's short cuts against its walk: cmake -DZOR_CROSS_CHECK_UNITS=ON.
option(ZOR_CROSS_CHECK_UNITS "Walk every equation that the unit check would pass over, and stop where they differ" OFF)
if(ZOR_CROSS_CHECK_UNITS)
  target_compile_definitions(${target} PRIVATE ZOR_CROSS_CHECK_UNITS)
endif()
