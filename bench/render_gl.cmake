# The title scene through the render driver's OpenGL paths at 1920x1080:
# the preview frame (the offscreen draft draw) and the high-quality render.
halvoren_bench(render_gl_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/render_gl_bench.cpp LIBS title_scene)
