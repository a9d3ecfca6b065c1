// The driver's render into a picture: the frame (or the frame fitted into a
// preview), turned top row first and composited as the settings say.
#include <algorithm>
#include <memory>
#include <new>

#include "core/Diagnostics.h"
#include "core/ScopeGuard.h"
#include "core/WaitCursor.h"
#include "materials/Image.h"
#include "materials/ImageMap.h"
#include "materials/ImageMedia.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/Camera.h"
#include "ui/toolkit/qrPicture.h"

namespace {

unsigned char byteOf(double v) { return static_cast<unsigned char>(std::clamp(v, 0.0, 255.0)); }

// A frame pixel (red, green, blue, alpha) over a background colour into a
// picture pixel (alpha, red, green, blue). keepAlpha keeps the frame's
// coverage (over the background's alpha); otherwise the result is opaque.
void compositeOver(const unsigned char rgba[4], const Color& bg, bool keepAlpha, unsigned char* out) {
  const double f = rgba[3] / 255.0;
  const double back[3] = {bg.r, bg.g, bg.b};
  unsigned char c[3];
  for (int k = 0; k < 3; ++k) c[k] = byteOf(rgba[k] * f + back[k] * 255.0 * (1.0 - f));
  const unsigned char alpha = keepAlpha ? byteOf(rgba[3] + (1.0 - f) * bg.a * 255.0) : 255;
  // A partly covered pixel is stored unpremultiplied.
  if (alpha >= 1 && alpha <= 254)
    for (unsigned char& v : c) v = byteOf(v * 255.0 / alpha);
  out[0] = alpha;
  out[1] = c[0];
  out[2] = c[1];
  out[3] = c[2];
}

}  // namespace

qrPicture* TorvaRenderer::RenderToPicture(int width, int height, bool fit, double pixelAspect) {
  std::unique_ptr<qrPicture> picture;
  try {
    picture = std::make_unique<qrPicture>(width, height, 32);
  } catch (const std::bad_alloc&) {
    throw static_cast<void*>(nullptr);
  }
  if (!picture->HasBuffer()) throw static_cast<void*>(nullptr);
  if (renderMethod != kSoftwareMethod)
    Diagnostics::report(
        "Render method %d asks for the high-quality OpenGL render, which is not available; the software renderer "
        "renders the frame instead.",
        static_cast<int>(renderMethod));
  DoTorvaRender(picture.get(), fit, pixelAspect);
  return picture.release();
}

void TorvaRenderer::DoTorvaRender(qrPicture* picture, bool fit, double pixelAspect) {
  const long pw = picture->GetWidth(), ph = picture->GetHeight();
  RenderParams& p = *renderParams;
  // Every value this render changes comes back on every way out, exactly
  // as it was (not as the nearest anti-alias level would put it).
  ValueSaver<double> width(p.width), height(p.height), aspectOverride(p.aspectOverride);
  ValueSaver<uint8_t> samples(p.samplesPerSide), channels(p.channels);
  ValueSaver<int32_t> blurMode(p.blurMode);
  ValueSaver<float> blurWidth(p.blurWidth), blurContrast(p.blurContrast);
  ValueSaver<float> renderAspect(p.pixelAspect), viewerAspect(viewerParams->pixelAspect);
  ScopeExit noImageLeft([this] { FreeRenderedImage(); });

  if (fit) {
    SetAntialiasLevel(6);
    p.channels = 4;
    SetRenderPixelAspectRatio(1.0f);
    const double w = p.width, h = p.height;
    if (w > 0 && h > 0 && pw > 0 && ph > 0) {
      const double a = pixelAspect * w / h;
      if (a < static_cast<double>(pw) / ph) {
        p.height = ph;
        p.width = static_cast<int>(w / h * ph * pixelAspect + 0.5);
      } else {
        p.width = pw;
        p.height = static_cast<int>(pw / a);
      }
    }
  }
  p.aspectOverride = ph > 0 ? static_cast<double>(pw) / ph : 0.0;
  if (!fit) {
    // A ratio wider than any frame.
    const Camera* camera = sceneCamera();
    if (camera && camera->getProjectionType() == Camera::PERSPECTIVE) p.aspectOverride = 1000.0;
  }
  RenderScene(false, false, true, true, false);
  p.aspectOverride = 0;

  ImageMap* media = compositeBackgroundMedia && backgroundMediaHook ? backgroundMediaHook(scene) : nullptr;
  if (lastImage) copyImageToPicture(picture, fit, media);
}

void TorvaRenderer::copyImageToPicture(qrPicture* picture, bool fit, ImageMap* media) {
  const RenderParams& p = *renderParams;
  const long pw = picture->GetWidth(), ph = picture->GetHeight();
  const int w = static_cast<int>(p.width), h = static_cast<int>(p.height);
  int mw = 0, mh = 0;
  if (media) media->getRes(mw, mh);

  WaitCursor cursor(true);
  lastImage->mirrorY();  // row 0 now the top, as the picture's
  const Color viewerBg = viewerParams->bgColor;
  const long xo = pw > w ? (pw - w) >> 1 : 0;
  const long yo = ph > h ? (ph - h) >> 1 : 0;
  if (!picture->LockQrPixels()) throw static_cast<void*>(nullptr);
  ScopeExit unlock([picture] { picture->UnlockQrPixels(); });

  const bool straight = !compositeBackgroundMedia && p.channels == 4 && !fit;
  const bool keepAlpha = compositeBackgroundMedia && p.channels == 4;
  const double time = ImageMedia::m_CurrentTime;
  // Only the part of the frame inside the picture is copied.
  const long rows = std::min<long>(h, ph - yo), columns = std::min<long>(w, pw - xo);
  for (long y = 0; y < rows; ++y) {
    if (y % 25 == 0) cursor.SpinCursor(0);
    unsigned char* row = picture->GetPtrToDIBBits(xo, yo + y);
    if (!row) continue;
    for (long x = 0; x < columns; ++x) {
      unsigned char rgba[4];
      if (!GetPixel(x, y, rgba[0], rgba[1], rgba[2], rgba[3])) continue;
      Color bg = viewerBg;
      if (media) {
        Color m;
        int used = 0;
        const int answer =
            mw == w && mh == h
                ? media->evaluateExact(x, h - 1 - y, time, &used, &m)
                : media->evaluate(static_cast<double>(x) / w, 1.0 - static_cast<double>(y + 1) / h,
                                  static_cast<double>(x + 1) / w, 1.0 - static_cast<double>(y) / h, time, &used, &m);
        if (answer == 0 && used) bg = m;
      }
      unsigned char* out = row + 4 * x;
      if (straight) {
        out[0] = rgba[3];
        out[1] = rgba[0];
        out[2] = rgba[1];
        out[3] = rgba[2];
      } else {
        compositeOver(rgba, bg, keepAlpha, out);
      }
    }
  }
}
