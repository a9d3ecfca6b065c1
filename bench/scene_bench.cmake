# Scenes of many members: reading, writing to a file and to memory, closing.
halvoren_bench(scene_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/scene_bench.cpp LIBS scene)
