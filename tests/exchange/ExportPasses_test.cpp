// Layer-cycling objects are written once per frame of their cycle by both
// writers, named by frame, and the current frame is the same afterwards.
#include <gtest/gtest.h>

#include "core/Diagnostics.h"
#include "exchange/Vesk3DS.h"
#include "exchange/VeskExportObj.h"
#include "geometry/InputProfile2.h"
#include "scene/ObjectX.h"
#include "scene/ObjectXStyle.h"
#include "scene/ProfileI.h"
#include "scene/ProfileM.h"
#include "tests/exchange/ExchangeTestSupport.h"

using namespace exchangetest;

namespace {

// A closed square outline.
CompositeCurve2 square(double side) {
  // The start corner is appended again at the end, so the five points close the square themselves,
  // besides the flag. The length is computed only once they are all in.
  Curve2 c;
  c.flags = Curve2::kClosed;
  for (const Vector2& p : {Vector2(0, 0), Vector2(side, 0), Vector2(side, side), Vector2(0, side), Vector2(0, 0)})
    c.appendPoint(p);
  c.computeLength();
  CompositeCurve2 o;
  o.closed = CompositeCurve2::kClosed;
  o.curves.add(c);
  return o;
}

// Sets up one object whose face cycles through three squares of side 10, 20 and 30 while the
// animation has 12 frames. Frame count and current frame are statics shared with other tests, so
// the fixture saves and restores them.
class CyclingExport : public ::testing::Test {
 protected:
  void SetUp() override {
    ProfileM::setTotalFrames(12);
    // A frame other than the first, so that a writer which leaves the counter at either end of its
    // loop fails the later checks.
    ProfileM::gCurrentFrame = 5;
    auto* cycle = new ProfileM(&scene, "cycle");
    for (int i = 0; i < 3; ++i) {
      auto* outline = new ProfileI(&scene, ("square" + std::to_string(i)).c_str());
      outline->profileGeom()->outlines.add(square(10 * (i + 1)));
      cycle->addProfileI(outline);
    }
    new ObjectXStyle(&scene, "flat", 1);  // the front face only
    object = new ObjectX(&scene, "Cycle");
    // Profile and style are given by name, so these strings must match the names used above.
    object->setFaceProfile("cycle");
    object->setStyle("flat");
    list.add(object);
  }
  void TearDown() override {
    ProfileM::gCurrentFrame = savedFrame;
    ProfileM::gTotalFrames = savedTotal;
  }

  // Initialised when the fixture is constructed, before SetUp overwrites both statics.
  int savedFrame = ProfileM::gCurrentFrame, savedTotal = ProfileM::gTotalFrames;
  SceneX scene;
  ObjectX* object = nullptr;
  qrArrayClass<Object*> list;
};

}  // namespace

TEST_F(CyclingExport, EveryFrameIsAMeshOfItsOwn) {
  const std::string path3DS = exchangetest::scratch("cycle.3ds");
  AFileSpec spec3DS(path3DS.c_str(), 0, 0);
  ASSERT_EQ(VeskWrite3DS(spec3DS, list, 0, false, 1), 0);
  EXPECT_EQ(ProfileM::gCurrentFrame, 5);
  SceneX back;
  AFileSpec read(path3DS.c_str(), 0, 0);
  qrArrayClass<SceneMember*> created;
  float angle = 30;
  DiagnosticsCapture quiet;
  ASSERT_EQ(VeskImport3DS(read, back.DAGRoot(), created, &angle), 0);
  // Twelve objects from three outlines: the count follows the total frames, not the number of
  // profiles. It is asserted because entries 0 and 11 are read next.
  ASSERT_EQ(created.count, 12);
  EXPECT_STREQ(created.data[0]->name(), "Cycle.1");
  EXPECT_STREQ(created.data[11]->name(), "Cycle.12");

  const std::string pathOBJ = exchangetest::scratch("cycle.obj");
  AFileSpec specOBJ(pathOBJ.c_str(), 0, 0);
  ASSERT_EQ(VeskExportObj(specOBJ, list, 1, false, "\n"), 0);
  EXPECT_EQ(ProfileM::gCurrentFrame, 5);
  const std::string text = readFile(pathOBJ);
  // The hyphen after the number keeps "Frm1" from matching "Frm12".
  EXPECT_NE(text.find("g Cycle-Frm1-Section_"), std::string::npos) << text.substr(0, 400);
  EXPECT_NE(text.find("g Cycle-Frm12-Section_"), std::string::npos);
  EXPECT_EQ(text.find("g Cycle-Frm13"), std::string::npos);
}
