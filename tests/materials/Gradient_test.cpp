// Gradients: evaluation along the ramp in every position mode, the stop
// lists and their editing, the scene-file block, and the scene's list.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "materials/Gradient.h"
#include "materials/PixelTypes.h"
#include "scene/SceneText.h"
#include "scene/SceneX.h"

namespace {

// Checks gradients by exact 16-bit channel values, with 65535 as full intensity and stop positions
// running from 0 to 1. Tests build a gradient inside the fixture's scene, fill its stop lists
// directly or through a preset, and then evaluate, edit, save or copy it. Gradients made with new
// are entered in their scene's list, while those on the stack are declared after the scene and so
// are destroyed before it.
constexpr int kFull = 65535;

class GradientTest : public ::testing::Test {
 protected:
  // Runs before every test, so the kind is registered repeatedly within one process.
  void SetUp() override { Gradient::registerKind(); }
  SceneX scene;
};

// Black at 0 and white at 1, linear segments, RGB interpolation.
Gradient* blackToWhite(Scene* scene, const char* name) {
  auto* g = new Gradient(scene, name);
  g->interpType = Gradient::kInterpRGB;
  // Zero smoothness makes the blend weight the plain distance along the segment, which the
  // expected greys of the mode table rely on.
  g->smoothness = 0.0;
  g->colorStops.add(ColorStop(0.0, 0, 0, 0));
  g->colorStops.add(ColorStop(1.0, kFull, kFull, kFull));
  return g;
}

TEST_F(GradientTest, NoStopsGiveWhiteAndIndexMinusOne) {
  Gradient g(&scene, "g");
  // Starts at a value other than the expected -1, so the check shows that Evaluate writes the
  // index even without stops.
  int index = 0;
  const qrColor c = g.Evaluate(g.colorStops, 0.3, false, 0.0, Gradient::kPlain, &index);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(c, qrColor(kFull, kFull, kFull, qrColor::eRGB));
}

// Positions in every mode for the black-to-white ramp: the grey level shows
// where t was taken to.
struct ModeCase {
  int mode;
  double t, offset;
  int grey;   // expected red, green and blue
  // For this two-stop ramp, 0 is the half before the mid-point and 2 the half after it; -2 means
  // at or before the first stop, 4 beyond the last.
  int index;  // expected index
};

void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << "mode " << c.mode << " t " << c.t << " offset " << c.offset;
}

class GradientModes : public GradientTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(GradientModes, MapPositionThenInterpolate) {
  const ModeCase& c = GetParam();
  Gradient* g = blackToWhite(&scene, "bw");
  int index = 99;
  const qrColor got = g->Evaluate(g->colorStops, c.t, false, c.offset, c.mode, &index);
  EXPECT_EQ(got.R(), c.grey);
  EXPECT_EQ(got.G(), c.grey);
  EXPECT_EQ(got.B(), c.grey);
  EXPECT_EQ(index, c.index);
}

// t' = 0.25: w = 0.25, mid-point 0.5, so w' = 0.5 from black towards the mid
// colour 32767.5: 16383. t' = 0.75: w' = 0.5 from 32767.5 towards white: 49151.
INSTANTIATE_TEST_SUITE_P(
    All, GradientModes,
    ::testing::Values(
        ModeCase{Gradient::kPlain, 0.25, 0.0, 16383, 0}, ModeCase{Gradient::kPlain, 0.75, 0.0, 49151, 2},
        ModeCase{Gradient::kPlain, 0.0, 0.0, 0, -2}, ModeCase{Gradient::kPlain, 1.5, 0.0, kFull, 4},
        ModeCase{Gradient::kRepeat, 1.25, 0.0, 16383, 0}, ModeCase{Gradient::kRepeat, -0.75, 0.0, 16383, 0},
        ModeCase{Gradient::kRepeat, 0.5, 0.25, 16383, 0}, ModeCase{Gradient::kMirror, 1.25, 0.0, 49151, 2},
        ModeCase{Gradient::kMirror, -0.25, 0.0, 16383, 0}, ModeCase{Gradient::kClampWrap, 0.5, 0.25, 16383, 0},
        ModeCase{Gradient::kClampWrap, 0.1, 0.35, 49151, 2}, ModeCase{Gradient::kClampWrap, 3.0, 0.75, 16383, 0},
        ModeCase{Gradient::kClampWrap, -3.0, -0.25, 16383, 0}, ModeCase{Gradient::kBlackWrap, -0.1, 0.0, 0, -2},
        ModeCase{Gradient::kBlackWrap, 1.1, 0.0, 0, 4}, ModeCase{Gradient::kBlackWrap, 0.5, 0.25, 16383, 0}));

