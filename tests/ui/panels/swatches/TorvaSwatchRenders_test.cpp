// The thumbnails the panels render for each swatch kind: their size, the
// background beyond the render, that each shows its own swatch, and a bin
// of cells showing them, written once as a picture to look at
// (build/test/reference/swatch_bin.png).
#include "ui/panels/swatches/TorvaSwatchRenders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/api/VeskApi.h"
#include "app/api/VeskPutMember.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/styles/TorvaSwatches.h"
#include "demo/scenerender/TitleScene.h"
#include "materials/MaterialX.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/LightX.h"
#include "scene/ObjectXStyle.h"
#include "scene/Profile.h"
#include "scene/SceneX.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/TestPaths.h"
#include "tests/support/ThumbnailPixels.h"
#include "tests/ui/toolkit/ToolkitHarness.h"
#include "ui/panels/PanelsStartUp.h"
#include "ui/panels/swatches/TorvaSwatchCell.h"
#include "ui/toolkit/qrPicture.h"

namespace {

// Renders thumbnails of material, light, object and lighting swatches and checks their sizes, the
// dirty flag and sample pixels. The grey background is matched exactly, while rendered parts are
// judged by margins between colour channels or by counts of differing pixels, so that slight
// changes in shading do not fail a test. The fixture starts the application and the panels before
// a swatch is rendered and takes the thumbnail renderer away again at the end. The last test lays
// fifteen cells out in a window and saves the screen.
std::vector<int> rgbAt(qrPicture& p, long x, long y) {
  p.LockQrPixels();
  // Red, green and blue are bytes 1 to 3 of the pixel. A null pointer gives an empty vector, which
  // fails a comparison with kGrey instead of being read through.
  const unsigned char* at = p.GetPtrToDIBBits(x, y);
  std::vector<int> out = at ? std::vector<int>{at[1], at[2], at[3]} : std::vector<int>{};
  p.UnlockQrPixels();
  return out;
}

const std::vector<int> kGrey{204, 204, 204};

class SwatchRenderTest : public apptest::AppTest {
 protected:
  void SetUp() override {
    HalvorenStartUp();
    AppTest::SetUp();
    PanelsStartUp();
    app.prefs.LoadPrefData();
  }
  void TearDown() override {
    // The renderer is set on the class, not on a swatch, so it would outlast this fixture if it
    // were not taken off.
    TorvaStyle::SetThumbnailRenderer(nullptr);
    AppTest::TearDown();
  }
  MaterialX* coloured(const char* name, Color c) {
    MaterialX* m = material(name);
    m->setDiffuse(c);
    return m;
  }
};

TEST_F(SwatchRenderTest, AMaterialBallFillsItsRenderAndTheRestIsBackground) {
  TorvaMaterialStyle swatch(&scene, coloured("Red", Color(0.9f, 0.1f, 0.1f)), ePutKeepExisting);
  // Larger than the 50 x 50 ball: the margin is the background.
  qrPicture* p = swatch.GetRendering(60, 60);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetWidth(), 60);
  EXPECT_FALSE(swatch.IsRenderingDirty());
  // With the ball in the top left 50 x 50 of the 60 x 60 picture, (55, 55) lies beyond it both
  // ways, (25, 58) just below it, and (25, 25) is its centre.
  EXPECT_EQ(rgbAt(*p, 55, 55), kGrey);
  EXPECT_EQ(rgbAt(*p, 25, 58), kGrey);
  const std::vector<int> middle = rgbAt(*p, 25, 25);
  // Asks for red to lead blue by more than 40 of 255 rather than for an exact shade, which would
  // depend on the lighting.
  EXPECT_GT(middle[0], middle[2] + 40) << "a red ball";
  // Asked again at its size, the same picture comes back.
  EXPECT_EQ(swatch.GetRendering(60, 60), p);
  // A blue material renders another ball.
  TorvaMaterialStyle blue(&scene, coloured("Blue", Color(0.1f, 0.1f, 0.9f)), ePutKeepExisting);
  const std::vector<int> blueMiddle = rgbAt(*blue.GetRendering(50, 50), 25, 25);
  EXPECT_GT(blueMiddle[2], blueMiddle[0] + 40) << "a blue ball";
}

