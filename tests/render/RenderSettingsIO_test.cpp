// The render driver's lines in scene files: written, read back, and the
// stored values that mean a default.
#include <gtest/gtest.h>

#include "core/CommandEnabler.h"
#include "core/CommandIO.h"
#include "core/Registry.h"
#include "render/driver/RenderSettingsIO.h"
#include "render/driver/TorvaRenderer.h"
#include "tests/core/CommandIOTestStreams.h"

namespace {

// A keyword table holding only the render lines, as the scene manager's
// holds them among its own.
class SettingsHolder : public CommandEnabler, public RenderSettingsTarget {
 public:
  // One keyword table serves every holder, so a test with two holders registers the same commands
  // into it twice. The renderer is a plain member, which keeps the settings of `saved` and
  // `loaded` apart.
  inline static Registry commands{4093};
  TorvaRenderer renderer;

  SettingsHolder() { registerRenderSettingCommands(*this); }
  Registry& commandRegistry() const override { return commands; }
  const char* className() const override { return "SettingsHolder"; }
  TorvaRenderer* renderSettingsRenderer() override { return &renderer; }
  // The order of these calls fixes the order of the lines, and the round trip compares whole
  // texts, so it has to be the same on each save.
  int saveState(CommandIO& io) const override {
    writeRenderSizeLines(io, renderer);
    writeRenderViewLines(io, renderer);
    writeRenderOutputLines(io, renderer);
    return writeRenderBackgroundLine(io, renderer);
  }
};

}  // namespace

TEST(RenderSettingsIO, EverySettingComesBackFromTheText) {
  SettingsHolder saved;
  TorvaRenderer& r = saved.renderer;
  r.SetRenderSize(1920, 1080);
  r.SetRenderResolution(2);
  // Method, what, fields and pixel aspect get values other than 1, 1, 4 and 1, which a stored zero
  // would give, so a fallback to those defaults can't pass for a value read back.
  r.SetRenderMethod(3);
  r.SetRenderWhat(2);
  r.SetRenderFields(1);
  r.SetPixelAspect(5);
  r.SetRenderDPI(300);
  r.SetAntialiasLevel(13);
  r.SetAlphaCheckersOn(true);
  r.SetRenderTitleSafe(true);
  r.SetRender4x3Inside16x9(true);
  r.SetUseAlphaMask(false);
  r.SetRenderShadows(false);
  r.SetShowPaths(true);
  r.SetPathDisplayType(2);
  r.SetBGColor(Color(0.25f, 0.5f, 0.75f, 1));
  const std::string text = cmdtest::saveToMemory(saved);
  // Values are written in quotes, while the next test feeds bare numbers: the reader has to take
  // both forms.
  EXPECT_NE(text.find("RenderMethod \"3\""), std::string::npos) << text;

  SettingsHolder loaded;
  ASSERT_EQ(cmdtest::loadFromMemory(loaded, text), 0) << text;
  const TorvaRenderer& l = loaded.renderer;
  double w = 0, h = 0;
  l.GetRenderSize(w, h);
  EXPECT_EQ(w, 1920);
  EXPECT_EQ(h, 1080);
  EXPECT_EQ(l.GetRenderResolution(), 2);
  EXPECT_EQ(l.GetRenderMethod(), 3);
  EXPECT_EQ(l.GetRenderWhat(), 2);
  EXPECT_EQ(l.GetRenderFields(), 1);
  EXPECT_EQ(l.GetPixelAspect(), 5);
  EXPECT_EQ(l.GetRenderDPI(), 300);
  EXPECT_EQ(l.GetAntialiasLevel(), 13);
  EXPECT_TRUE(l.GetAlphaCheckersOn());
  // Never set above, so this shows that the title-safe line doesn't switch on its neighbour.
  EXPECT_FALSE(l.GetRenderActionSafe());
  EXPECT_TRUE(l.GetRenderTitleSafe());
  EXPECT_TRUE(l.GetRender4x3Inside16x9());
  EXPECT_FALSE(l.GetUseAlphaMask());
  EXPECT_FALSE(l.GetRenderShadows());
  EXPECT_TRUE(l.GetShowPaths());
  EXPECT_EQ(l.GetPathDisplayType(), 2);
  EXPECT_FLOAT_EQ(l.GetBGColor().b, 0.75f);
  // The text carries the same lines again.
  EXPECT_EQ(cmdtest::saveToMemory(loaded), text);
}

TEST(RenderSettingsIO, ValuesOfZeroOrBelowMeanTheDefaults) {
  SettingsHolder holder;
  // Moved off 1 first, so that the 1 expected below must come from the stored 0 and not from the
  // renderer's initial state.
  holder.renderer.SetPixelAspect(4);
  const std::string text =
      "RenderFields 0\nRenderWhat -3\nPixelAspect 0\nRenderMethod 0\nCompBackgroundMedia 0\n**EndOfStream**\n";
  ASSERT_EQ(cmdtest::loadFromMemory(holder, text), 0);
  // Fields fall back to 4, unlike the other three, which fall back to 1.
  EXPECT_EQ(holder.renderer.GetRenderFields(), 4);
  EXPECT_EQ(holder.renderer.GetRenderWhat(), 1);
  EXPECT_EQ(holder.renderer.GetPixelAspect(), 1);
  EXPECT_EQ(holder.renderer.GetRenderMethod(), 1);
  EXPECT_FALSE(holder.renderer.GetCompositeBackgroundMedia());
  // Read into the same holder, where the switch is now off: a stored 2 turns it on, so the value
  // needn't be exactly 1.
  ASSERT_EQ(cmdtest::loadFromMemory(holder, "CompBackgroundMedia 2\n**EndOfStream**\n"), 0);
  EXPECT_TRUE(holder.renderer.GetCompositeBackgroundMedia());
  std::string message;
  // A size needs both width and height; with one number the load reports an error.
  EXPECT_NE(cmdtest::loadFromMemory(holder, "RenderSize 640\n**EndOfStream**\n", &message), 0);
}