TEST_F(GradientTest, SmoothSegmentsAndMidPoints) {
  Gradient* g = blackToWhite(&scene, "bw");
  // Full smoothness replaces the linear weight u by 3u² - 2u³; the result, 10239.8, is truncated
  // and not rounded.
  g->smoothness = 1.0;
  // u = 0.25: w = 3/16 - 2/64 = 0.15625; w' = 0.3125 of 32767.5.
  EXPECT_EQ(g->Evaluate(g->colorStops, 0.25, false, 0.0, 0, nullptr).R(), 10239);
  g->smoothness = 0.0;
  // The mid-point of a segment is held by the stop that begins it. Here w' is 0.0625, and 32767.5
  // + 0.0625 * 32767.5 = 34815.4.
  g->colorStops.data[0].midPoint = 0.2;
  // w = 0.25 lies past the mid-point: w' = (0.25 - 0.2) / 0.8 from the mid colour to white.
  EXPECT_EQ(g->Evaluate(g->colorStops, 0.25, false, 0.0, 0, nullptr).R(), 34815);
  // A mid-point of 0 leaves no first half, so nothing may be divided by its length. The whole
  // segment runs from the mid colour to white: halfway is 32767.5 + 0.5 * 32767.5 = 49151.2.
  g->colorStops.data[0].midPoint = 0.0;
  EXPECT_EQ(g->Evaluate(g->colorStops, 0.5, false, 0.0, 0, nullptr).R(), 49151);
}

TEST_F(GradientTest, SpecialRgbKeepsTheStopsValueAtTheMiddle) {
  Gradient g(&scene, "g");
  g.smoothness = 0.0;
  g.colorStops.add(ColorStop(0.0, kFull, 0, 0));
  g.colorStops.add(ColorStop(1.0, 0, 0, kFull));
  g.interpType = Gradient::kInterpRGB;
  const qrColor plain = g.Evaluate(g.colorStops, 0.5, false, 0.0, 0, nullptr);
  EXPECT_EQ(plain.R(), 32767);
  EXPECT_EQ(plain.B(), 32767);
  // Plain RGB halves both red and blue at the middle, which darkens the ramp. This mode keeps the
  // hue of that mix but raises its largest component back to that of the stops, here 65535.
  g.interpType = Gradient::kInterpSpecialRGB;
  const qrColor special = g.Evaluate(g.colorStops, 0.5, false, 0.0, 0, nullptr);
  // Through HSV and back: a few units of rounding.
  EXPECT_NEAR(special.R(), kFull, 8);
  EXPECT_NEAR(special.B(), kFull, 8);
  EXPECT_EQ(special.G(), 0);
  // plainRGB overrides the gradient's interpolation.
  EXPECT_EQ(g.Evaluate(g.colorStops, 0.5, true, 0.0, 0, nullptr).R(), 32767);
}

TEST_F(GradientTest, HsvInterpolatesHueAsANumber) {
  Gradient g(&scene, "g");
  g.smoothness = 0.0;
  g.interpType = Gradient::kInterpHSV;
  g.colorStops.add(ColorStop(0.0, 0, 0, 0));
  // The stop is added with an RGB colour, so its hue has to be set in place afterwards.
  g.colorStops.data[0].color.SetHSV(0, kFull, kFull);
  g.colorStops.add(ColorStop(1.0, 0, 0, 0));
  g.colorStops.data[1].color.SetHSV(40000, kFull, kFull);
  const qrColor c = g.Evaluate(g.colorStops, 0.5, false, 0.0, 0, nullptr);
  EXPECT_EQ(c.Model(), qrColor::eHSV);
  // Halfway from 0 to 40000 is 20000: the hue is not taken the shorter way round the circle
  // through 0.
  EXPECT_EQ(c.H_NoConvert(), 20000);
}

