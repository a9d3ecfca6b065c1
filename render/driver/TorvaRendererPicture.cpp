// The driver's render into a picture: the frame (or the frame fitted into a
// preview), turned top row first and composited as the settings say.
#include <algorithm>
#include <memory>
#include <new>

#include "core/Failure.h"
#include "core/ScopeGuard.h"
#include "core/WaitCursor.h"
#include "materials/Image.h"
#include "materials/ImageMap.h"
#include "materials/ImageMedia.h"
#include "render/driver/TorvaRenderer.h"
#include "render/driver/TorvaRendererComposite.h"
#include "scene/Camera.h"
#include "ui/toolkit/qrPicture.h"

qrPicture* TorvaRenderer::RenderToPicture(int width, int height, bool fit, double pixelAspect) {
  std::unique_ptr<qrPicture> picture;
  try {
    picture = std::make_unique<qrPicture>(width, height, 32);
  } catch (const std::bad_alloc&) {
    throw Failure::allocation("picture to render into");
  }
  if (!picture->HasBuffer()) throw Failure::allocation("picture to render into");
  if (renderMethod == kSoftwareMethod) {
    DoTorvaRender(picture.get(), fit, pixelAspect);
  } else if (DoHiQGLRender(picture.get(), fit, false, pixelAspect) != 0) {
    // A picture left as it was made is no render: the caller hears of the
    // failure as of the resources the render could not have.
    throw Failure::allocation("high-quality OpenGL render made no frame");
  }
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
  if (!picture->LockQrPixels()) throw Failure::allocation("picture pixels cannot be locked");
  ScopeExit unlock([picture] { picture->UnlockQrPixels(); });

  const bool straight = !compositeBackgroundMedia && p.channels == 4 && !fit;
  const bool keepAlpha = compositeBackgroundMedia && p.channels == 4;
  // Only the part of the frame inside the picture is copied.
  const long rows = std::min<long>(h, ph - yo), columns = std::min<long>(w, pw - xo);
  for (long y = 0; y < rows; ++y) {
    if (y % 25 == 0) cursor.SpinCursor(0);
    unsigned char* row = picture->GetPtrToDIBBits(xo, yo + y);
    if (!row) continue;
    for (long x = 0; x < columns; ++x) {
      unsigned char rgba[4];
      if (!GetPixel(x, y, rgba[0], rgba[1], rgba[2], rgba[3])) continue;
      const Color bg = backgroundAt(media, mw, mh, x, y, w, h, viewerBg);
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
