# The track manager moving a scene of a 100-character text track through 300 frames: time per call and allocations.
halvoren_bench(setframe_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/setframe_bench.cpp LIBS app)
