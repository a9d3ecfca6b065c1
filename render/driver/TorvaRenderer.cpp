/*
 * Keeps the renderer's settings in two blocks, one for the viewer and one for the render, along
 * with the last rendered image. Setters turn menu indexes into the stored numbers, and the
 * matching getters search the same tables to find the index again, so a table and both its users
 * must change together. The pixel aspect is held in both blocks. SetCrop combines the render
 * settings with the scene's camera, so it works from whatever size and aspect are set when it is
 * called.
 */
#include "render/driver/TorvaRenderer.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/Failure.h"
#include "materials/Image.h"
#include "materials/PixelTypes.h"
#include "platform/quickdraw/GWorld.h"
#include "render/driver/TorvaGLRenderWindow.h"
#include "scene/Camera.h"
#include "scene/SceneX.h"
#include "ui/toolkit/qrColor.h"
#include "ui/toolkit/qrPicture.h"

namespace {

// The pixel-aspect menu, from index 1.
constexpr float kPixelAspects[TorvaRenderer::kPixelAspectCount] = {1.0f,  0.9f, 1.2f, 1.07f, 1.42f,
                                                                   1.33f, 1.5f, 2.0f, 0.95f, 1.9f};
// Blur widths of the three filtered levels of each sample count.
constexpr float kBlurWidths[3] = {0.6f, 1.0f, 1.5f};

// The level of a sample count without filter: 2 -> 2, 3 -> 6, 4 -> 10, 5 -> 14.
int baseLevel(int samples) { return samples >= 2 && samples <= 5 ? 2 + 4 * (samples - 2) : 0; }

// Makes a settings block, turning a failed allocation into the program's own Failure.
template <class T>
std::unique_ptr<T> make() {
  try {
    return std::make_unique<T>();
  } catch (const std::bad_alloc&) {
    throw Failure::allocation("renderer settings");
  }
}

}  // namespace

// Both blocks exist once this returns, which is why the other methods use them without a null
// check.
TorvaRenderer::TorvaRenderer() {
  viewerParams = make<ViewerParams>();
  renderParams = make<RenderParams>();
}

TorvaRenderer::~TorvaRenderer() {
  // The contexts go first, while the window, picture and offscreen world still exist, so none
  // outlives a surface it may draw into.
  destroyContext(viewerContext);
  destroyContext(offscreenSceneContext);
  destroyContext(offscreenViewContext);
  destroyContext(hiQContext);
  renderWindow.reset();
  offscreenViewPicture.reset();
  if (offscreenWorld) DisposeGWorld(offscreenWorld);
  viewerParams.reset();
  renderParams.reset();
  lastImage.reset();
}

void TorvaRenderer::SetScene(SceneX* s, eRenderSceneTypes kind) {
  scene = s;
  sceneKind = kind;
  // The old image belongs to the former scene; GetPixel fails until another one is adopted.
  FreeRenderedImage();
}

void TorvaRenderer::FreeRenderedImage() { lastImage.reset(); }

// Takes ownership: the previous image is deleted, and the caller must not delete this one.
void TorvaRenderer::AdoptRenderedImage(Image* image) { lastImage.reset(image); }

bool TorvaRenderer::GetPixel(long x, long y, unsigned char& c0, unsigned char& c1, unsigned char& c2,
                             unsigned char& c3) {
  // Negative coordinates lie outside the image as much as those past its size.
  if (x < 0 || y < 0 || static_cast<double>(x) >= renderParams->width || static_cast<double>(y) >= renderParams->height)
    return false;
  // The image can be smaller than the render size. With a size of 640 by 480 and an image of 320
  // by 240, x = 700 has already returned with the outputs untouched, while x = 400 sets them to 0;
  // both answer false.
  pixelStorageClass<RGBA8Bit>* pixels = lastImage ? lastImage->storageAs<RGBA8Bit>() : nullptr;
  RGBA8Bit p{0, 0, 0, 0};
  if (!pixels || x >= lastImage->width || y >= lastImage->height ||
      pixels->getPixel(static_cast<int>(x), static_cast<int>(y), &p) != 0) {
    c0 = c1 = c2 = c3 = 0;
    return false;
  }
  c0 = p.r;
  c1 = p.g;
  c2 = p.b;
  c3 = p.a;
  return true;
}

