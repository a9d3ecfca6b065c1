// Mesa's llvmpipe through EGL on the surfaceless platform: no display, one
// rasterizer thread, a framebuffer object as the target.
#include <chrono>
#include <cstdint>
#include <string>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

// Draws the title's flat-coloured triangles into an enlarged offscreen framebuffer, reads the
// pixels back, averages each block down to one output pixel and reports wall, processor and filter
// time a frame. The EGL context is made on the first call of either public function and shared
// from then on, so a failure to make it is remembered and reported again. Each public function
// looks at the context's error and renderer name before going further.
#define GL_GLEXT_PROTOTYPES 1
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include "bench/render_title_llvmpipe.h"
#include "scene/Camera.h"

namespace {

// One display and context for the whole run.
struct Context {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  std::string renderer;
  std::string error;

  // Each failure fills `error` and returns at once. Whatever was made by then stays in `display`
  // and `context`, whose empty defaults tell the destructor how far this got.
  explicit Context(int threads) {
    // llvmpipe on the threads asked for, whatever the machine offers.
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);
    // These are set before EGL is initialised because Mesa reads them while it brings its driver
    // up. The last argument lets them replace values the environment already holds.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("GALLIUM_DRIVER", "llvmpipe", 1);
    auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getDisplay) {
      error = "EGL has no eglGetPlatformDisplayEXT";
      return;
    }
    display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
      error = "no surfaceless EGL display";
      return;
    }
    // EGL looks for window-capable configurations unless told otherwise, and a surfaceless display
    // has no windows, hence the pbuffer bit.
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config;
    EGLint count = 0;
    // The API is bound before the context is made, since EGL's default is OpenGL ES.
    // eglChooseConfig can succeed with no match, so the count is tested too.
    if (!eglBindAPI(EGL_OPENGL_API) || !eglChooseConfig(display, attributes, &config, 1, &count) || count < 1) {
      error = "no OpenGL configuration";
      return;
    }
    // No version or profile is asked for, which keeps the display lists and glBegin of
    // llvmpipeRender available.
    context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
      error = "no OpenGL context without a surface";
      return;
    }
    renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  }
  ~Context() {
    if (display == EGL_NO_DISPLAY) return;
    // The context is released first, as EGL puts off destroying one that is still current.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
    eglTerminate(display);
  }
  bool ok() const { return error.empty(); }
};

Context& context(int threads) {
  // Built on the first call only; `threads` has no effect afterwards.
  static Context c(threads);
  return c;
}

double processSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

// Each output pixel the mean of its factor x factor block of `big`
// (width * factor by height * factor, RGBA): the block's rows are summed
// down whole rows first, so every read streams and the sums vectorise, then
// across. `columnSums` holds a big row's channels.
void boxFilter(const unsigned char* big, int width, int height, int factor, unsigned char* small,
               std::vector<uint16_t>& columnSums) {
  const size_t rowBytes = static_cast<size_t>(width) * factor * 4;
  // Sixteen bits hold a column's sum up to a factor of 257, as 257 * 255 = 65535. `columnSums`
  // needs at least `rowBytes` entries.
  const int n = factor * factor;
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = big + static_cast<size_t>(y) * factor * rowBytes;
    // The first row is assigned, not added, which clears the sums of the output row before.
    for (size_t i = 0; i < rowBytes; ++i) columnSums[i] = row[i];
    for (int j = 1; j < factor; ++j) {
      row += rowBytes;
      for (size_t i = 0; i < rowBytes; ++i) columnSums[i] = static_cast<uint16_t>(columnSums[i] + row[i]);
    }
    unsigned char* out = small + static_cast<size_t>(y) * width * 4;
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int i = 0; i < factor; ++i) sum += columnSums[(static_cast<size_t>(x) * factor + i) * 4 + c];
        // The division truncates: at factor 2, channel values 255, 255, 0 and 0 sum to 510 and
        // give 127.
        out[4 * x + c] = static_cast<unsigned char>(sum / n);
      }
  }
}

}  // namespace

bool llvmpipeReady(int threads, std::string* why) {
  Context& gl = context(threads);
  if (!gl.ok()) {
    *why = gl.error;
    return false;
  }
  // Mesa may still pick another driver, so the name it reports decides.
  if (gl.renderer.find("llvmpipe") == std::string::npos) {
    *why = "the OpenGL renderer is " + gl.renderer + ", not llvmpipe";
    return false;
  }
  return true;
}

