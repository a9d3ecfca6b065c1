#include "ui/panels/swatches/TorvaSwatchRenders.h"

#include <memory>
#include <new>

#include "app/TorvaApp.h"
#include "app/api/VeskPutMember.h"
#include "app/api/VeskSwatchScenes.h"
#include "app/styles/TorvaSwatches.h"
#include "core/Failure.h"
#include "materials/MaterialX.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/LightX.h"
#include "scene/SceneX.h"
#include "ui/toolkit/qrPicture.h"

namespace swatchrenders {

namespace {

// The grey the thumbnails lie on where nothing was rendered.
constexpr unsigned char kBackground = 204;

qrPicture* newPicture(long width, long height) {
  auto* picture = new (std::nothrow) qrPicture(width, height, 0);
  if (!picture || !picture->HasBuffer()) {
    delete picture;
    throw Failure::allocation("swatch thumbnail");
  }
  return picture;
}

qrPicture* backgroundPicture(long width, long height) {
  qrPicture* picture = newPicture(width, height);
  picture->LockQrPixels();
  for (long y = 0; y < height; ++y) {
    unsigned char* row = picture->GetPtrToDIBBits(0, y);
    for (long x = 0; x < width; ++x) {
      row[4 * x] = 255;
      row[4 * x + 1] = row[4 * x + 2] = row[4 * x + 3] = kBackground;
    }
  }
  picture->UnlockQrPixels();
  return picture;
}

qrPicture* renderMaterial(TorvaMaterialStyle& swatch, long width, long height) {
  MaterialX* material = swatch.GetMaterial();
  TorvaApp* app = GetApp();
  if (!material || !app) return nullptr;
  SceneX* balls = app->prefs.GetRenderBallsScene();
  TorvaRenderer* renderer = app->prefs.GetRenderBallsRenderer();
  auto* ball = balls ? dynamic_cast<MaterialX*>(balls->material("ballMtl")) : nullptr;
  if (!ball || !renderer) return backgroundPicture(width, height);
  balls->deleteUnusedMembers(1);
  *ball = *material;
  renderer->RenderScene(false, false, false, false, false);
  qrPicture* picture = PictureOfRender(*renderer, width, height);
  renderer->FreeRenderedImage();
  return picture;
}

qrPicture* renderLight(TorvaLightStyle& swatch, long width, long height) {
  LightX* light = swatch.GetLight();
  if (!light) return nullptr;
  SceneX lights("tempLightScene");
  if (!VeskPutMember(&lights, light, ePutRenamed, "renderlight")) throw Failure::allocation("swatch light");
  std::unique_ptr<SceneX> balls(VeskRenderballSceneInit("renderBalls", &lights));
  if (!balls) throw Failure::allocation("swatch scene");
  TorvaRenderer renderer;
  renderer.SetScene(balls.get(), TorvaRenderer::kLightSwatchScene);
  renderer.RenderScene(false, false, false, false, false);
  qrPicture* picture = PictureOfRender(renderer, width, height);
  renderer.FreeRenderedImage();
  return picture;
}

}  // namespace

qrPicture* PictureOfRender(TorvaRenderer& renderer, long width, long height) {
  qrPicture* picture = backgroundPicture(width, height);
  picture->LockQrPixels();
  for (long y = 0; y < height; ++y) {
    unsigned char* row = picture->GetPtrToDIBBits(0, y);
    for (long x = 0; x < width; ++x) {
      unsigned char r = 0, g = 0, b = 0, a = 0;
      // Outside the render the background stays.
      if (!renderer.GetPixel(x, y, r, g, b, a)) continue;
      row[4 * x + 1] = r;
      row[4 * x + 2] = g;
      row[4 * x + 3] = b;
    }
  }
  picture->UnlockQrPixels();
  return picture;
}

qrPicture* RenderThumbnail(TorvaStyle& swatch, long width, long height) {
  if (auto* material = dynamic_cast<TorvaMaterialStyle*>(&swatch)) return renderMaterial(*material, width, height);
  if (auto* light = dynamic_cast<TorvaLightStyle*>(&swatch)) return renderLight(*light, width, height);
  return backgroundPicture(width, height);
}

}  // namespace swatchrenders
