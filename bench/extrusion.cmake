# Extruded, bevelled text: build time per character and closed-solid counts.
halvoren_bench(extrusion_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/extrusion_bench.cpp LIBS scene)
