# The material shader: one million samples of a lit, bump-mapped, textured material.
halvoren_bench(shading_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/shading_bench.cpp LIBS materials toolkit scene geometry core platform)