// An early return leaves `ran` false with the reason in `why`. `frames`, `width` and `height` must
// be above zero, as the results are divided by them.
LlvmpipeResult llvmpipeRender(const TitleTriangles& triangles, int width, int height, int factor, int frames,
                              int threads) {
  LlvmpipeResult result;
  Context& gl = context(threads);
  if (!gl.ok()) {
    result.why = gl.error;
    return result;
  }
  if (gl.renderer.find("llvmpipe") == std::string::npos) {
    result.why = "the OpenGL renderer is " + gl.renderer + ", not llvmpipe";
    return result;
  }
  if (!triangles.camera) {
    result.why = "the scene has no camera";
    return result;
  }
  const int bw = width * factor, bh = height * factor;
  GLint largest = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
  if (bw > largest || bh > largest) {
    result.why = "a framebuffer of " + std::to_string(bw) + "x" + std::to_string(bh) + " is larger than llvmpipe's";
    return result;
  }
  GLuint framebuffer = 0, buffers[2] = {0, 0};
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glGenRenderbuffers(2, buffers);
  glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, bw, bh);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
  glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, bw, bh);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    result.why = "the framebuffer is incomplete";
  } else {
    // The triangles go into a display list once, outside the timing.
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glBegin(GL_TRIANGLES);
    for (size_t t = 0; t < triangles.count(); ++t) {
      // The three-component call sets alpha to 1, which the coverage count below relies on.
      glColor3fv(&triangles.colours[3 * t]);
      for (int k = 0; k < 3; ++k) glVertex3fv(&triangles.positions[9 * t + 3 * k]);
    }
    glEnd();
    glEndList();

    const Matrix4 view = inverse(triangles.camera->worldMatrix());
    // The output's proportions serve for the enlarged frame too, since the factor cancels out.
    const Matrix4 projection = triangles.camera->renderProjectionMatrix(static_cast<double>(width) / height);
    std::vector<unsigned char> big(static_cast<size_t>(bw) * bh * 4), small(static_cast<size_t>(width) * height * 4);
    std::vector<uint16_t> columnSums(static_cast<size_t>(bw) * 4);
    double filterSeconds = 0;
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = processSeconds();
    for (int f = 0; f < frames; ++f) {
      glViewport(0, 0, bw, bh);
      // Alpha is cleared to 0, so after filtering it holds the share of a pixel that triangles
      // cover.
      glClearColor(0, 0, 0, 0);
      glColor4f(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      glEnable(GL_DEPTH_TEST);
      glShadeModel(GL_FLAT);
      // Row-vector matrices laid out row by row are OpenGL's column order.
      glMatrixMode(GL_PROJECTION);
      glLoadMatrixd(&projection.m[0][0]);
      glMatrixMode(GL_MODELVIEW);
      glLoadMatrixd(&view.m[0][0]);
      glCallList(list);
      // Reading back waits for the drawing to finish, so llvmpipe's deferred rasterizing falls
      // inside the timing.
      glReadPixels(0, 0, bw, bh, GL_RGBA, GL_UNSIGNED_BYTE, big.data());
      const double filterStart = processSeconds();
      boxFilter(big.data(), width, height, factor, small.data(), columnSums);
      filterSeconds += processSeconds() - filterStart;
    }
    result.msPerFrame =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
    result.cpuMsPerFrame = (processSeconds() - cpuStart) * 1000 / frames;
    result.filterMsPerFrame = filterSeconds * 1000 / frames;
    result.ran = true;
    size_t covered = 0;
    // Counts alpha bytes of the last frame. At factor 4, a single covered sample gives 255 / 16 =
    // 15 and still counts.
    for (size_t i = 3; i < small.size(); i += 4) covered += small[i] > 0;
    result.coverage = static_cast<double>(covered) / (static_cast<size_t>(width) * height);
    glDeleteLists(list, 1);
  }
  // An incomplete framebuffer comes through here as well, so the shared context keeps none of
  // these objects.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteRenderbuffers(2, buffers);
  glDeleteFramebuffers(1, &framebuffer);
  return result;
}
