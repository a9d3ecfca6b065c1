// The extrusion style: its two change counters setter by setter, its block
// written and read back, flattening through it, comparisons and copies.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "scene/ObjectXStyle.h"
#include "scene/ProfileGeometry.h"
#include "scene/ProfileI.h"
#include "scene/ProfileL.h"
#include "tests/scene/ProfileTestSupport.h"
#include "materials/MaterialX.h"

using profiletest::add;
using profiletest::contains;
using profiletest::readMember;
using profiletest::square;

namespace {

class ObjectXStyleTest : public ::testing::Test {
 protected:
  // Runs before every test body, since tests here create materials and read scenes that name them.
  // Registration is repeated once per test.
  void SetUp() override { MaterialX::registerKind(); }

  SceneX scene;
};

using Step = std::function<void(ObjectXStyle&)>;

}  // namespace

// Each case gets a fresh style, brings it into a state with prepare, and counts how far the two
// counters move during act alone. The geometry and profile figures are numbers of steps, not final
// values.
TEST_F(ObjectXStyleTest, CountersStepAsEachSetterSays) {
  new MaterialX(&scene, "gold");
  const Step nothing = [](ObjectXStyle&) {};
  const Step untrackScale = [](ObjectXStyle& s) { s.setTrackXScale(false); };
  const Step untrackProps = [](ObjectXStyle& s) { s.setTrackProperties(false); };
  const Step untrackProfile = [](ObjectXStyle& s) { s.setTrackProfile(false); };
  const qrArrayClass<MaterialInterval> halves = [] {
    qrArrayClass<MaterialInterval> l;
    l.add(MaterialInterval(0, 0.5, 1));
    l.add(MaterialInterval(0.5, 1, 2));
    return l;
  }();
  struct Case {
    const char* what;
    // A bit mask: 1 front, 2 back, 4 perimeter, 8 hole. 15 has the four of them, 11 lacks the
    // perimeter, 7 the hole.
    int parts;
    Step prepare;
    Step act;
    unsigned geometry, profile;
  };
  // With parts 15 a tracked perimeter setter steps the profile counter twice, once for the
  // perimeter and once for the holes that follow it; with parts 4 or 8 alone the scale steps it
  // once. A hole setter steps nothing while tracked. Turning profile tracking off also ends
  // property tracking, hence 2 steps, or 1 where prepare had ended that already. List indices 6
  // and -1 are out of range and step neither counter.
  const Case cases[] = {
      {"setParts same bit", 15, nothing, [](ObjectXStyle& s) { s.setParts(1, 1); }, 1, 1},
      {"setParts clear", 15, nothing, [](ObjectXStyle& s) { s.setParts(0, 8); }, 1, 1},
      {"setMitreMethod changed", 15, nothing, [](ObjectXStyle& s) { s.setMitreMethod(1); }, 1, 1},
      {"setMitreMethod same", 15, nothing, [](ObjectXStyle& s) { s.setMitreMethod(0); }, 0, 0},
      {"setMitreMethod no perimeter", 11, nothing, [](ObjectXStyle& s) { s.setMitreMethod(1); }, 0, 0},
      {"setFrontFaceOffset", 1, nothing, [](ObjectXStyle& s) { s.setFrontFaceOffset(2); }, 1, 1},
      {"setSpikeAngle", 1, nothing, [](ObjectXStyle& s) { s.setSpikeAngle(2); }, 1, 1},
      {"setPullBackDistance", 1, nothing, [](ObjectXStyle& s) { s.setPullBackDistance(2); }, 1, 1},
      {"setDepth", 15, nothing, [](ObjectXStyle& s) { s.setDepth(30); }, 1, 0},
      {"setDepth front only", 1, nothing, [](ObjectXStyle& s) { s.setDepth(30); }, 1, 0},
      {"setDepth no parts", 0, nothing, [](ObjectXStyle& s) { s.setDepth(30); }, 0, 0},
      {"setFrontFaceMtlidx", 1, nothing, [](ObjectXStyle& s) { s.setFrontFaceMtlidx(2); }, 1, 0},
      {"setFrontFaceMtlidx no front", 14, nothing, [](ObjectXStyle& s) { s.setFrontFaceMtlidx(2); }, 0, 0},
      {"setBackFaceMtlidx", 2, nothing, [](ObjectXStyle& s) { s.setBackFaceMtlidx(2); }, 1, 0},
      {"setBackFaceMtlidx no back", 13, nothing, [](ObjectXStyle& s) { s.setBackFaceMtlidx(2); }, 0, 0},
      {"setPerimeterXScale tracked", 15, nothing, [](ObjectXStyle& s) { s.setPerimeterXScale(2); }, 0, 2},
      {"setPerimeterXScale perimeter", 4, nothing, [](ObjectXStyle& s) { s.setPerimeterXScale(2); }, 0, 1},
      {"setPerimeterXScale hole", 8, nothing, [](ObjectXStyle& s) { s.setPerimeterXScale(2); }, 0, 1},
      {"setPerimeterXScale untracked", 15, untrackScale, [](ObjectXStyle& s) { s.setPerimeterXScale(2); }, 0, 1},
      {"setHoleXScale tracked", 15, nothing, [](ObjectXStyle& s) { s.setHoleXScale(2); }, 0, 0},
      {"setHoleXScale untracked", 15, untrackScale, [](ObjectXStyle& s) { s.setHoleXScale(2); }, 0, 1},
      {"setHoleXScale no hole", 7, untrackScale, [](ObjectXStyle& s) { s.setHoleXScale(2); }, 0, 0},
      {"setTrackXScale", 0, nothing, [](ObjectXStyle& s) { s.setTrackXScale(true); }, 0, 1},
      {"setTrackProperties", 0, nothing, [](ObjectXStyle& s) { s.setTrackProperties(true); }, 0, 1},
      {"setTrackProfile off", 0, nothing, [](ObjectXStyle& s) { s.setTrackProfile(false); }, 0, 2},
      {"setTrackProfile off alone", 0, untrackProps, [](ObjectXStyle& s) { s.setTrackProfile(false); }, 0, 1},
      {"setPerimProfile tracked", 15, nothing, [](ObjectXStyle& s) { s.setPerimProfile("p"); }, 0, 2},
      {"setPerimProfile perimeter", 4, nothing, [](ObjectXStyle& s) { s.setPerimProfile("p"); }, 0, 1},
      {"setPerimProfile front", 1, nothing, [](ObjectXStyle& s) { s.setPerimProfile("p"); }, 0, 0},
      {"setHoleProfile tracked", 15, nothing, [](ObjectXStyle& s) { s.setHoleProfile("p"); }, 0, 0},
      {"setHoleProfile untracked", 15, untrackProfile, [](ObjectXStyle& s) { s.setHoleProfile("p"); }, 0, 1},
      {"setPerimeterProperty", 0, nothing, [&](ObjectXStyle& s) { s.setPerimeterProperty(0, halves); }, 0, 1},
      {"setHoleProperty tracked", 15, nothing, [&](ObjectXStyle& s) { s.setHoleProperty(0, halves); }, 0, 0},
      {"setHoleProperty untracked", 0, untrackProps, [&](ObjectXStyle& s) { s.setHoleProperty(0, halves); }, 0, 1},
      {"setMtlListName", 0, nothing, [](ObjectXStyle& s) { s.setMtlListName(2, "gold", true); }, 1, 1},
      {"setMtlListName 6", 15, nothing, [](ObjectXStyle& s) { s.setMtlListName(6, "gold", true); }, 0, 0},
      {"setMtlListName -1", 15, nothing, [](ObjectXStyle& s) { s.setMtlListName(-1, "gold", false); }, 0, 0},
      {"resetAllMtls", 15, nothing, [](ObjectXStyle& s) { s.resetAllMtls(); }, 0, 0},
  };
  for (const Case& c : cases) {
    ObjectXStyle style(&scene, c.what, c.parts);
    c.prepare(style);
    // Taken after prepare, whose setters step the counters themselves.
    const unsigned g = style.getGeometryCounter(), p = style.getProfileCounter();
    c.act(style);
    EXPECT_EQ(style.getGeometryCounter() - g, c.geometry) << c.what;
    EXPECT_EQ(style.getProfileCounter() - p, c.profile) << c.what;
  }
}

