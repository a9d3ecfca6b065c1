# Movie textures: 100 frames of a 640 x 480 movie decoded through the image cache.
halvoren_bench(media_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/media_bench.cpp LIBS materials toolkit scene geometry core platform)
