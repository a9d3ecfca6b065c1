// Imported, library and text-character profiles in the scene file, the
// presets hook behind library profiles, and the text block reference of a
// character's profile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/PresetProfiles.h"
#include "scene/ProfileGeometry.h"
#include "scene/ProfileI.h"
#include "scene/ProfileL.h"
#include "scene/ProfileT.h"
#include "scene/TextBlock.h"
#include "tests/scene/ProfileTestSupport.h"

using profiletest::add;
using profiletest::contains;
using profiletest::readMember;
using profiletest::square;

namespace {

// Every point, flag and type of two outlines agree (points to the six
// decimals the file keeps).
void expectSameOutline(const InputProfile2& a, const InputProfile2& b) {
  // ASSERT_EQ returns from this helper only, so the calling test goes on after a failure. The
  // counts are asserted before any indexing because the loops run to the counts of a and would
  // read past the end of a shorter b.
  ASSERT_EQ(a.outlines.count, b.outlines.count);
  for (int k = 0; k < a.outlines.count; ++k) {
    const CompositeCurve2 &ca = a.outlines.data[k], &cb = b.outlines.data[k];
    // Only the lowest bit of closed has to agree; a difference in the other bits passes.
    EXPECT_EQ(ca.closed & 1, cb.closed & 1) << k;
    ASSERT_EQ(ca.curves.count, cb.curves.count) << k;
    for (int c = 0; c < ca.curves.count; ++c) {
      const Curve2 &x = ca.curves.data[c], &y = cb.curves.data[c];
      EXPECT_EQ(x.flags, y.flags);
      EXPECT_EQ(x.type, y.type);
      ASSERT_EQ(x.points(), y.points());
      for (int i = 0; i < x.points(); ++i) {
        EXPECT_NEAR(x.getPoint(i).x, y.getPoint(i).x, 1e-6);
        EXPECT_NEAR(x.getPoint(i).y, y.getPoint(i).y, 1e-6);
      }
      // The length sums over several points, so their rounding errors can add up; its tolerance is
      // ten times that of a coordinate.
      EXPECT_NEAR(x.length, y.length, 1e-5);
    }
  }
}

// Three composite curves of 1, 2 and 4 curves of every type and flag.
InputProfile2 mixedOutline() {
  InputProfile2 outline;
  int n = 0;
  for (int curves : {1, 2, 4}) {
    CompositeCurve2 composite;
    composite.closed = curves == 2 ? 0 : CompositeCurve2::kClosed;
    // n counts on across the composites, so they hold curves 0, then 1 and 2, then 3 to 6. Flags
    // therefore run from 0 to 6 and the type changes from one curve to the next. Only the
    // composite of two curves is left open.
    for (int c = 0; c < curves; ++c, ++n) {
      Curve2 curve;
      curve.flags = static_cast<int16_t>(n % 8);
      curve.type = static_cast<int16_t>(n % 3 == 0 ? Curve2::kLinear : n % 3 == 1 ? Curve2::kBezier : Curve2::kEmpty);
      // Curve c of its composite gets 3 + c points. For n = 4, c is 1, so there are four points,
      // and the one at i = 2 is (4.5, -4). Coordinates are multiples of 0.25 or 0.5, so six
      // decimals hold them exactly.
      for (int i = 0; i < 3 + c; ++i) curve.appendPoint(Vector2(n + i * 0.25, -n * 1.5 + i));
      curve.computeLength();
      composite.curves.add(curve);
    }
    outline.outlines.add(composite);
  }
  return outline;
}

// Gives each test its own presets scene with one profile at index 0 and installs it as the source
// of library profiles. The installed scene is shared by the whole program, so it has to be taken
// out again after each test.
class PresetsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* bevel = new ProfileI(&presets, "Bevel, Medium");
    add(*bevel->profileGeom(), square(0, 0, 5));
    PresetProfiles::install(&presets);
  }
  // Runs before the presets member is destroyed, so the hook is cleared while that scene still
  // exists. Tests without this fixture count on presetProfile answering null.
  void TearDown() override { PresetProfiles::install(nullptr); }
  SceneX presets;
};

}  // namespace