TEST_F(ObjectXStyleTest, CountersWrapToOneAndCopiesStartAtOne) {
  ObjectXStyle style(&scene, "s", 15);
  // The largest 32-bit value. One more step would give 0, which the counters skip, so both go on
  // at 1.
  style.setCounters(4294967295u, 4294967295u);
  style.setSpikeAngle(1);
  EXPECT_EQ(style.getGeometryCounter(), 1u);
  EXPECT_EQ(style.getProfileCounter(), 1u);
  style.setSpikeAngle(2);
  ObjectXStyle copy(&scene, "copy", &style);
  EXPECT_EQ(copy.getGeometryCounter(), 1u);
  EXPECT_EQ(copy.getSpikeAngle(), 2);
  // The geometry counters differ by now, 1 in the copy against 2 in the source, and the comparison
  // pays no heed to them.
  EXPECT_TRUE(copy.looseCompare(&style));
  copy = style;
  EXPECT_EQ(copy.getGeometryCounter(), 2u);
}

TEST_F(ObjectXStyleTest, ReadingFollowsTheTrackingFlags) {
  // While the flags are on, the hole follows the perimeter: the stored Q gives way to P, and the
  // scale of 2 reaches the hole though no hole scale is given.
  auto* a = readMember<ObjectXStyle>(scene, "ObjectXStyle", "a",
                                     "trackProfile 1\nperim \"P\"\nhole \"Q\"\ntrackXScale 1\nperimXScale 2\n");
  ASSERT_NE(a, nullptr);
  EXPECT_STREQ(a->perimeterProfileTag().name(), "P");
  EXPECT_STREQ(a->holeProfileTag().name(), "P");
  EXPECT_EQ(a->getHoleXScale(), 2);
  // With both flags off before the names are read, Q is kept and the perimeter's scale stays its
  // own; the hole scale remains 1. trackProfile 0 takes property tracking down with it.
  auto* b = readMember<ObjectXStyle>(scene, "ObjectXStyle", "b",
                                     "trackProfile 0\ntrackXScale 0\nperim \"P\"\nhole \"Q\"\nperimXScale 2\n");
  ASSERT_NE(b, nullptr);
  EXPECT_STREQ(b->holeProfileTag().name(), "Q");
  EXPECT_EQ(b->getHoleXScale(), 1);
  EXPECT_FALSE(b->getTrackProperties());
  // Neither value can be resolved: sharp is no mitre method and the scene has no material called
  // nothing. The reader still yields a style, with the fast method and the default material in
  // slot 0.
  auto* c = readMember<ObjectXStyle>(scene, "ObjectXStyle", "c", "mitreMethod sharp\nmaterial 0 \"nothing\"\n");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->getMitreMethod(), ObjectXStyle::kFast);
  EXPECT_STREQ(c->getMtlListName(0, true)->name(), "defaultMtl");

  std::vector<std::string> messages;
  readMember<ObjectXStyle>(scene, "ObjectXStyle", "d", "begin frontProperties\nend ObjectXStyle\n", &messages);
  ASSERT_FALSE(messages.empty());
  EXPECT_TRUE(contains(messages[0], "<<begin>>")) << messages[0];
}

