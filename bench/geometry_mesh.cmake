# Mesh building, packing, tiling and conversions on a dense sphere.
halvoren_bench(geometry_mesh_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/geometry_mesh.cpp LIBS geometry)
