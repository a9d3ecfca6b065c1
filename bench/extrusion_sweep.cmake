# Every character of whole faces through the extrusion's styles and details:
# closed outward solids or failures with a message, and volumes against
# FreeType's outlines merged by Clipper (both test-only packages: the tool is
# built only where they are installed).
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
  pkg_check_modules(EXTRUSION_SWEEP_FREETYPE QUIET IMPORTED_TARGET freetype2)
  pkg_check_modules(EXTRUSION_SWEEP_CLIPPER QUIET IMPORTED_TARGET polyclipping)
endif()
if(EXTRUSION_SWEEP_FREETYPE_FOUND AND EXTRUSION_SWEEP_CLIPPER_FOUND)
  halvoren_bench(extrusion_sweep SOURCES ${CMAKE_CURRENT_LIST_DIR}/extrusion_sweep.cpp
                 LIBS scene platform PkgConfig::EXTRUSION_SWEEP_FREETYPE PkgConfig::EXTRUSION_SWEEP_CLIPPER)
endif()
