# A model of a million triangles written and read in the Cinema 4D and LightWave formats.
halvoren_bench(models_c4d_lwo_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/models_c4d_lwo_bench.cpp LIBS exchange)