TEST(ProfileI, WrittenAndReadBackWithFileLayerAndCurves) {
  SceneX scene;
  auto* p = new ProfileI(&scene, "art \"one\"");
  p->setDisplayableName("/tmp/art/logo.ai");
  p->setLayer("Layer 1");
  add(*p->profileGeom(), square(1, 2, 3));
  p->flattenGeom(0.5, 10, nullptr);
  SceneX again;
  const std::string text = profiletest::reread(scene, again);
  EXPECT_TRUE(contains(text, "layer \"Layer 1\"")) << text;
  EXPECT_TRUE(contains(text, "begin InputProfile2")) << text;
  // The quotes in the name became underscores, so the member is looked up under the changed name.
  auto* q = dynamic_cast<ProfileI*>(again.profile("art _one_"));
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(*q->getFileSpec(), *p->getFileSpec());
  EXPECT_STREQ(q->getLayer(), "Layer 1");
  expectSameOutline(*q->profileGeom(), *p->profileGeom());
  // Starts at 0 so that the check below shows flattenGeom filled it in.
  unsigned stamp = 0;
  ASSERT_NE(q->flattenGeom(0.5, 10, &stamp), nullptr);
  EXPECT_EQ(stamp, q->getTimeStamp());
  // The square starts at (1, 2) with side 3, so its far corner is (4, 5).
  EXPECT_EQ(q->localBounds(), Bounds2(1, 2, 4, 5));
}

TEST(ProfileI, LoadNeedsFileAndLayer) {
  SceneX scene;
  std::vector<std::string> messages;
  auto* p = readMember<ProfileI>(scene, "ProfileI", "a", "filename \"/tmp/x.ai\"\nlayer \"\"\n", nullptr);
  ASSERT_NE(p, nullptr);
  // The baseline for the two reads below: the same kind of member read without a load line. A
  // refused load has to leave this value, and an accepted one raises it by exactly one.
  const unsigned before = p->getTimeStamp();
  auto* q = readMember<ProfileI>(scene, "ProfileI", "b", "filename \"/tmp/x.ai\"\nlayer \"\"\nload\n", &messages);
  ASSERT_NE(q, nullptr);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(contains(messages[0], "<<load>>")) << messages[0];
  EXPECT_EQ(q->getTimeStamp(), before);
  auto* r = readMember<ProfileI>(scene, "ProfileI", "c", "filename \"/tmp/x.ai\"\nlayer \"L\"\nload\n");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->getTimeStamp(), before + 1);
}

TEST_F(PresetsFixture, LibraryProfileStoresItsIndexAndCopiesThePresetWhenRead) {
  SceneX scene;
  Profile* lib = VeskLibProfile(&scene, 0);
  ASSERT_NE(lib, nullptr);
  EXPECT_STREQ(lib->className(), "ProfileL");
  EXPECT_STREQ(lib->name(), "Bevel, Medium");
  EXPECT_EQ(static_cast<ProfileL*>(lib)->getLibidx(), 0);
  // Asking for the same index again answers the member already made in this scene, not a second
  // copy.
  EXPECT_EQ(VeskLibProfile(&scene, 0), lib);
  // The presets scene holds a single profile, so index 1 is past its end.
  EXPECT_EQ(VeskLibProfile(&scene, 1), nullptr);
  EXPECT_EQ(VeskLibProfile(nullptr, 0), nullptr);
  expectSameOutline(*lib->profileGeom(), *presetProfile(0)->profileGeom());

  scene.determineUsedMembers(1);
  const std::string text = scenetest::writeScene(scene);
  EXPECT_TRUE(contains(text, "libIdx 0\n")) << text;
  EXPECT_FALSE(contains(text, "InputProfile2")) << text;
  // The preset changed since: reading takes it as it is now.
  add(*presetProfile(0)->profileGeom(), square(10, 10, 1));
  SceneX again;
  EXPECT_EQ(scenetest::readScene(again, text), 0);
  auto* read = dynamic_cast<ProfileL*>(again.profile("Bevel, Medium"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->getLibidx(), 0);
  // The preset now has two outlines while the text was written when it had one, so a match proves
  // the outline came from the preset at read time.
  expectSameOutline(*read->profileGeom(), *presetProfile(0)->profileGeom());
}

TEST(ProfileL, WithoutPresetsLoadFailsAndTheOutlineStaysEmpty) {
  SceneX scene;
  std::vector<std::string> messages;
  auto* p = readMember<ProfileL>(scene, "ProfileL", "lib", "libIdx 3\nload\n", &messages);
  ASSERT_NE(p, nullptr);
  // The failed load is the only message: the index read before it is kept, and flattening still
  // answers a geometry, with no elements.
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(p->getLibidx(), 3);
  ProfileGeometry* g = p->flattenGeom(0.5, 10, nullptr);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->elementCount(), 0);
  EXPECT_EQ(presetProfile(0), nullptr);
}

