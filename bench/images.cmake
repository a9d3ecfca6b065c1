# Image files and filters: 4096 x 4096 JPEG and Targa files read and written
# beside libjpeg's own programs, and a 2048 x 2048 blur.
halvoren_bench(images_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/images_bench.cpp LIBS materials toolkit scene geometry core platform)
