// Fake software renders for the render driver's tests: the frame render
// answers an image made by a pixel function and records what it was handed
// (the parameters, the spin flag, the yield function and whether the yield
// function interrupted); the swatch renders record their kind. The real
// renders and a clear interrupt flag come back when the fakes go.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "materials/Image.h"
#include "render/driver/TorvaRenderer.h"
#include "render/software/RenderParams.h"
#include "scene/VeskInterrupt.h"

namespace renderdrivertest {

struct RGBA {
  unsigned char r, g, b, a;
};

// An image of w x h whose pixel (x, y), row 0 at the bottom, is pixel(x, y).
inline Image* makeImage(int w, int h, const std::function<RGBA(int, int)>& pixel) {
  auto* image = new Image(w, h, 4, 8, nullptr, 0, false);
  pixelStorageClass<RGBA8Bit>* store = image->storageAs<RGBA8Bit>();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const RGBA c = pixel(x, y);
      const RGBA8Bit p{c.r, c.g, c.b, c.a};
      store->setPixel(x, y, &p);
    }
  return image;
}

class FakeRenders {
 public:
  explicit FakeRenders(TorvaRenderer& driver) : renderer(driver) {
    VeskSetInterrupted(false, 0);
    TorvaRenderer::SoftwareRenders fakes;
    fakes.frame = [this](SceneX*, RenderParams* params, bool spin, bool swatch) -> Image* {
      ++frames;
      seen = *params;
      seenSpin = spin;
      seenSwatch = swatch;
      yield = VeskGetYieldFunction();
      interrupted = VeskIsInterrupted(0, 1);
      if (fail) throw std::runtime_error("render failed");
      if (noImage || interrupted) return nullptr;
      return makeImage(static_cast<int>(params->width), static_cast<int>(params->height), pixel);
    };
    fakes.materialSwatch = swatch("material");
    fakes.lightSwatch = swatch("light");
    fakes.directionSwatch = swatch("direction");
    fakes.objectStyleSwatch = swatch("object style");
    TorvaRenderer::setSoftwareRenders(fakes);
  }
  ~FakeRenders() {
    TorvaRenderer::setSoftwareRenders(TorvaRenderer::defaultSoftwareRenders());
    VeskSetInterrupted(false, 0);
  }
  FakeRenders(const FakeRenders&) = delete;
  FakeRenders& operator=(const FakeRenders&) = delete;

  // What the frame answers: a pixel function, no image, or a failure.
  std::function<RGBA(int, int)> pixel = [](int, int) { return RGBA{255, 0, 0, 255}; };
  bool noImage = false;
  bool fail = false;

  int frames = 0;
  RenderParams seen;
  bool seenSpin = false, seenSwatch = false;
  std::string swatchKind;
  RenderParams seenBySwatch;  // the driver's parameters while a swatch rendered
  VeskYieldFunc yield = nullptr;
  bool interrupted = false;

 private:
  std::function<Image*(SceneX*)> swatch(const char* kind) {
    return [this, kind](SceneX*) -> Image* {
      swatchKind = kind;
      seenBySwatch = renderer.GetRenderParams();
      yield = VeskGetYieldFunction();
      interrupted = VeskIsInterrupted(0, 1);
      return makeImage(8, 8, [](int, int) { return RGBA{0, 255, 0, 255}; });
    };
  }

  TorvaRenderer& renderer;
};

}  // namespace renderdrivertest
