# Primitive mesh generation and inline mesh blocks.
halvoren_bench(primitives_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/primitives_bench.cpp LIBS scene)