// The member and the flag bit are changed together so that they agree.
void TorvaRenderer::SetRenderShadows(bool on) {
  renderShadows = on;
  if (on)
    renderParams->flags |= RenderParams::kShadows;
  else
    renderParams->flags &= ~RenderParams::kShadows;
}

void TorvaRenderer::SetRenderSize(double w, double h) {
  renderParams->width = w;
  renderParams->height = h;
}

void TorvaRenderer::GetRenderSize(double& w, double& h) const {
  w = renderParams->width;
  h = renderParams->height;
}

void TorvaRenderer::SetAntialiasLevel(unsigned char level) {
  int samples = 1, filter = 0;  // filter 1 to 3: the widths 0.6, 1.0, 1.5
  // From level 2 on, each sample count takes four levels: no filter, then the three widths. Level
  // 8 gives 2 + 6 / 4 = 3 samples and filter 6 % 4 = 2, a width of 1.0. Level 1 and levels out of
  // range keep one sample and no filter.
  if (level >= 2 && level <= kAntialiasLevelCount) {
    samples = 2 + (level - 2) / 4;
    filter = (level - 2) % 4;
  }
  renderParams->samplesPerSide = static_cast<uint8_t>(samples);
  renderParams->blurContrast = 0;
  if (filter == 0) {
    renderParams->blurMode = 0;
    renderParams->blurWidth = 0;
  } else {
    renderParams->blurMode = 1;
    renderParams->blurWidth = kBlurWidths[filter - 1];
  }
}

unsigned char TorvaRenderer::GetAntialiasLevel() const {
  // The way back from the stored values: 3 samples have base level 6, and a width of 1.0 is entry
  // 1, so the level is 6 + 1 + 1 = 8. Combinations the menu does not have answer 1.
  const int base = baseLevel(renderParams->samplesPerSide);
  if (renderParams->blurMode == 0) return static_cast<unsigned char>(base ? base : 1);
  if (!base) return 1;
  for (int k = 0; k < 3; ++k)
    if (std::fabs(renderParams->blurWidth - kBlurWidths[k]) < 0.01f) return static_cast<unsigned char>(base + k + 1);
  return 1;
}

float TorvaRenderer::PixelAspectRatio(int index) {
  // An unknown index means square pixels here, while SetPixelAspect ignores it and keeps the
  // present ratio.
  return index >= 1 && index <= kPixelAspectCount ? kPixelAspects[index - 1] : 1.0f;
}

void TorvaRenderer::SetPixelAspect(unsigned char index) {
  if (index < 1 || index > kPixelAspectCount) return;
  SetRenderPixelAspectRatio(kPixelAspects[index - 1]);
}

unsigned char TorvaRenderer::GetPixelAspect() const {
  // The tolerance allows for float rounding and is smaller than the gaps in the table. A ratio set
  // directly that matches no entry, such as 1.25, reports index 1.
  for (int i = 0; i < kPixelAspectCount; ++i)
    if (std::fabs(renderParams->pixelAspect - kPixelAspects[i]) < 0.01f) return static_cast<unsigned char>(i + 1);
  return 1;
}

void TorvaRenderer::SetRenderPixelAspectRatio(float ratio) {
  renderParams->pixelAspect = ratio;
  viewerParams->pixelAspect = ratio;
}

void TorvaRenderer::SetViewerSize(int w, int h) {
  viewerParams->viewWidth = w;
  viewerParams->viewHeight = h;
}

