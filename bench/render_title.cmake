# The title scene through the render driver at two frame sizes; with EGL and
# OpenGL found, the same triangles drawn by llvmpipe on one thread beside it.
set(render_title_sources ${CMAKE_CURRENT_SOURCE_DIR}/render_title_bench.cpp
                         ${CMAKE_CURRENT_SOURCE_DIR}/render_title_triangles.cpp
                         ${CMAKE_CURRENT_SOURCE_DIR}/render_title_timeline.cpp
                         ${CMAKE_CURRENT_SOURCE_DIR}/render_title_cores.cpp)
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
  pkg_check_modules(RENDER_TITLE_GL QUIET IMPORTED_TARGET egl gl)
endif()
if(RENDER_TITLE_GL_FOUND)
  halvoren_bench(render_title_bench SOURCES ${render_title_sources} ${CMAKE_CURRENT_SOURCE_DIR}/render_title_llvmpipe.cpp
                 ${CMAKE_CURRENT_SOURCE_DIR}/render_title_llvmpipe_lit.cpp
                 LIBS title_scene PkgConfig::RENDER_TITLE_GL)
else()
  halvoren_bench(render_title_bench SOURCES ${render_title_sources} ${CMAKE_CURRENT_SOURCE_DIR}/render_title_nollvmpipe.cpp
                 LIBS title_scene)
endif()