TEST_F(GradientTest, OpacityAndByteForms) {
  Gradient g(&scene, "g");
  // This preset runs from white at 0 to black at 1, the reverse of blackToWhite().
  g.SetToBlackWhite();
  g.interpType = Gradient::kInterpRGB;
  qrColor c;
  double opacity = 0;
  g.Evaluate(0.0, c, opacity, 0.0, 0, nullptr, nullptr);
  EXPECT_EQ(c, qrColor(kFull, kFull, kFull, qrColor::eRGB));
  EXPECT_DOUBLE_EQ(opacity, 1.0);
  // The type of the output argument picks the overload: a colour with a separate opacity, an 8-bit
  // pixel with opacity as its alpha, or a single opacity byte.
  RGBA8Bit px{};
  g.Evaluate(1.0, px, 0.0, 0, nullptr, nullptr);
  EXPECT_EQ(px, (RGBA8Bit{0, 0, 0, 255}));
  unsigned char a = 0;
  g.Evaluate(-2.0, a, 0.0, Gradient::kBlackWrap, nullptr);
  EXPECT_EQ(a, 0);
}

TEST_F(GradientTest, SortingOrdersByPositionAndNoPositionGivesBlack) {
  Gradient g(&scene, "g");
  g.colorStops.add(ColorStop(0.0, kFull, kFull, kFull));
  g.colorStops.add(ColorStop(0.8, 0, 0, 0));
  g.colorStops.add(ColorStop(0.2, 0, kFull, 0));
  g.colorStops.add(ColorStop(1.0, kFull, kFull, kFull));
  // The stops at 0.8 and 0.2 were put in out of order; sorting swaps them, and evaluating exactly
  // at 0.2 then gives that stop's own colour.
  g.SortColorStops();
  EXPECT_DOUBLE_EQ(g.colorStops.data[1].position, 0.2);
  EXPECT_DOUBLE_EQ(g.colorStops.data[2].position, 0.8);
  EXPECT_EQ(g.Evaluate(g.colorStops, 0.2, false, 0.0, 0, nullptr), qrColor(0, kFull, 0, qrColor::eRGB));
  // A position that is no number lies in no segment.
  EXPECT_EQ(g.Evaluate(g.colorStops, std::nan(""), false, 0.0, 0, nullptr), qrColor(0, 0, 0, qrColor::eRGB));
}

TEST_F(GradientTest, RadialCoordinates) {
  // Angles are in degrees, 0 towards negative y and growing through positive x, which is clockwise
  // where y points down. The centre has no direction and answers 90.
  EXPECT_DOUBLE_EQ(Gradient::GetRadialCoord(0, -1), 0.0);
  EXPECT_DOUBLE_EQ(Gradient::GetRadialCoord(1, 0), 90.0);
  EXPECT_DOUBLE_EQ(Gradient::GetRadialCoord(0, 1), 180.0);
  EXPECT_DOUBLE_EQ(Gradient::GetRadialCoord(-1, 0), 270.0);
  EXPECT_NEAR(Gradient::GetRadialCoord(1, -1), 45.0, 1e-5);
  EXPECT_NEAR(Gradient::GetRadialCoord(-1, 1), 225.0, 1e-5);
  EXPECT_DOUBLE_EQ(Gradient::GetRadialCoord(0, 0), 90.0);
}

TEST_F(GradientTest, AddSetRemoveAndFindStops) {
  Gradient g(&scene, "g");
  const ColorStop red(0.6, kFull, 0, 0), blue(0.2, 0, 0, kFull);
  EXPECT_EQ(*g.AddColorStop(red), red);
  // AddColorStop keeps the list sorted: 0.2 goes in front of 0.6, and the pointer returned is to
  // the stop's final place. It points into the list's own storage, so it is checked before the
  // next edit.
  ColorStop* added = g.AddColorStop(blue);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added, &g.colorStops.data[0]);
  // Returns the index after sorting: the stop replaced at 0 now lies at 0.9, behind red at 0.6, so
  // the answer is 1. An index out of range answers -1.
  EXPECT_EQ(g.SetColorStop(0, ColorStop(0.9, 0, kFull, 0)), 1);
  EXPECT_EQ(g.SetColorStop(5, red), -1);
  // Stops are matched by value: red is a local variable, not an element of the list.
  // RemoveColorStop(&red) below relies on the same.
  EXPECT_EQ(Gradient::FindStop(g.colorStops, &red), 0);
  EXPECT_EQ(Gradient::FindStop(g.colorStops, nullptr), -1);
  EXPECT_EQ(g.FindColorStop(blue), nullptr);
  // An index out of range is ignored.
  g.RemoveColorStop(7);
  EXPECT_EQ(g.colorStops.count, 2);
  g.RemoveColorStop(&red);
  ASSERT_EQ(g.colorStops.count, 1);
  EXPECT_DOUBLE_EQ(g.colorStops.data[0].position, 0.9);
}

