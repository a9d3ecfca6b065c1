# The software renderer's visibility and tile stages on a dense mesh.
halvoren_bench(render_tiles_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/render_tiles_bench.cpp LIBS render)
