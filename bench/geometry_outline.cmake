# Union and convex extraction over the flattened outlines of every glyph of
# DejaVu Sans, beside Clipper's union of the same loops (when Clipper is
# installed; it is a test-only package).
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
  pkg_check_modules(OUTLINE_BENCH_FREETYPE QUIET IMPORTED_TARGET freetype2)
  pkg_check_modules(OUTLINE_BENCH_CLIPPER QUIET IMPORTED_TARGET polyclipping)
endif()
if(OUTLINE_BENCH_FREETYPE_FOUND)
  set(outline_bench_libs scene geometry PkgConfig::OUTLINE_BENCH_FREETYPE)
  if(OUTLINE_BENCH_CLIPPER_FOUND)
    list(APPEND outline_bench_libs PkgConfig::OUTLINE_BENCH_CLIPPER)
  endif()
  halvoren_bench(outline_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/outline_bench.cpp LIBS ${outline_bench_libs})
  if(OUTLINE_BENCH_CLIPPER_FOUND)
    target_compile_definitions(outline_bench PRIVATE HALVOREN_HAVE_CLIPPER=1)
  endif()
endif()
