# Painting the 3D-text editor's box (one layout per paint) around a long text.
halvoren_bench(textbox_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/textbox_bench.cpp LIBS panels)
