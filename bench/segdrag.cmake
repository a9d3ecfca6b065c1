# A block drag coordinated across 50 rows of the animation window's track area: time per mouse move.
halvoren_bench(segdrag_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/segdrag_bench.cpp LIBS animui app)
