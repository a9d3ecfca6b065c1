// The segment base: its block written, read back and written again byte for
// byte with its groups and records; versions, frame ranges and descriptions
// as files give them; old versions converted; records found, added, copied
// and deleted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/AnimElementCache.h"
#include "animation/AnimGroup.h"
#include "animation/AnimRecordReading.h"
#include "core/Diagnostics.h"
#include "scene/CameraX.h"
#include "scene/Group.h"
#include "scene/ObjectP.h"
#include "scene/ObjectX.h"
#include "scene/SceneX.h"
#include "tests/animation/AnimTestSupport.h"

using namespace animtest;

namespace {

// A segment of a scene with three objects, a camera, and one group of two
// of the objects.
struct Sample {
  SceneX scene;
  TestSegment segment{&scene};
  ObjectP* a = new ObjectP(&scene, "a");
  ObjectP* b = new ObjectP(&scene, "b");
  ObjectP* c = new ObjectP(&scene, "c");
  CameraX* cam = new CameraX(&scene, "cam");

  Sample() {
    a->localTransform().setTranslation(Vector3(-10, 0, 0));
    b->localTransform().setTranslation(Vector3(10, 0, 0));
    c->localTransform().setTranslation(Vector3(0, 5, 0));
    qrArrayClass<Object*> objects;
    for (Object* o : {static_cast<Object*>(a), static_cast<Object*>(b), static_cast<Object*>(c)}) objects.add(o);
    segment.setObjects(objects);
    qrArrayClass<Camera*> cameras;
    cameras.add(cam);
    qrArrayClass<AnimElementCache*> camRecords;
    segment.createElemListForCameras(cameras, camRecords);
    segment.getElemList().add(camRecords.data[0]);
    segment.frameStart = 12;
    segment.frameCount = 30;
    segment.setDescription("sway \\ left");
  }

