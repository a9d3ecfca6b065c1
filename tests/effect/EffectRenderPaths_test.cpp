// The frame's other two paths on the headless OpenGL: the high-quality
// OpenGL render the scene's settings choose and the draft (the host's low
// quality), each drawing the title where the software renderer does.
#include "tests/effect/EffectRenderSupport.h"

namespace effecttest {
namespace {

// How many of the pixels either frame covers both cover. A pixel is
// covered where it differs from the frame's corner, which the title leaves
// empty (transparent in a software frame, the viewer's background in a
// draft).
double sharedCover(const HostLayer& a, const HostLayer& b) {
  const std::vector<uint32_t> pa = pixelsOf(a), pb = pixelsOf(b);
  long both = 0, either = 0;
  for (size_t i = 0; i < pa.size() && i < pb.size(); ++i) {
    const bool inA = pa[i] != pa.front(), inB = pb[i] != pb.front();
    both += inA && inB;
    either += inA || inB;
  }
  return either ? double(both) / double(either) : 0.0;
}

class EffectRenderPaths : public EffectRender {
 protected:
  static constexpr A_long kHeld = 30 * kFrame;
  // The frame drawn by another path shows the title where the software
  // renderer's does, and is not the software renderer's frame.
  void expectTheTitleAsTheSoftwareRendererDrawsIt(const HostLayer& frame) {
    const HostLayer software = render(sceneInstance(exampleTitle()), kHeld);
    ASSERT_GT(drawnPixels(software), kWidth * kHeight / 20);
    EXPECT_GT(drawnPixels(frame), kWidth * kHeight / 20);
    EXPECT_GT(sharedCover(frame, software), 0.6);
    EXPECT_NE(pixelsOf(frame), pixelsOf(software));
  }
};

TEST_F(EffectRenderPaths, TheHighQualityOpenGLPathDrawsTheTitle) {
  const std::string text = replaced(exampleTitle(), "RenderMethod \"1\"", "RenderMethod \"2\"");
  expectTheTitleAsTheSoftwareRendererDrawsIt(render(sceneInstance(text), kHeld));
}

// The offscreen draw once left the context's viewport empty, so the draft
// came back as the background alone.
TEST_F(EffectRenderPaths, TheDraftDrawsTheTitle) {
  host.quality = 0;  // the host's draft
  const HostLayer draft = render(sceneInstance(exampleTitle()), kHeld);
  host.quality = 1;
  expectTheTitleAsTheSoftwareRendererDrawsIt(draft);
}

}  // namespace
}  // namespace effecttest