TEST_F(GradientTest, PresetsAndOpaqueStops) {
  Gradient g(&scene, "g");
  // Set away from linear first, so that the preset is seen to reset the type as well as the stops.
  g.type = Gradient::kRadial;
  g.SetToDefault();
  EXPECT_EQ(g.type, Gradient::kLinear);
  EXPECT_EQ(g.colorStops.count, 4);
  EXPECT_EQ(g.opacityStops.count, 4);
  // The outer two of the four opacity stops are not opaque, so the search from either end settles
  // on an inner one.
  EXPECT_EQ(g.FindFirstOpaqueStop(), &g.opacityStops.data[1]);
  EXPECT_EQ(g.FindLastOpaqueStop(), &g.opacityStops.data[2]);
  // Each preset replaces the stops of the one before, hence a single colour stop and not five.
  g.SetToHaloDefault();
  EXPECT_EQ(g.colorStops.count, 1);
  EXPECT_DOUBLE_EQ(g.opacityStops.data[1].position, 0.875);
  g.SetToBlackWhiteBlack();
  EXPECT_EQ(g.colorStops.data[1].color, qrColor(kFull, kFull, kFull, qrColor::eRGB));
  g.Clear();
  EXPECT_EQ(g.FindFirstOpaqueStop(), nullptr);
}

TEST_F(GradientTest, ActiveStopsDuplicateAndOffset) {
  Gradient g(&scene, "g");
  g.SetToBlackWhiteBlack();
  // The flag tells whether to extend the selection: false makes this stop the only active one,
  // true adds to those already active. Stops 1 and 2 are therefore active from here on.
  g.SetActiveColorStop(1, false);
  g.SetActiveColorStop(2, true);
  EXPECT_EQ(g.GetFirstActiveColorStop(), 1);
  EXPECT_TRUE(g.GetActiveColorStop(2));
  EXPECT_FALSE(g.GetActiveColorStop(9));
  const qrArrayClass<int> indices = g.GetActiveColorStopIndices();
  ASSERT_EQ(indices.count, 2);
  EXPECT_EQ(indices.data[1], 2);
  EXPECT_DOUBLE_EQ(g.GetActiveColorStopPositions().data[0], 0.5);
  // Red of the active stops down by 10 in 8-bit units, held at 0.
  g.OffsetActiveColorStopColors(1, -10.0, nullptr);
  // One 8-bit unit is 257 in 16 bits (65535 / 255), so 10 units take off 2570. Stop 2 is active
  // but already black and stays at 0; stop 0 is not active.
  EXPECT_EQ(g.colorStops.data[1].color.R(), kFull - 2570);
  EXPECT_EQ(g.colorStops.data[2].color.R(), 0);
  EXPECT_EQ(g.colorStops.data[0].color.R(), 0);
  // Hue wraps by a full turn; the extra stop moves as if active.
  ColorStop extra;
  extra.color.SetHSV(100, 1000, 1000);
  g.OffsetActiveColorStopColors(4, -1.0, &extra);
  // 100 - 257 is negative: a full turn (65792) on, held at the 16-bit top.
  EXPECT_EQ(extra.color.H(), kFull);
  // Copies the two active stops, so three become five.
  g.DuplicateActiveColorStops();
  EXPECT_EQ(g.colorStops.count, 5);
  // Without extending, this drops whatever was active after the duplication and leaves one stop.
  g.SetActiveColorStop(&g.colorStops.data[0], false);
  EXPECT_EQ(g.GetActiveColorStops().count, 1);
  g.ClearActiveStops();
  EXPECT_EQ(g.GetFirstActiveColorStop(), -1);
  // Opacity stops move only on channel 7.
  g.SetActiveOpacityStop(0, false);
  g.OffsetActiveOpacityStopColors(1, -100.0, nullptr);
  EXPECT_EQ(g.opacityStops.data[0].color.R(), kFull);
  g.OffsetActiveOpacityStopColors(7, -100.0, nullptr);
  EXPECT_EQ(g.opacityStops.data[0].color.R(), kFull - 25700);
}