TEST(ProfileT, OutlineSurvivesWritingAndReadingPointForPoint) {
  SceneX scene;
  auto* block = new TextBlock(&scene, "words");
  auto* p = new ProfileT(&scene, "char0", block, 4);
  p->setProfile(mixedOutline());
  p->forceRebuild();
  SceneX again;
  const std::string text = profiletest::reread(scene, again);
  EXPECT_TRUE(contains(text, "textBlock \"words\"")) << text;
  // The second composite of mixedOutline: 0 for open, then its two curves.
  EXPECT_TRUE(contains(text, "cc 0 2")) << text;
  auto* q = dynamic_cast<ProfileT*>(again.profile("char0"));
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->getCharIndex(), 4);
  // The reference has to resolve to the block of the scene that was read, not to the one in the
  // source scene.
  EXPECT_EQ(q->getTextBlock(), again.textBlock("words"));
  expectSameOutline(*q->profileGeom(), *p->profileGeom());
}

TEST(ProfileT, LinesThatDoNotFitTheOutlineFailAlone) {
  struct Case {
    const char* lines;
    const char* failing;
  };
  // A c line needs a cc before it and a p line needs a c. The last number of c is its point count,
  // so after "c 0 0 2" only points 0 and 1 exist, and both 2 and -1 are refused. Negative counts
  // fail as well.
  const Case cases[] = {
      {"c 0 0 2\n", "<<c>>"},
      {"cc 1 1\np 0 1 1\n", "<<p>>"},
      {"cc 1 1\nc 0 0 2\np 2 1 1\n", "<<p>>"},
      {"cc 1 1\nc 0 0 2\np -1 1 1\n", "<<p>>"},
      {"cc 1 1\nc 0 0 -3\n", "<<c>>"},
      {"cc 1 1\nc 0 7 2\n", "<<c>>"},
      {"cc 1 -1\n", "<<cc>>"},
      {"ip -5\n", "<<ip>>"},
      {"cc 1 1\nc 0 2 100000\n", "<<c>>"},
  };
  for (const Case& c : cases) {
    // A new scene for each case, so the name "t" is free every time and no rename message adds to
    // the count.
    SceneX scene;
    std::vector<std::string> messages;
    auto* p = readMember<ProfileT>(scene, "ProfileT", "t", std::string(c.lines) + "charIndex 9\n", &messages);
    ASSERT_NE(p, nullptr) << c.lines;
    ASSERT_EQ(messages.size(), 1u) << c.lines;
    EXPECT_TRUE(contains(messages[0], c.failing)) << messages[0];
    // The lines after the failed one are read.
    EXPECT_EQ(p->getCharIndex(), 9) << c.lines;
    // What was read is safe to flatten.
    p->flattenGeom(0.5, 10, nullptr);
  }
}