TEST_F(SwatchRenderTest, EachKindGivesAPictureOfTheSizeAsked) {
  auto* light = new LightX(&scene, "Key");
  light->setColor(Color(1, 1, 1));
  TorvaLightStyle lightSwatch(&scene, light, ePutKeepExisting);
  TorvaObjectStyle styleSwatch(&scene, new ObjectXStyle(&scene, "Chrome", ObjectXStyle::kAllParts), true,
                               ePutKeepExisting);
  TorvaLightingStyle lighting(&scene, nullptr);
  struct Case {
    const char* what;
    TorvaStyle* swatch;
    int w, h;
  } cases[] = {
      {"light", &lightSwatch, 50, 50},
      {"object style", &styleSwatch, TorvaObjectStyle::kThumbnailWidth, TorvaObjectStyle::kThumbnailHeight},
      {"lighting style", &lighting, TorvaLightingStyle::kThumbnailWidth, TorvaLightingStyle::kThumbnailHeight},
  };
  for (const Case& c : cases) {
    // Forces a new render even for a swatch that already has a picture, as the object style does
    // from its construction. GetRendering must then clear the flag.
    c.swatch->SetRenderingDirty(true);
    qrPicture* p = c.swatch->GetRendering(c.w, c.h);
    ASSERT_NE(p, nullptr) << c.what;
    EXPECT_EQ(p->GetWidth(), c.w) << c.what;
    EXPECT_EQ(p->GetHeight(), c.h) << c.what;
    EXPECT_FALSE(c.swatch->IsRenderingDirty()) << c.what;
  }
  // The light ball is lit: its middle is brighter than the background.
  const std::vector<int> middle = rgbAt(*lightSwatch.PeekRendering(), 25, 25);
  EXPECT_NE(middle, kGrey);
  // The object style is made with its thumbnail.
  TorvaObjectStyle fresh(&scene, new ObjectXStyle(&scene, "Brass", ObjectXStyle::kAllParts), true, ePutKeepExisting);
  ASSERT_NE(fresh.PeekRendering(), nullptr);
  EXPECT_EQ(fresh.PeekRendering()->GetWidth(), TorvaObjectStyle::kThumbnailWidth);
}

// Two swatches of each kind that look unlike each other, their thumbnails
// rendered at their cells' sizes: each shows its swatch, not only the
// background, and the two differ. The lighting styles picture the current
// scene, the example title, each as it was lit when the style was made.
TEST_F(SwatchRenderTest, EachKindsThumbnailShowsItsOwnSwatch) {
  auto* manager = new TorvaSceneManager;
  app.AdoptSceneManager(manager);
  app.SetQuiet(true);
  manager->scene = new SceneX("title");
  std::string error;
  // Stops with the builder's message when the title scene fails, as the lighting case below has
  // nothing to picture without it.
  ASSERT_TRUE(buildTitleScene(*manager->scene, TitleOptions(), &error)) << error;
  SceneX* title = manager->scene;
  // The lighting styles picture the current scene, so the renderer must be pointed at the title
  // before they are made.
  manager->GetRenderer()->SetScene(title, TorvaRenderer::kScene);

  auto styleWith = [&](const char* name, const char* bevel) {
    auto* style = new ObjectXStyle(&scene, name, ObjectXStyle::kAllParts);
    const int index = VeskLibProfileIdx(bevel);
    // A bevel name the library does not know gives a negative index and leaves the style with the
    // profiles it was made with. Nothing fails here; the comparison of the two thumbnails is what
    // can show it.
    Profile* profile = index >= 0 ? VeskLibProfile(&scene, index) : nullptr;
    if (profile) {
      style->setPerimProfile(profile->name());
      style->setHoleProfile(profile->name());
    }
    return style;
  };
  auto lightIn = [](SceneX* in, const char* name, Color colour) {
    auto* light = new LightX(in, name);
    light->setLightType(LightX::DIRECTIONAL);
    light->setColor(colour);
    return light;
  };
  // Recolours the lights of the one title scene in place and returns that same scene, so both
  // lighting styles share it. They differ because each is made straight after its own recolouring.
  auto titleLitIn = [&](Color colour) {
    for (int i = 0; i < title->lightCount(); ++i) dynamic_cast<LightX*>(title->light(i))->setColor(colour);
    return title;
  };
  const Color red(0.9f, 0.1f, 0.1f), blue(0.1f, 0.1f, 0.9f);
  struct Case {
    const char* what;
    int width, height;
    std::function<TorvaStyle*(int)> make;  // the first or the second swatch
  } cases[] = {
      {"material", 50, 50,
       [&](int i) {
         return new TorvaMaterialStyle(&scene, coloured(i ? "Blue" : "Red", i ? blue : red), ePutKeepExisting);
       }},
      {"light", 50, 50,
       [&](int i) {
         return new TorvaLightStyle(&scene, lightIn(&scene, i ? "Blue" : "Red", i ? blue : red), ePutKeepExisting);
       }},
      {"object style", TorvaObjectStyle::kThumbnailWidth, TorvaObjectStyle::kThumbnailHeight,
       [&](int i) {
         ObjectXStyle* style = i ? styleWith("Bevelled", "Bevel, Large") : styleWith("Flat", "Basic, Flat Sides");
         return new TorvaObjectStyle(&scene, style, true, ePutKeepExisting);
       }},
      {"lighting style", TorvaLightingStyle::kThumbnailWidth, TorvaLightingStyle::kThumbnailHeight,
       [&](int i) { return new TorvaLightingStyle(title, titleLitIn(i ? blue : red)); }},
  };
  for (const Case& c : cases) {
    // The first swatch is made before the second, in the order declared, which the lighting case
    // needs: make(1) turns the shared lights blue. Both swatches live to the end of the pass,
    // while their pictures are compared.
    std::unique_ptr<TorvaStyle> first(c.make(0)), second(c.make(1));
    qrPicture* a = first->GetRendering(c.width, c.height);
    qrPicture* b = second->GetRendering(c.width, c.height);
    ASSERT_TRUE(a && b) << c.what;
    const long area = static_cast<long>(c.width) * c.height;
    // For a 50 x 50 thumbnail the area is 2500, so more than 125 pixels must differ from the
    // background, and more than 50 between the two swatches.
    EXPECT_GT(halvoren_test::PixelsUnlike(*a), area / 20) << c.what << ": only the background";
    EXPECT_GT(halvoren_test::PixelsUnlike(*b), area / 20) << c.what << ": only the background";
    EXPECT_GT(halvoren_test::PixelsUnlike(*a, b), area / 50) << c.what << ": two swatches look the same";
  }
}

