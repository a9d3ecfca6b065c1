// The comparison side of the title benchmark: the title's triangles drawn by
// Mesa's llvmpipe through EGL without a display, each with a flat colour, or
// lit per fragment as the software renderer lights them.
#pragma once

#include <string>
#include <vector>

class Camera;
class SceneX;

// A spot light as the software renderer shades by it.
struct TitleSpot {
  float position[3] = {0, 0, 0};
  float towards[3] = {0, 0, 1};  // unit, from the lit scene back to the light
  float innerCos = 1, outerCos = 1;
  float colour[3] = {1, 1, 1};
  float intensity = 1;
  bool shadows = false;
  float darkness = 0.8f;
  int softness = 6;         // the lookup's kernel is 2 softness - 1 cells across
  double outerDegrees = 0;  // the map's field of view is twice this
};

// A material as the lit path needs it: its colour (or its texture's), and
// its highlight.
struct TitleMaterial {
  float diffuse[3] = {0.8f, 0.8f, 0.8f};
  float exponent = 0, strength = 0;
  bool specular = false;
  bool textured = false;           // the colour comes from the title's texture
  float domain[4] = {0, 0, 1, 1};  // the texture's u and v range: min x, min y, max x, max y
};

struct TitleTriangles {
  Camera* camera = nullptr;      // the scene's camera the title is framed by
  std::vector<float> positions;  // three world points a triangle, x y z each
  std::vector<float> colours;    // one r g b a triangle
  // For the lit path: per corner the unit world normal the renderer shades
  // by (the face's own where the mesh keeps none) and the texture
  // coordinate (0 where none); per triangle its material's index.
  std::vector<float> normals, uvs;
  std::vector<int> materialOf;
  std::vector<TitleMaterial> materials;
  std::vector<TitleSpot> spots;
  float ambient[3] = {0, 0, 0};  // the scene's ambient lights, summed
  // The one texture the materials take, RGBA rows from its first.
  int textureWidth = 0, textureHeight = 0;
  std::vector<unsigned char> texture;
  int shadowMapSize = 512;
  size_t count() const { return colours.size() / 3; }
};

// Every triangle of the scene's extruded objects at render detail, with a
// flat colour from its material and its facing towards the key light, and
// what the lit path draws them with.
TitleTriangles collectTitleTriangles(SceneX& scene);

struct LlvmpipeResult {
  bool ran = false;
  double msPerFrame = 0;        // wall time
  double cpuMsPerFrame = 0;     // processor time of the whole process, llvmpipe's threads included
  double filterMsPerFrame = 0;  // of that, the box filter's
  double coverage = 0;          // share of the frame's pixels the title covers at all
  std::string why;              // when it did not run
};

// Whether llvmpipe can draw here (its context made on `threads` threads for
// the process), else why not.
bool llvmpipeReady(int threads, std::string* why);

// Draws the triangles seen through the scene camera's projection into a
// framebuffer `factor` times larger on each side than width x height, reads
// it back and box-filters it down to width x height; the time of a frame
// covers all three. Runs only where the benchmark was built with EGL and GL.
// llvmpipe draws on `threads` threads: the first call's count holds for the
// process.
LlvmpipeResult llvmpipeRender(const TitleTriangles& triangles, int width, int height, int factor, int frames,
                              int threads = 1);

struct LlvmpipeLitResult {
  bool ran = false;
  double msPerFrame = 0, cpuMsPerFrame = 0;  // wall time; processor time of the process
  int samples = 0;                           // per pixel, of the multisampled framebuffer
  bool shadows = false, textured = false;
  std::vector<unsigned char> image;  // width x height RGBA, top row first
  std::string why;                   // when it did not run
};

// Draws the triangles lit as the software renderer lights them: a depth map
// of each shadow-casting spot light (with `shadows`), the frame lit per
// fragment by every spot with the face texture mipmapped, coverage taken at
// the sample count nearest `samples` that llvmpipe offers and resolved,
// then read back; the time of a frame covers all of it.
LlvmpipeLitResult llvmpipeRenderLit(const TitleTriangles& triangles, int width, int height, int samples, int frames,
                                    int threads, bool shadows);
