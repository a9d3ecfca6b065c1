# Reading glyph outlines: our TrueType and Type 1 parsers beside FreeType.
halvoren_bench(fonts_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/fonts_bench.cpp LIBS scene geometry core platform)