TEST_F(SwatchRenderTest, ABinOfCellsIsWrittenForALook) {
  toolkittest::Screen s(400, 300);
  toolkittest::CallLog log;
  // Five columns and three rows of 60 pixels with a margin of 5 all round, 310 by 190 in all.
  toolkittest::TopWindow top(log, "bin", qrRect(40, 40, 40 + 5 * 60 + 10, 40 + 3 * 60 + 10));
  std::vector<std::unique_ptr<TorvaMaterialStyle>> swatches;
  std::vector<std::unique_ptr<TorvaSwatchCell>> cells;
  for (int i = 0; i < 15; ++i) {
    const float t = i / 14.0f;
    const std::string name = "Swatch" + std::to_string(i);
    // Twelve cells get a swatch and the last three stay empty, so the picture shows both.
    if (i < 12) {
      // Runs from a light blue at i = 0, (0, 0.8, 1), towards red, so neighbouring balls can be
      // told apart.
      MaterialX* m = coloured(name.c_str(), Color(t, 0.4f + 0.4f * (1 - t), 1 - t));
      m->setSpecular(20 + 5 * i, 0.6);
      swatches.push_back(std::make_unique<TorvaMaterialStyle>(&scene, m, ePutKeepExisting));
    }
    // Fills row by row: i = 7 is column 2 of row 1, with its corner at (125, 65).
    qrRect r(5 + (i % 5) * 60, 5 + (i / 5) * 60, 5 + (i % 5) * 60 + 60, 5 + (i / 5) * 60 + 60);
    cells.push_back(
        std::make_unique<TorvaSwatchCell>(r, &top, 10946 + i, qrDragCtl::eDragMaterialSwatch, true, false, true, true));
    // For i below 12 the last swatch in the vector is the one made in this same pass.
    cells.back()->SetStyle(i < 12 ? swatches.back().get() : nullptr, false);
  }
  // Selected after the cells have their styles; the update forced below paints the frames.
  swatches[1]->SetMainSelection();
  swatches[3]->SetExtraSelection();
  swatches[7]->SetExtraSelection();
  top.ForceWindowUpdate();
  s.run();
  // The selection frames and a lit ball are where they belong.
  EXPECT_NE(top.pixel(5 + 60 + 2, 30), top.pixel(5 + 2, 30));
  const std::string folder = std::string(HALVOREN_TEST_TMP) + "/../reference";
  std::filesystem::create_directories(folder);
  std::string error;
  EXPECT_TRUE(s.screen.saveScreen(folder + "/swatch_bin.png", &error)) << error;
  cells.clear();
}

}  // namespace
