# The render window painting a 4096 x 3112 rendered picture, with and
# without coverage, in a screen-sized window and in one as large as the picture.
if(TARGET panels)
  halvoren_bench(renderwindow_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/renderwindow_bench.cpp LIBS panels)
endif()