TEST(ProfileT, TextBlockReferenceFollowsTheBlockAndIgnoresOtherKinds) {
  SceneX scene;
  auto* other = new ProfileI(&scene, "notText");
  (void)other;
  // The name exists but belongs to a ProfileI. No message list is passed, so this also checks that
  // the reference is dropped without a report.
  auto* p = readMember<ProfileT>(scene, "ProfileT", "t", "textBlock \"notText\"\n");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->getTextBlock(), nullptr);
  EXPECT_STREQ(p->textBlockTag().name(), "unnamed");

  auto* block = new TextBlock(&scene, "words");
  p->setTextBlock(block);
  p->setCharIndex(2);
  block->rename("renamed");
  EXPECT_EQ(p->getTextBlock(), block);
  EXPECT_STREQ(p->textBlockTag().name(), "renamed");

  // Assignment takes the outline only.
  auto* q = new ProfileT(&scene, "u", nullptr, 7);
  q->setProfile(mixedOutline());
  // q has no block and index 7, so the checks after the assignment would show either one being
  // carried over to p. The stamp rises by one because the outline changed.
  const unsigned before = p->getTimeStamp();
  *p = *q;
  EXPECT_EQ(p->getTextBlock(), block);
  EXPECT_EQ(p->getCharIndex(), 2);
  EXPECT_EQ(p->profileGeom()->outlines.count, 3);
  EXPECT_EQ(p->getTimeStamp(), before + 1);

  delete block;
  EXPECT_EQ(p->getTextBlock(), nullptr);
}

// Replacing puts back the character shown too: the block of the source's
// block name in the target's scene, and the source's index.
TEST(ProfileT, ReplacingTakesTheBlockByNameAndTheIndex) {
  SceneX live("live"), kept("kept");
  auto* here = new TextBlock(&live, "words");
  auto* p = new ProfileT(&live, "char1", here, -1);
  // Both scenes hold a block named "words", which lets the test tell a lookup by name in the live
  // scene from a copied pointer into the kept one.
  auto* copy = new ProfileT(&kept, "char1", new TextBlock(&kept, "words"), 1);
  copy->setProfile(mixedOutline());
  p->replaceRef(*copy);
  EXPECT_EQ(p->getTextBlock(), here);
  EXPECT_EQ(p->getCharIndex(), 1);
  EXPECT_EQ(p->profileGeom()->outlines.count, 3);

  // A source that shows no block leaves none.
  auto* loose = new ProfileT(&kept, "loose", nullptr, 4);
  p->replaceRef(*loose);
  EXPECT_EQ(p->getTextBlock(), nullptr);
  EXPECT_STREQ(p->textBlockTag().name(), "unnamed");
  EXPECT_EQ(p->getCharIndex(), 4);
}

TEST(PresetProfiles, UniqueNamesComeFromTheScene) {
  SceneX scene;
  new ProfileI(&scene, "edge");
  char out[SceneMember::kNameSize];
  VeskGetUniqueName(&scene, "edge", out, nullptr);
  EXPECT_STREQ(out, "edge.1");
  // The first call only answered a name and made no member, so "edge.1" is still free and comes
  // back unchanged.
  VeskGetUniqueName(&scene, "edge.1", out, nullptr);
  EXPECT_STREQ(out, "edge.1");
}

TEST(ProfileT, SceneCopyRefersToItsOwnBlockAndOutlives) {
  auto* source = new SceneX("source");
  auto* block = new TextBlock(source, "words");
  new ProfileT(source, "char0", block, 0);
  SceneX copy("copy", source);
  // The source goes first, so any pointer the copy still held into it would dangle in the checks
  // below.
  delete source;
  auto* p = dynamic_cast<ProfileT*>(copy.profile("char0"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->getTextBlock(), copy.textBlock("words"));
  EXPECT_STREQ(p->textBlockTag().name(), "words");
}
