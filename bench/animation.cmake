# A 100-character text track of a pose, a transition and a pose, baked and evaluated at every frame of 300.
halvoren_bench(animation_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/animation_bench.cpp LIBS animation materials toolkit scene geometry core platform)