TEST_F(ObjectXStyleTest, WrittenAndReadBack) {
  new MaterialX(&scene, "gold");
  auto* bevel = new ProfileI(&scene, "bevel");
  add(*bevel->profileGeom(), square(0, 0, 100));
  ObjectXStyle* s = new ObjectXStyle(&scene, "style", 13);
  // Comes before the hole setters, which have no effect while the hole tracks the perimeter. It
  // ends property tracking too, which setHoleProperty further down relies on.
  s->setTrackProfile(false);
  s->setPerimProfile("bevel");
  // The scene has no profile of this name. The style stores the bare name, so it must survive the
  // round trip without anything to point to.
  s->setHoleProfile("hole");
  s->setTrackXScale(false);
  s->setHoleXScale(3);
  s->setDepth(42.5);
  s->setMitreMethod(1);
  s->setFrontFaceMtlidx(2);
  s->setMtlListName(1, "gold", true);
  s->setMtlListName(3, "gold", false);
  qrArrayClass<MaterialInterval> halves;
  halves.add(MaterialInterval(0, 0.25, 1));
  halves.add(MaterialInterval(0.25, 1, 4));
  s->setHoleProperty(0, halves);

  SceneX again;
  const std::string text = profiletest::reread(scene, again);
  EXPECT_TRUE(contains(text, "mitreMethod complex")) << text;
  EXPECT_TRUE(contains(text, "begin holeProperties")) << text;
  auto* r = dynamic_cast<ObjectXStyle*>(again.objectStyle("style"));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->getParts(), 13);
  EXPECT_FALSE(r->getTrackProfile());
  EXPECT_FALSE(r->getTrackProperties());
  EXPECT_STREQ(r->holeProfileTag().name(), "hole");
  // Compares pointers with the new scene's own bevel; equal names alone would not show where the
  // reference leads.
  EXPECT_EQ(r->getPerimeterProfile(), again.profile("bevel"));
  EXPECT_EQ(r->getHoleXScale(), 3);
  EXPECT_EQ(r->getDepth(), 42.5);
  EXPECT_EQ(r->getMitreMethod(), 1);
  EXPECT_EQ(r->getFrontFaceMtlidx(), 2);
  EXPECT_STREQ(r->getMtlListName(1, true)->name(), "gold");
  EXPECT_NE(r->getMtlListMtl(1, true), nullptr);
  // Back slots are not stored.
  EXPECT_STREQ(r->getMtlListName(3, false)->name(), "defaultMtl");
  ASSERT_NE(r->getHoleProperty(0), nullptr);
  EXPECT_TRUE(r->getHoleProperty(0)->equivTest(CompCurveProperty(0, halves)));
  EXPECT_TRUE(r->equivTest(3, s));
  EXPECT_TRUE(r->equivTest(2, s));
  EXPECT_FALSE(r->equivTest(7, s));
}