TEST_F(GradientTest, BlockRoundTripsWithFlushLeftOpacityStops) {
  Gradient* g = blackToWhite(&scene, "ramp");
  g->type = Gradient::kCircle;
  // An HSV colour makes the writer use the HSVColor line, so the colour model has to survive the
  // round trip too.
  g->colorStops.data[1].color.SetHSV(1, 2, 3);
  g->colorStops.data[1].midPoint = 0.25;
  g->opacityStops.add(ColorStop(0.5, kFull, kFull, kFull));
  // The walk before a save keeps every gradient.
  scene.determineUsedMembers(1);
  const std::string text = sceneText(scene);
  // The line breaks on both sides prove that these lines carry no indentation; the ColorStop
  // search below leaves indentation open.
  EXPECT_NE(text.find("\nbegin OpacityStop\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nend OpacityStop\n"), std::string::npos) << text;
  EXPECT_NE(text.find("begin ColorStop"), std::string::npos);
  EXPECT_NE(text.find("HSVColor 1 2 3"), std::string::npos);

  SceneX back;
  // The result is 0 when every line was understood; ReadingWordsAndBadLines gets a positive one
  // for text with bad lines.
  ASSERT_EQ(readSceneText(back, text, nullptr), 0) << text;
  ASSERT_EQ(back.gradientCount(), 1);
  auto* r = static_cast<Gradient*>(back.gradient("ramp"));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->type, Gradient::kCircle);
  EXPECT_EQ(r->interpType, Gradient::kInterpRGB);
  EXPECT_DOUBLE_EQ(r->smoothness, 0.0);
  ASSERT_EQ(r->colorStops.count, 2);
  EXPECT_EQ(r->colorStops.data[1].color, g->colorStops.data[1].color);
  EXPECT_DOUBLE_EQ(r->colorStops.data[1].midPoint, 0.25);
  ASSERT_EQ(r->opacityStops.count, 1);
  EXPECT_DOUBLE_EQ(r->opacityStops.data[0].position, 0.5);
}

TEST_F(GradientTest, ReadingWordsAndBadLines) {
  const char* text =
      "begin Gradient\n name \"g\"\n Type \"Spiral\"\n InterpType \"Lab\"\n"
      " begin ColorStop\n Color 70000.7 -4 12.9\n Position 0.9\n end ColorStop\n"
      " begin ColorStop\n Position 0.1\n end ColorStop\n"
      " InterpSmoothness bogus\n begin Stripe\n end Gradient\n";
  SceneX back;
  // Bad lines are reported but do not end the reading: the gradient and both of its stops still
  // arrive. The unknown words leave the type linear and the interpolation at special RGB, and the
  // unreadable smoothness leaves 1.0.
  EXPECT_GT(readSceneText(back, text, nullptr), 0);
  auto* g = static_cast<Gradient*>(back.gradient("g"));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->type, Gradient::kLinear);
  EXPECT_EQ(g->interpType, Gradient::kInterpSpecialRGB);
  EXPECT_DOUBLE_EQ(g->smoothness, 1.0);
  ASSERT_EQ(g->colorStops.count, 2);
  // File order is kept; components are truncated and held in range.
  EXPECT_DOUBLE_EQ(g->colorStops.data[0].position, 0.9);
  // 70000.7 is held at 65535, -4 at 0, and 12.9 loses its fraction.
  EXPECT_EQ(g->colorStops.data[0].color, qrColor(kFull, 0, 12, qrColor::eRGB));
}

TEST_F(GradientTest, SceneKeepsCopiesAndNeverPurgesGradients) {
  Gradient* g = blackToWhite(&scene, "ramp");
  EXPECT_EQ(scene.gradientCount(), 1);
  EXPECT_EQ(scene.gradient(0), g);
  // Nothing in the scene uses the gradient, yet it must survive the purge.
  scene.deleteUnusedMembers(7);
  EXPECT_EQ(scene.gradientCount(), 1);

  SceneX copy("copy", &scene);
  ASSERT_EQ(copy.gradientCount(), 1);
  auto* c = static_cast<Gradient*>(copy.gradient("ramp"));
  ASSERT_NE(c, nullptr);
  // The copied scene owns a gradient of its own, so changing or deleting one leaves the other
  // alone.
  EXPECT_NE(c, g);
  EXPECT_EQ(c->colorStops.count, 2);

  SceneX other;
  // Takes the name first, so the copy made next has to become "ramp.1".
  new Gradient(&other, "ramp");
  Gradient moved(&other, g, 1);
  EXPECT_STREQ(moved.name(), "ramp.1");
  EXPECT_EQ(moved.colorStops.count, 2);
  // Deleting a gradient directly also takes it off its scene's list; otherwise the scene would
  // keep a dangling pointer.
  delete g;
  EXPECT_EQ(scene.gradientCount(), 0);
}

}  // namespace