  AnimGroup* groupAB() {
    qrArrayClass<SceneMember*> members;
    members.add(a);
    members.add(b);
    return segment.makeGroup(&scene, "pair", members, AnimGroup::kHard);
  }
};

TEST(AnimTrackSegmentStream, RoundTripsByteForByteWithGroupsAndRecords) {
  Sample s;
  ASSERT_NE(s.groupAB(), nullptr);
  s.segment.getElemList().data[0]->reverseArch = true;
  const std::string first = write(s.segment);
  const int groupsBefore = s.scene.groupCount();

  TestSegment copy(&s.scene);
  copy.versionMajor = 3;  // as the track makes segments it reads
  EXPECT_EQ(read(copy, body(first)), 0);
  EXPECT_EQ(write(copy), first);
  EXPECT_EQ(copy.versionMajor, 4);
  EXPECT_EQ(copy.getFrameEnd(), 41);
  EXPECT_STREQ(copy.getDescription(), "sway \\ left");
  ASSERT_EQ(copy.getGroupList().count, 1);
  EXPECT_TRUE(*copy.getGroupList().data[0] == *s.segment.getGroupList().data[0]);
  // Reading the group left no node of its own in the scene.
  EXPECT_EQ(s.scene.groupCount(), groupsBefore);
  EXPECT_EQ(s.scene.group("__grp"), nullptr);
}

TEST(AnimTrackSegmentStream, AGroupBlockNamingNoKnownNodeLeavesNoNode) {
  SceneX scene;
  TestSegment segment(&scene);
  EXPECT_EQ(read(segment,
                 "begin AnimGroup\ngroupName \"missing\"\ngroupType \"hard\"\nautoGroup 1\n"
                 "end AnimGroup\nend TestSegment\n"),
            0);
  EXPECT_EQ(scene.groupCount(), 0);
  ASSERT_EQ(segment.getGroupList().count, 1);
  EXPECT_EQ(segment.getGroupList().data[0]->getGroup(), nullptr);
  EXPECT_TRUE(segment.getGroupList().data[0]->autoGroup);
}

struct VersionCase {
  const char* text;
  bool accepted;
  int major, minor;
  bool tooNew;  // refused as a newer version, which the user is told of
};

TEST(AnimTrackSegmentStream, VersionsUpToFourFourAreAccepted) {
  const VersionCase cases[] = {
      {"4.4", true, 4, 4, false}, {"4.5", false, 3, 0, true}, {"5.0", false, 3, 0, true},   {"3.9", true, 3, 9, false},
      {"4.3", true, 4, 2, false}, {"4.0", true, 4, 0, false}, {"1e300", false, 3, 0, true}, {"nan", false, 3, 0, false},
      {"-1", false, 3, 0, false}, {"x", false, 3, 0, false},
  };
  for (const VersionCase& c : cases) {
    // No alert handler is installed: the refusal goes to the diagnostics.
    DiagnosticsCapture diagnostics;
    SceneX scene;
    TestSegment segment(&scene);
    segment.versionMajor = 3;
    const int failed = read(segment, std::string("animVersion \"") + c.text + "\"\nend TestSegment\n");
    EXPECT_EQ(failed, c.accepted ? 0 : 1) << c.text;
    EXPECT_EQ(segment.versionMajor, c.major) << c.text;
    EXPECT_EQ(segment.versionMinor, c.minor) << c.text;
    EXPECT_EQ(diagnostics.contains(anim::kIncompatibleAnimationText), c.tooNew) << c.text;
  }
}

TEST(AnimTrackSegmentStream, RecordsTakeTheVersionReadBeforeThem) {
  SceneX scene;
  TestSegment segment(&scene);
  segment.versionMajor = 3;
  read(segment, "animVersion \"3.5\"\nbegin AnimElementCache\nend AnimElementCache\nend TestSegment\n");
  ASSERT_EQ(segment.getElemList().count, 1);
  EXPECT_EQ(segment.getElemList().data[0]->versionMajor, 3);
  EXPECT_EQ(segment.getElemList().data[0]->versionMinor, 5);
}

struct FrameCase {
  const char* lines;
  int failed, start, count;
};

TEST(AnimTrackSegmentStream, FrameRangesAreReadAndKeptUsable) {
  const FrameCase cases[] = {
      {"frameStart 10\nframeEnd 10\n", 0, 10, 1},
      {"frameStart 10.9\nframeEnd 19.5\n", 0, 10, 10},
      {"frameEnd 9\nframeStart 5\n", 0, 5, 10},  // the count comes from the old start
      {"frameStart 10\nframeEnd 3\n", 0, 10, 1},
      {"frameStart nan\nframeEnd inf\n", 2, 0, 0},
      {"frameStart -1e300\nframeEnd 1e300\n", 0, -16777216, 16777216},
  };
  for (const FrameCase& c : cases) {
    SceneX scene;
    TestSegment segment(&scene);
    EXPECT_EQ(read(segment, std::string(c.lines) + "end TestSegment\n"), c.failed) << c.lines;
    EXPECT_EQ(segment.frameStart, c.start) << c.lines;
    EXPECT_EQ(segment.frameCount, c.count) << c.lines;
  }
}

TEST(AnimTrackSegmentStream, FramesAreWrittenAsFirstAndLast) {
  SceneX scene;
  TestSegment segment(&scene);
  segment.frameStart = 10;
  segment.frameCount = 1;
  const std::string text = write(segment);
  EXPECT_NE(text.find("frameStart 10.000000\n"), std::string::npos);
  EXPECT_NE(text.find("frameEnd 10.000000\n"), std::string::npos);
  EXPECT_NE(text.find("animVersion \"4.0\"\n"), std::string::npos);
}

TEST(AnimTrackSegment, DescriptionsKeepOnlyPrintableCharacters) {
  SceneX scene;
  TestSegment segment(&scene);
  segment.setDescription("a\tb\"c\x01");
  EXPECT_STREQ(segment.getDescription(), "a_b'c_");
  const std::string longText(400, 'x');
  segment.setDescription(longText.c_str());
  EXPECT_EQ(std::string(segment.getDescription()), longText.substr(0, 255));
}

TEST(AnimTrackSegment, ConvertingAVersionThreeSegmentMovesExtrudedPivotsToWholeUnits) {
  SceneX scene;
  auto* x = new ObjectX(&scene, "x");
  auto* p = new ObjectP(&scene, "p");
  TestSegment segment(&scene);
  segment.versionMajor = 3;
  for (Object* o : {static_cast<Object*>(x), static_cast<Object*>(p)}) {
    AnimElementCache* record = segment.addElem();
    record->setObject(o);
    record->startTransform.setTranslation(Vector3(1, 2, 3));
    record->startTransform.setOrigin(Vector3(4, 5, -6.8));
    o->localTransform().setTranslation(Vector3(9, 9, 9));
  }
  segment.convertToCurrentAnimationVersion();
  EXPECT_EQ(segment.versionMajor, 4);
  EXPECT_EQ(segment.versionMinor, 0);
  AnimElementCache* converted = segment.getElemList().data[0];
  EXPECT_EQ(converted->startTransform.translation(), Vector3(1, 2, -3));
  EXPECT_NEAR(converted->startTransform.origin().z, -0.8, 1e-12);
  EXPECT_EQ(x->localTransform().translation(), Vector3::zero());
  EXPECT_EQ(segment.getElemList().data[1]->startTransform.translation(), Vector3(1, 2, 3));
  EXPECT_EQ(p->localTransform().translation(), Vector3(9, 9, 9));
  // A second call changes nothing.
  segment.convertToCurrentAnimationVersion();
  EXPECT_EQ(converted->startTransform.translation(), Vector3(1, 2, -3));
}

TEST(AnimTrackSegment, RecordsAreFoundAddedNextToOthersAndDeleted) {
  Sample s;
  AnimGroup* pair = s.groupAB();
  ASSERT_NE(pair, nullptr);
  auto* d = new ObjectP(&s.scene, "d");
  s.segment.addIfNotFound(d, s.a, true);
  int at = -1;
  ASSERT_NE(AnimTrackSegment::findElem(s.segment.getElemList(), static_cast<Object*>(d), &at), nullptr);
  int aAt = -1;
  AnimTrackSegment::findElem(s.segment.getElemList(), static_cast<Object*>(s.a), &aAt);
  EXPECT_EQ(at, aAt + 1);
  EXPECT_TRUE(pair->findObject(d, &at));
  EXPECT_EQ(at, 1);  // after a, before b
  const int count = s.segment.getElemList().count;
  s.segment.addIfNotFound(d, s.c, false);
  EXPECT_EQ(s.segment.getElemList().count, count);

  qrArrayClass<Object*> gone;
  gone.add(d);
  gone.add(s.a);
  s.segment.deleteObjects(gone);
  EXPECT_FALSE(s.segment.hasObject(d));
  EXPECT_FALSE(s.segment.hasObject(s.a));
  EXPECT_FALSE(pair->findObject(s.a, nullptr));
  EXPECT_EQ(s.a->parent(), s.scene.DAGRoot());
  EXPECT_NE(AnimTrackSegment::findElem(s.segment.getElemList(), static_cast<Camera*>(s.cam), nullptr), nullptr);
}

TEST(AnimTrackSegment, ACopyTakesRecordsAndGroupsButNotTheirCaches) {
  Sample s;
  ASSERT_NE(s.groupAB(), nullptr);
  AnimElementCache* first = s.segment.getElemList().data[0];
  first->tweakTransform.setTranslation(Vector3(5, 5, 5));
  first->isAnimated = false;
  TestSegment copy(&s.scene);
  copy.copyGroupAndElemListFrom(&s.segment);
  ASSERT_EQ(copy.getElemList().count, s.segment.getElemList().count);
  ASSERT_EQ(copy.getGroupList().count, 1);
  EXPECT_TRUE(*copy.getGroupList().data[0] == *s.segment.getGroupList().data[0]);
  for (int i = 0; i < copy.getElemList().count; ++i) {
    AnimElementCache* mine = copy.getElemList().data[i];
    AnimElementCache* theirs = s.segment.getElemList().data[i];
    EXPECT_EQ(mine->getElementNode(), theirs->getElementNode());
    EXPECT_EQ(mine->isAnimated, theirs->isAnimated);
    EXPECT_EQ(mine->startTransform.translation(), theirs->startTransform.translation());
    EXPECT_EQ(mine->tweakTransform.translation(), Vector3::zero());
  }
  // The other direction: the info of each record, keeping the start.
  TestSegment info(&s.scene);
  info.copyGroupAndElemListFrom(&s.segment);
  info.getElemList().data[0]->startTransform.setTranslation(Vector3(1, 1, 1));
  info.copyElemInfo(&s.segment);
  EXPECT_EQ(info.getElemList().data[0]->tweakTransform.translation(), Vector3(5, 5, 5));
  EXPECT_EQ(info.getElemList().data[0]->startTransform.translation(), Vector3(1, 1, 1));
}

TEST(AnimTrackSegment, TheStructureListShowsGroupsWithTheirObjects) {
  Sample s;
  ASSERT_NE(s.groupAB(), nullptr);
  qrArrayClass<CString> lines;
  s.segment.getStructureList(lines);
  std::vector<std::string> got;
  for (int i = 0; i < lines.count; ++i) {
    char buffer[300];
    got.push_back(lines.data[i].dump(buffer, sizeof buffer));
  }
  // The group's record stands where the first of its objects' records stood;
  // the camera's record has no line.
  const std::vector<std::string> expected = {" a  *pair", " an a", " an b", "ia  ( c )"};
  EXPECT_EQ(got, expected);
}

}  // namespace