TEST_F(ObjectXStyleTest, FlatteningStepsTheProfileCounterWhenTheProfileMoved) {
  auto* bevel = new ProfileL(&scene, "bevel");
  add(*bevel->profileGeom(), square(0, 0, 100));
  ObjectXStyle a(&scene, "a", 15), b(&scene, "b", 15);
  a.setPerimProfile("bevel");
  b.setPerimProfile("bevel");
  const unsigned pa = a.getProfileCounter();
  ASSERT_NE(a.getPerimeterFlattened(1.0, 10), nullptr);
  EXPECT_EQ(a.getProfileCounter(), pa + 1);
  // Tracking makes the hole hand out the perimeter's flattened curves themselves, the same
  // pointer. Asked again at the same flatness, the style leaves its profile counter where it was.
  EXPECT_EQ(a.getHoleFlattened(1.0, 10), a.getPerimeterFlattened(1.0, 10));
  EXPECT_EQ(a.getProfileCounter(), pa + 1);
  // Two styles at two flatnesses settle instead of rebuilding each other.
  for (int i = 0; i < 3; ++i) {
    b.getPerimeterFlattened(0.25, 10);
    a.getPerimeterFlattened(1.0, 10);
  }
  // The rounds before this may still step the counters, so the baseline is taken only after them.
  // The same requests repeated must then leave it standing.
  const unsigned settledA = a.getProfileCounter(), settledB = b.getProfileCounter();
  for (int i = 0; i < 3; ++i) {
    b.getPerimeterFlattened(0.25, 10);
    a.getPerimeterFlattened(1.0, 10);
  }
  EXPECT_EQ(a.getProfileCounter(), settledA);
  EXPECT_EQ(b.getProfileCounter(), settledB);

  // Makes the bevel count as changed though its curves are the same. The next flattening has to
  // step both counters once, and a repeat must leave the geometry counter alone.
  bevel->forceRebuild();
  const unsigned g = a.getGeometryCounter(), p = a.getProfileCounter();
  a.flattenProfiles(1.0, 10);
  EXPECT_EQ(a.getGeometryCounter(), g + 1);
  EXPECT_EQ(a.getProfileCounter(), p + 1);
  a.flattenProfiles(1.0, 10);
  EXPECT_EQ(a.getGeometryCounter(), g + 1);

  // New curves of the perimeter get entries; the hole repeats the last one.
  add(*bevel->profileGeom(), square(200, 0, 10));
  // Ends property tracking along with profile tracking, so the holes can carry intervals of their
  // own.
  a.setTrackProfile(false);
  a.setHoleProfile("bevel");
  qrArrayClass<MaterialInterval> halves;
  halves.add(MaterialInterval(0, 0.5, 1));
  halves.add(MaterialInterval(0.5, 1, 2));
  a.setHoleProperty(0, halves);
  // The bevel has two curves now, while the hole was given intervals for curve 0 only.
  // Synchronising adds entry 1: a single interval for the perimeter, a repeat of the two halves
  // for the hole.
  a.synchPerimProperties();
  a.synchHoleProperties();
  ASSERT_NE(a.getPerimeterProperty(1), nullptr);
  EXPECT_EQ(a.getPerimeterProperty(1)->intervals.count, 1);
  ASSERT_NE(a.getHoleProperty(1), nullptr);
  EXPECT_EQ(a.getHoleProperty(1)->intervals.count, 2);
  // An index of -1 does not name one curve: entry 1, with a single interval until now, has two
  // after the call.
  EXPECT_EQ(a.setPerimeterProperty(-1, halves), 0);
  EXPECT_EQ(a.getPerimeterProperty(1)->intervals.count, 2);
}

