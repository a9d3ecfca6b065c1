/*
 * Answers three llvmpipe calls without rendering: the two renders return a default result with
 * only its reason set, and the ready check returns false.
 */
#include "bench/render_title_llvmpipe.h"

LlvmpipeResult llvmpipeRender(const TitleTriangles&, int, int, int, int, int) {
  LlvmpipeResult result;
  result.why = "not built (no EGL and OpenGL development files were found)";
  return result;
}

// `why` is written through without a null check.
bool llvmpipeReady(int, std::string* why) {
  *why = "not built (no EGL and OpenGL development files were found)";
  return false;
}

LlvmpipeLitResult llvmpipeRenderLit(const TitleTriangles&, int, int, int, int, int, bool) {
  LlvmpipeLitResult result;
  result.why = "not built (no EGL and OpenGL development files were found)";
  return result;
}
