# Building the font list (names, order, groups, menu) from the installed fonts.
halvoren_bench(fontlist_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/fontlist_bench.cpp LIBS app)
