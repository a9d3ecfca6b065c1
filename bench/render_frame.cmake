# The software frame render: a lit scene of primitives with two shadow-casting lights.
halvoren_bench(render_frame_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/render_frame_bench.cpp LIBS render)