namespace {

TEST(AnimTrackSegment, PresetNumbersMapOntoTheObjectsGiven) {
  SceneX scene;
  TestSegment segment(&scene);
  for (const char* name : {"2", "x", "9", "-1"}) segment.addElem()->setObject(new ObjectP(&scene, name));
  qrArrayClass<Object*> given, out;
  for (const char* name : {"p", "q", "r"}) given.add(new ObjectP(&scene, name));
  out.add(given.data[1]);  // emptied first
  segment.determineNumberedObjectList(&scene, out, given);
  ASSERT_EQ(out.count, 2);
  EXPECT_EQ(out.data[0], given.data[2]);
  EXPECT_EQ(out.data[1], given.data[0]);  // a name without digits counts as 0
}

TEST(AnimTrackSegment, CloningPointsRecordsAndGroupsAtTheNewMembers) {
  Sample s;
  AnimGroup* pair = s.groupAB();
  ASSERT_NE(pair, nullptr);
  TestSegment copy(&s.scene);
  copy = s.segment;
  qrArrayClass<Object*> oldObjects, newObjects;
  qrArrayClass<AnimGroup*> oldGroups;
  qrArrayClass<NameTag> newGroupNames;
  for (Object* o : {static_cast<Object*>(s.a), static_cast<Object*>(s.c)}) oldObjects.add(o);
  auto* a2 = new ObjectP(&s.scene, "a2");
  auto* c2 = new ObjectP(&s.scene, "c2");
  newObjects.add(a2);
  newObjects.add(c2);
  new Group(&s.scene, "pair2");
  oldGroups.add(pair);
  newGroupNames.add(NameTag(&s.scene.memberRegistry(), "pair2"));
  copy.clone(nullptr, &s.segment, oldObjects, newObjects, oldGroups, newGroupNames);
  EXPECT_TRUE(copy.hasObject(a2));
  EXPECT_TRUE(copy.hasObject(c2));
  EXPECT_FALSE(copy.hasObject(s.a));
  EXPECT_TRUE(copy.hasObject(s.b));
  AnimGroup* cloned = copy.getGroupList().data[0];
  EXPECT_STREQ(cloned->getGroupName(), "pair2");
  EXPECT_TRUE(cloned->findObject(a2, nullptr));
  EXPECT_TRUE(cloned->findObject(s.b, nullptr));
  EXPECT_NE(AnimTrackSegment::findElem(copy.getElemList(), static_cast<Group*>(s.scene.group("pair2")), nullptr),
            nullptr);
  EXPECT_STREQ(copy.getDescription(), s.segment.getDescription());
}

}  // namespace
