# Model files of other programs: writing and reading a 1,000,000-triangle model.
halvoren_bench(models_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/models_bench.cpp LIBS exchange)
