#include "ui/panels/swatches/TorvaSwatchRenders.h"

#include <memory>
#include <new>

#include "app/TorvaApp.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/api/VeskPutMember.h"
#include "app/api/VeskSwatchScenes.h"
#include "app/styles/TorvaSwatches.h"
#include "core/Failure.h"
#include "materials/Image.h"
#include "materials/MaterialX.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/LightX.h"
#include "scene/ObjectX.h"
#include "scene/ObjectXStyle.h"
#include "scene/SceneX.h"
#include "ui/toolkit/qrPicture.h"

namespace swatchrenders {

namespace {

// The grey the thumbnails lie on where nothing was rendered.
constexpr unsigned char kBackground = 204;
// 3 x 3 samples for an object style shown on the scene's own object.
constexpr unsigned char kObjectAntialias = 6;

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
  // What the last material brought along goes; the ball's own material
  // stays, locked as the purge runs.
  ball->locked = true;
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

// How a rendered pixel lies over the background (0 to 1 a channel): as it
// is (the ball renders carry their own background), blended by its
// coverage, or, for renders whose colours already carry their coverage,
// added.
enum class Over { kCopy, kBlend, kAdd };

unsigned char channelOver(unsigned char rendered, float background, unsigned char coverage, Over how) {
  if (how == Over::kCopy) return rendered;
  const double bg = static_cast<double>(background) * 255;
  if (coverage == 0) return static_cast<unsigned char>(bg < 0 ? 0 : bg > 255 ? 255 : bg);
  const double a = coverage * 0.003921569;
  const double own = how == Over::kBlend ? rendered * a : rendered;
  const double v = own + bg * (1 - a);
  return static_cast<unsigned char>(v > 255 ? 255 : v);
}

// The renderer's last image over the background colour; pixels beyond the
// render take the background.
qrPicture* pictureOver(TorvaRenderer& renderer, long width, long height, const Color& background, Over how) {
  qrPicture* picture = backgroundPicture(width, height);
  picture->LockQrPixels();
  for (long y = 0; y < height; ++y) {
    unsigned char* row = picture->GetPtrToDIBBits(0, y);
    for (long x = 0; x < width; ++x) {
      unsigned char r = 0, g = 0, b = 0, a = 0;
      if (!renderer.GetPixel(x, y, r, g, b, a)) {
        if (how == Over::kCopy) continue;
        a = 0;
      }
      row[4 * x + 1] = channelOver(r, background.r, a, how);
      row[4 * x + 2] = channelOver(g, background.g, a, how);
      row[4 * x + 3] = channelOver(b, background.b, a, how);
    }
  }
  picture->UnlockQrPixels();
  return picture;
}

// The current scene rendered by its scene manager's renderer at the
// thumbnail's size, upright, the renderer's settings put back after.
// `objectOnly` renders only the first selected object, in draft, at 3 x 3
// samples.
qrPicture* renderCurrentScene(long width, long height, bool objectOnly, Over how) {
  TorvaApp* app = GetApp();
  TorvaSceneManager* manager = app ? app->GetSceneManager() : nullptr;
  TorvaRenderer* renderer = manager ? manager->GetRenderer() : nullptr;
  if (!renderer) return backgroundPicture(width, height);
  double oldWidth = 0, oldHeight = 0;
  renderer->GetRenderSize(oldWidth, oldHeight);
  const unsigned char oldAntialias = renderer->GetAntialiasLevel();
  renderer->SetRenderSize(static_cast<double>(width), static_cast<double>(height));
  if (objectOnly) {
    renderer->SetAntialiasLevel(kObjectAntialias);
    renderer->GetRenderParams().selectedOnly = true;
  }
  qrPicture* picture = nullptr;
  try {
    if (Image* image = renderer->RenderScene(false, objectOnly, false, false, false)) image->mirrorY();
    picture = pictureOver(*renderer, width, height, renderer->GetBGColor(), how);
  } catch (...) {
    renderer->GetRenderParams().selectedOnly = false;
    renderer->SetRenderSize(oldWidth, oldHeight);
    renderer->SetAntialiasLevel(oldAntialias);
    throw;
  }
  renderer->GetRenderParams().selectedOnly = false;
  renderer->SetRenderSize(oldWidth, oldHeight);
  renderer->SetAntialiasLevel(oldAntialias);
  renderer->FreeRenderedImage();
  return picture;
}

// The style on the preferences' sample object, over light grey.
qrPicture* renderOnSample(ObjectXStyle& style, long width, long height) {
  TorvaApp* app = GetApp();
  SceneX* sample = app ? app->prefs.GetObjectStyleScene() : nullptr;
  TorvaRenderer* renderer = app ? app->prefs.GetObjectStyleRenderer() : nullptr;
  auto* object = sample ? dynamic_cast<ObjectX*>(sample->object("oStyleObject")) : nullptr;
  if (!object || !renderer) return backgroundPicture(width, height);
  auto* copy = new (std::nothrow) ObjectXStyle(sample, &style, ePutRenamed);
  if (!copy) throw Failure::allocation("swatch style copy");
  copy->rename("tempStyle");
  object->setStyle("tempStyle");
  qrPicture* picture = nullptr;
  try {
    renderer->SetRenderSize(static_cast<double>(width), static_cast<double>(height));
    renderer->RenderScene(false, false, false, false, false);
    picture = pictureOver(*renderer, width, height, Color(0.8f, 0.8f, 0.8f), Over::kAdd);
  } catch (...) {
    delete copy;
    sample->deleteUnusedMembers(1);
    throw;
  }
  renderer->FreeRenderedImage();
  delete copy;
  sample->deleteUnusedMembers(1);
  return picture;
}

}  // namespace

qrPicture* PictureOfRender(TorvaRenderer& renderer, long width, long height) {
  return pictureOver(renderer, width, height, Color(), Over::kCopy);
}

qrPicture* RenderThumbnail(TorvaStyle& swatch, long width, long height) {
  if (auto* material = dynamic_cast<TorvaMaterialStyle*>(&swatch)) return renderMaterial(*material, width, height);
  if (auto* light = dynamic_cast<TorvaLightStyle*>(&swatch)) return renderLight(*light, width, height);
  // A lighting style shows the current scene as it is lit now.
  if (dynamic_cast<TorvaLightingStyle*>(&swatch)) return renderCurrentScene(width, height, false, Over::kBlend);
  auto* objectStyle = dynamic_cast<TorvaObjectStyle*>(&swatch);
  ObjectXStyle* style = objectStyle ? objectStyle->GetObjectXStyle() : nullptr;
  if (!style) return nullptr;
  if (objectStyle->GetUseDefaultScene()) return renderOnSample(*style, width, height);
  return renderCurrentScene(width, height, true, Over::kAdd);
}

}  // namespace swatchrenders
