// The comparison side of the title benchmark: the title's triangles, each
// with a flat colour, drawn by Mesa's llvmpipe through EGL without a display.
#pragma once

#include <string>
#include <vector>

class Camera;
class SceneX;

struct TitleTriangles {
  Camera* camera = nullptr;      // the scene's camera the title is framed by
  std::vector<float> positions;  // three world points a triangle, x y z each
  std::vector<float> colours;    // one r g b a triangle
  size_t count() const { return colours.size() / 3; }
};

// Every triangle of the scene's extruded objects at render detail, with a
// flat colour from its material and its facing towards the key light.
TitleTriangles collectTitleTriangles(SceneX& scene);

struct LlvmpipeResult {
  bool ran = false;
  double msPerFrame = 0;        // wall time
  double cpuMsPerFrame = 0;     // processor time of the whole process, llvmpipe's threads included
  double filterMsPerFrame = 0;  // of that, the box filter's
  double coverage = 0;          // share of the frame's pixels the title covers at all
  std::string why;              // when it did not run
};

// Draws the triangles seen through the scene camera's projection into a
// framebuffer `factor` times larger on each side than width x height, reads
// it back and box-filters it down to width x height; the time of a frame
// covers all three. Runs only where the benchmark was built with EGL and GL.
// llvmpipe draws on `threads` threads: the first call's count holds for the
// process.
LlvmpipeResult llvmpipeRender(const TitleTriangles& triangles, int width, int height, int factor, int frames,
                              int threads = 1);
