# One material edit through its swatch, as a slider sends one per mouse move: the ball re-rendered and the swatch file rewritten.
halvoren_bench(swatch_edit_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/swatch_edit_bench.cpp LIBS panels app)
