# The animation panes' direction control painting itself: the direction scene rendered and copied into its picture.
if(TARGET setup)
  halvoren_bench(direction_control_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/direction_control_bench.cpp LIBS setup)
endif()
