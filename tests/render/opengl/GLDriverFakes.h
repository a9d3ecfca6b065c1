// Fakes of the OpenGL frames the render driver draws: the scene viewer
// records what it was handed and fills the frame (or what the test asks
// for), the other views record their calls, and the context maker counts
// the contexts made and the alpha bits of their formats. The real calls
// come back when the fakes go.
#pragma once

#include <GL/gl.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/gl/AGL.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/Camera.h"
#include "scene/SceneX.h"
#include "scene/VeskInterrupt.h"
#include "tests/render/PicturePixels.h"

namespace gldrivertest {

// One call of the scene viewer.
struct ViewerCall {
  ViewerParams params;
  double pixelAspect = 0;
  bool startFrame = false;
  double cameraAspect = 0;  // "dflt_cam"'s, else the first camera's, at the call
  bool busyCursor = false;
};

// Clears the frame to one colour (red, green, blue, alpha, 0 to 1).
inline void clearTo(const std::array<float, 4>& c) {
  glClearColor(c[0], c[1], c[2], c[3]);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

class FakeGLDraws {
 public:
  FakeGLDraws() {
    VeskSetInterrupted(false, 0);
    TorvaRenderer::GLDrawCalls calls = TorvaRenderer::defaultGLDrawCalls();
    calls.sceneViewer = [this](SceneX* scene, ViewerParams* params, WaitCursor* busy, unsigned int*, double aspect,
                               bool start) {
      ViewerCall call{*params, aspect, start, 0, busy != nullptr};
      Camera* camera = scene ? dynamic_cast<Camera*>(scene->camera("dflt_cam")) : nullptr;
      if (!camera && scene && scene->cameraCount() > 0) camera = dynamic_cast<Camera*>(scene->camera(0));
      if (camera) call.cameraAspect = camera->getAspectRatio();
      calls_.push_back(call);
      if (draw) draw(static_cast<int>(calls_.size()) - 1);
      return answer;
    };
    calls.lightingViewer = [this](SceneX*, CameraX*, ViewerParams*, Light*) {
      views.push_back("lighting");
      return 0;
    };
    calls.profileViewer = [this](SceneX*, CameraX*, ProfileManipView*, ViewerParams*) {
      views.push_back("profile");
      return 0;
    };
    calls.cropArea = [this](ViewerParams*) { views.push_back("crop"); };
    calls.gridOverlays = [this](ViewerParams*) { views.push_back("grid"); };
    calls.displayOpen = [this] {
      views.push_back("display lists");
      return 0;
    };
    calls.createContext = [this](AGLPixelFormat format) -> AGLContext {
      GLint alpha = -1, offscreen = -1;
      aglDescribePixelFormat(format, AGL_ALPHA_SIZE, &alpha);
      aglDescribePixelFormat(format, AGL_OFFSCREEN, &offscreen);
      formats.push_back({alpha, offscreen});
      return failContexts ? nullptr : aglCreateContext(format, nullptr);
    };
    TorvaRenderer::setGLDrawCalls(calls);
  }
  ~FakeGLDraws() {
    TorvaRenderer::setGLDrawCalls(TorvaRenderer::defaultGLDrawCalls());
    VeskSetInterrupted(false, 0);
  }
  FakeGLDraws(const FakeGLDraws&) = delete;
  FakeGLDraws& operator=(const FakeGLDraws&) = delete;

  const std::vector<ViewerCall>& calls() const { return calls_; }

  // What a scene-viewer call draws (the pass number given) and answers.
  std::function<void(int)> draw = [](int) { clearTo({1, 0, 0, 1}); };
  int answer = 0;
  bool failContexts = false;

  struct Format {
    GLint alpha, offscreen;
  };
  std::vector<Format> formats;     // one per context made
  std::vector<std::string> views;  // the other frames drawn, in order

 private:
  std::vector<ViewerCall> calls_;
};

}  // namespace gldrivertest
