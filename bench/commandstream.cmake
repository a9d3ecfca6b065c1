# Writing and reading back a scene-sized command stream (file and memory kinds).
halvoren_bench(commandstream_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/commandstream_bench.cpp LIBS core)
