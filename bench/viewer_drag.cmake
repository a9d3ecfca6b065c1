# Object drags of the viewer's manipulator over the 100 characters of a text track: moves per second, and whole drags with their release.
halvoren_bench(viewer_drag_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/viewer_drag_bench.cpp LIBS setup app)