// Changes one thing at a time on two otherwise equal styles, so each comparison speaks for one
// field.
TEST_F(ObjectXStyleTest, LooseCompareCutsNumericSuffixesOfMaterialsOnly) {
  new MaterialX(&scene, "gold");
  new MaterialX(&scene, "gold.2");
  ObjectXStyle a(&scene, "a", 15), b(&scene, "b", 15);
  a.setMtlListName(0, "gold", true);
  b.setMtlListName(0, "gold.2", true);
  EXPECT_TRUE(a.looseCompare(&b));
  EXPECT_FALSE(a.equivTest(4, &b));
  // Profile names are compared whole, so edge and edge.2 differ although gold and gold.2 counted
  // as equal.
  a.setPerimProfile("edge");
  b.setPerimProfile("edge.2");
  EXPECT_FALSE(a.looseCompare(&b));
  b.setPerimProfile("edge");
  // The pull-back distance takes no part in the loose comparison; the depth below does.
  b.setPullBackDistance(7);
  EXPECT_TRUE(a.looseCompare(&b));
  b.setDepth(1);
  EXPECT_FALSE(a.looseCompare(&b));
}

TEST_F(ObjectXStyleTest, CrossSceneCopiesSettleProfilesAndMaterialsByMode) {
  auto* gold = new MaterialX(&scene, "gold");
  gold->setSpecular(5, 0.2);
  auto* bevel = new ProfileI(&scene, "bevel");
  add(*bevel->profileGeom(), square(0, 0, 100));
  ObjectXStyle* s = new ObjectXStyle(&scene, "style", 15);
  s->setPerimProfile("bevel");
  s->setMtlListName(0, "gold", true);
  // Two slots share gold, so a cross-scene copy has to make one material and point both at it, not
  // one per slot.
  s->setMtlListName(1, "gold", true);

  SceneX target;
  auto* copy = new ObjectXStyle(&target, s, 2);
  auto* madeBevel = dynamic_cast<ProfileI*>(copy->getPerimeterProfile());
  ASSERT_NE(madeBevel, nullptr);
  EXPECT_EQ(madeBevel->scene(), &target);
  EXPECT_EQ(madeBevel->profileGeom()->outlines.count, 1);
  EXPECT_EQ(copy->getHoleProfile(), madeBevel);
  EXPECT_EQ(target.materialCount(), 1);
  EXPECT_EQ(copy->getMtlListMtl(0, true), copy->getMtlListMtl(1, true));

  // Mode 1 refers to what the target holds; nothing more is made.
  auto* second = new ObjectXStyle(&target, s, 1);
  EXPECT_EQ(second->getPerimeterProfile(), madeBevel);
  EXPECT_EQ(target.profileCount(), 1);
  EXPECT_EQ(target.materialCount(), 1);

  // replaceRef refers by name as well; operator= overwrites the target's.
  gold->setSpecular(9, 0.2);
  // The source changes after the first copies, so old and new content can be told apart: exponent
  // 5 against 9, one outline against two.
  add(*bevel->profileGeom(), square(300, 0, 1));
  ObjectXStyle* third = new ObjectXStyle(&target, "third", 1);
  third->replaceRef(*s);
  EXPECT_EQ(third->getPerimeterProfile(), madeBevel);
  // Still one outline: replaceRef has pointed at the target's bevel without touching it. The
  // assignment that follows writes the second outline into that same profile.
  EXPECT_EQ(madeBevel->profileGeom()->outlines.count, 1);
  *third = *s;
  EXPECT_EQ(third->getPerimeterProfile(), madeBevel);
  EXPECT_EQ(madeBevel->profileGeom()->outlines.count, 2);
  double exponent = 0, strength = 0;
  static_cast<MaterialX*>(target.material("gold"))->getSpecular(&exponent, &strength);
  EXPECT_EQ(exponent, 9);
  EXPECT_EQ(third->getParts(), 15);
}