Camera* TorvaRenderer::sceneCamera() const {
  // A hook has the last word: if it answers null, the scene's first camera is not tried.
  if (sceneCameraHook) return sceneCameraHook(scene);
  if (scene && scene->cameraCount() > 0) return dynamic_cast<Camera*>(scene->camera(0));
  return nullptr;
}

void TorvaRenderer::SetCrop(int w, int h) {
  Camera* camera = sceneCamera();
  // Written as a negated test so that a height that is not a number is refused too, before the
  // division below.
  if (!camera || !(renderParams->height > 0)) return;
  VWindow view, out;
  view.x1 = w;
  view.y1 = h;
  // Width over height as displayed: 720 by 486 with a pixel aspect of 0.9 gives 648.5 / 486, about
  // 1.334.
  const double aspect = (renderParams->pixelAspect * renderParams->width + 0.5) / renderParams->height;
  camera->getRenderWindow(view, aspect, &out);
  viewerParams->cropWidth = out.x1 - out.x0;
  viewerParams->cropHeight = out.y1 - out.y0;
}

void TorvaRenderer::SetBGQrColor(const qrColor& c) {
  // The words as they are, with no colour-model conversion.
  const RGB16Bit words{c.R_NoConvert(), c.G_NoConvert(), c.B_NoConvert()};
  Color colour(words);
  colour.a = 1.0f;
  viewerParams->bgColor = colour;
}

void TorvaRenderer::GetBGQrColor(qrColor& c) const {
  const auto word = [](float v) {
    // 0.5 gives 32768; 1.0 would give 65536, one more than a word holds, so it is clamped to
    // 65535.
    return static_cast<unsigned short>(std::clamp(static_cast<double>(v) * 65536.0, 0.0, 65535.0));
  };
  const Color& colour = viewerParams->bgColor;
  c.SetRGB(word(colour.r), word(colour.g), word(colour.b));
}

void TorvaRenderer::SetGLTextures(bool on) {
  // Textures and reflection maps switch together; the other feature bits keep their state.
  const unsigned char bits = ViewerParams::kTextures | ViewerParams::kReflectionMaps;
  viewerParams->glFeatures = on ? (viewerParams->glFeatures | bits) : (viewerParams->glFeatures & ~bits);
}

void TorvaRenderer::SetAdvancedGLLighting(bool on) {
  const unsigned char bit = ViewerParams::kAdvancedLighting;
  viewerParams->glFeatures = on ? (viewerParams->glFeatures | bit) : (viewerParams->glFeatures & ~bit);
}

void TorvaRenderer::ConvertUnits(int from, int to, double resolution, double* w, double* h, double* pixelW,
                                 double* pixelH) {
  // A resolution of no size would turn every size infinite.
  const double r = resolution > 0 && std::isfinite(resolution) ? resolution : 72.0;
  *pixelW = *w;
  *pixelH = *h;
  if (from == to) return;
  // Per unit: its size in inches (s) and the factor that makes pixels of it.
  const auto inches = [r](int unit) {
    switch (unit) {
      case kPoints: return 1.0 / 72;
      case kInches: return 1.0;
      case kMillimetres: return 1.0 / 25.4;
      // Pixels come here: one pixel is 1 / r inch.
      default: return 1.0 / r;
    }
  };
  // The range test relies on kPixels being the first unit and kMillimetres the last. An unknown
  // unit leaves both factors at 1.
  const bool known = from >= kPixels && from <= kMillimetres && to >= kPixels && to <= kMillimetres;
  // 72 points to inches at a resolution of 300: s is 1/72 and p is 300/72, giving 1 inch and 300
  // pixels. The converted size is then raised to at least 1, so 1 millimetre becomes 1 inch, not
  // 0.039; the pixel size has no such floor.
  const double s = known ? inches(from) / inches(to) : 1.0;
  const double p = known && from != kPixels ? inches(from) * r : 1.0;
  *w = std::max(1.0, *w * s);
  *h = std::max(1.0, *h * s);
  *pixelW *= p;
  *pixelH *= p;
}
