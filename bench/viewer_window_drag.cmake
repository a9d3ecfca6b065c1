# Object drags over the title scene through the viewer window, its OpenGL preview repainting after every move: moves a second with and without the preview, and a whole drag with its release.
halvoren_bench(viewer_window_drag_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/viewer_window_drag_bench.cpp LIBS setup title_scene app)
