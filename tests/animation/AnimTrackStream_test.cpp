// The track's block: written and read back byte for byte, alone and inside
// a scene with camera and light tracks; its flags and name lines; and
// damaged blocks put right at the read.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "animation/AnimGroup.h"
#include "core/Diagnostics.h"
#include "scene/CameraX.h"
#include "scene/Group.h"
#include "scene/LightX.h"
#include "scene/MemberFactory.h"
#include "scene/ObjectP.h"
#include "scene/SceneText.h"
#include "tests/animation/AnimTrackTestSupport.h"

using namespace animtest;

namespace {

// Pose, transition, pose over three boxes, the first two grouped.
void buildTrack(TrackSample& s) {
  ASSERT_TRUE(s.poseAndTransition());
  s.boxes[2]->localTransform().setTranslation(Vector3(5, 6, 7));
  ASSERT_EQ(s.add(AnimTrack::kPose, 20, 29), 2);
  s.track->getSegment(1)->setDescription("fly");
  s.track->calculateCache(-1);
}

TEST(AnimTrackStream, ATrackRoundTripsByteForByte) {
  TrackSample s(3);
  buildTrack(s);
  s.track->vis = 1;
  s.track->solo = 2;
  s.track->lock = 0;
  const std::string first = write(*s.track);
  EXPECT_NE(first.find("begin AnimTransition"), std::string::npos);

  TrackSample other(3);
  new Group(&other.scene, "pair");
  EXPECT_EQ(read(*other.track, body(first)), 0);
  EXPECT_EQ(write(*other.track), first);
  EXPECT_EQ(TrackSample::layout(*other.track), "P0-9 T10-19 P20-29");
  EXPECT_EQ(TrackSample::dirt(*other.track), "ddd");
  EXPECT_STREQ(other.track->getSegment(1)->getDescription(), "fly");
  EXPECT_EQ(other.track->getVersionMajor(), 4);
  qrArrayClass<Object*> named = other.track->getObjectList();
  ASSERT_EQ(named.count, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(named.data[i], other.boxes[i]);
  EXPECT_EQ(static_cast<SceneMember*>(other.track->getSegment(2)->getElemList().data[0]->getGroup()),
            other.scene.group("pair"));
}

// A scene of boxes, a camera and a light, each animated by a track; written,
// read into a fresh scene and written again, then evaluated in both.
TEST(AnimTrackStream, AsceneReadsAndWritesItsTracksWithItsOtherMembers) {
  MemberFactory::registerClass("Box", "box",
                               [](Scene* scene, const char* name) -> SceneMember* { return new Box(scene, name); });
  TrackSample s(3);
  buildTrack(s);
  auto* camera = new CameraX(&s.scene, "camera");
  auto* light = new LightX(&s.scene, "light");
  qrArrayClass<Object*> none;
  for (auto [member, type] :
       {std::pair<Camera*, int>{camera, AnimTrack::kCameraTrack}, {light, AnimTrack::kLightTrack}}) {
    auto* track = new AnimTrack(&s.scene, type == AnimTrack::kCameraTrack ? "camera track" : "light track", type);
    qrArrayClass<Camera*> one;
    one.add(member);
    track->setCameraList(one);
    member->setEye(Vector3(1, 2, 3));
    ASSERT_EQ(track->addSegment(none, one, AnimTrack::kPose, 0, 9), 0);
    member->setEye(Vector3(4, 5, 6));
    ASSERT_EQ(track->addSegment(none, one, AnimTrack::kPose, 20, 29), 1);
    track->calculateCache(-1);
  }
  s.scene.saveAll = true;
  const std::string first = sceneText(s.scene);

  TrackSample::Timing timing;
  SceneX copy;
  copy.saveAll = true;
  qrArrayClass<CString> messages;
  // The stand-in boxes do not read every line an object writes.
  EXPECT_EQ(readSceneText(copy, first, &messages), 3);
  for (int i = 0; i < messages.count; ++i) {
    char line[512];
    EXPECT_NE(std::strstr(messages.data[i].dump(line, sizeof line), "class <<Box>>"), nullptr) << line;
  }
  EXPECT_EQ(sceneText(copy), first);
  ASSERT_EQ(copy.animTrackCount(), 3);
  for (double frame : {5.5, 25.0}) {
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    for (SceneX* scene : {&s.scene, &copy}) {
      for (int i = 0; i < scene->animTrackCount(); ++i) {
        auto* track = dynamic_cast<AnimTrack*>(scene->animTrack(i));
        ASSERT_NE(track, nullptr);
        track->calculateCache(-1);
        track->evaluate(frame);
      }
      for (const char* name : {"camera", "light"}) {
        auto* member = dynamic_cast<Camera*>(scene->memberData(name));
        ASSERT_NE(member, nullptr);
        EXPECT_PRED3(vnear, member->getEye(), frame < 10 ? Vector3(1, 2, 3) : Vector3(4, 5, 6), 1e-9);
      }
    }
    for (const char* name : {"b0", "b1", "b2"}) {
      auto* mine = dynamic_cast<DAGNode*>(s.scene.memberData(name));
      auto* theirs = dynamic_cast<DAGNode*>(copy.memberData(name));
      ASSERT_TRUE(mine && theirs);
      EXPECT_PRED3(vnear, theirs->localTransform().translation(), mine->localTransform().translation(), 1e-9);
      EXPECT_EQ(theirs->parent()->name(), std::string(mine->parent()->name()));
    }
  }
}

// A fresh track of its own scene to read lines into.
struct Reader {
  TrackSample::Timing timing;
  SceneX scene;
  AnimTrack* track = new AnimTrack(&scene, "track", AnimTrack::kObjectTrack);
};

TEST(AnimTrackStream, FlagsAreWrittenAsWordsAndOnlyForKnownValues) {
  struct Case {
    int field;  // 0 trackType, 1 vis, 2 solo, 3 lock
    int value;
    const char* line;  // written, or null for no line of that keyword
    int readBack;
  } const cases[] = {
      {0, 1, "trackType \"camera\"", 1},
      {0, 2, "trackType \"light\"", 2},
      {0, 9, nullptr, 0},
      {1, 1, "vis \"off\"", 1},
      {1, 0, "vis \"on\"", 0},
      {2, 2, "solo \"ghost\"", 2},
      {2, 0, "solo \"on\"", 0},
      {3, 2, nullptr, 1},
      {3, 0, "lock \"on\"", 0},
  };
  const char* keywords[] = {"trackType", "vis", "solo", "lock"};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << keywords[c.field] << " " << c.value);
    TrackSample s(0);
    int AnimTrack::*fields[] = {&AnimTrack::trackType, &AnimTrack::vis, &AnimTrack::solo, &AnimTrack::lock};
    s.track->*fields[c.field] = c.value;
    const std::string text = write(*s.track);
    if (c.line)
      EXPECT_NE(text.find(c.line), std::string::npos) << text;
    else
      EXPECT_EQ(text.find(keywords[c.field]), std::string::npos) << text;
    Reader r;
    EXPECT_EQ(read(*r.track, body(text)), 0);
    EXPECT_EQ(r.track->*fields[c.field], c.readBack);
  }
}

TEST(AnimTrackStream, AnEmptyNameBecomesAUniqueMissingName) {
  Reader r;
  EXPECT_EQ(read(*r.track, "name \"\"\nend AnimTrack\n"), 0);
  EXPECT_STREQ(r.track->name(), "Missing Track Name.1");
  auto* second = new AnimTrack(&r.scene, "other", AnimTrack::kObjectTrack);
  EXPECT_EQ(read(*second, "name \"\"\nend AnimTrack\n"), 0);
  EXPECT_STRNE(second->name(), "Missing Track Name.1");
  EXPECT_EQ(std::string(second->name()).rfind("Missing Track Name.", 0), 0u) << second->name();
}

TEST(AnimTrackStream, ObjectsAreNamedByTheSceneOrStandInsInPresets) {
  TrackSample s(1);
  EXPECT_EQ(read(*s.track, "associatedObject \"b0\"\nassociatedObject \"ghost\"\nend AnimTrack\n"), 0);
  EXPECT_EQ(s.track->getObjectNameCount(), 1);
  EXPECT_EQ(read(*s.track, "associatedObject \"7\"\nend AnimTrack\n", true), 0);
  ASSERT_EQ(s.track->getObjectNameCount(), 2);
  EXPECT_NE(dynamic_cast<ObjectP*>(s.track->getObjectList().data[1]), nullptr);
}

std::string segment(const char* kind, const char* lines) {
  return std::string("begin ") + kind + "\n" + lines + "end " + kind + "\n";
}

TEST(AnimTrackStream, DamagedSegmentListsArePutRightAtTheRead) {
  const std::string v4 = "animVersion \"4.0\"\n";
  struct Case {
    const char* name;
    std::string lines;
    int wantFailed;
    const char* layout;
    const char* message;  // part of the report, or null for none
  } const cases[] = {
      {"out of order: sorted",
       segment("AnimPose", (v4 + "frameStart 20\nframeEnd 29\n").c_str()) +
           segment("AnimTransition", (v4 + "frameStart 10\nframeEnd 19\n").c_str()) +
           segment("AnimPose", (v4 + "frameStart 0\nframeEnd 9\n").c_str()),
       0, "P0-9 T10-19 P20-29", nullptr},
      {"overlapping: the earlier one ends before the later",
       segment("AnimPose", "frameStart 0\nframeEnd 12\n") + segment("AnimTransition", "frameStart 10\nframeEnd 19\n"),
       0, "P0-9 T10-19", "now ends at frame 9"},
      {"two at one frame: the second is left out",
       segment("AnimPose", "frameStart 0\nframeEnd 9\n") + segment("AnimTransition", "frameStart 0\nframeEnd 5\n") +
           segment("AnimPose", "frameStart 10\nframeEnd 19\n"),
       0, "P0-9 P10-19", "left out"},
      {"no last frame: the segment holds its first", segment("AnimPose", "frameStart 5\n"), 0, "P5-5", nullptr},
      {"an unknown block is skipped whole",
       segment("AnimPoseSettings", "name \"stolen\"\nbegin AnimPose\nframeStart 3\nend AnimPose\n") +
           segment("AnimPose", "frameStart 0\nframeEnd 9\n"),
       1, "P0-9", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reader r;
    DiagnosticsCapture capture;
    EXPECT_EQ(read(*r.track, c.lines + "end AnimTrack\n"), c.wantFailed);
    EXPECT_EQ(TrackSample::layout(*r.track), c.layout);
    EXPECT_STREQ(r.track->name(), "track");
    if (c.message)
      EXPECT_TRUE(capture.contains(c.message));
    else
      EXPECT_TRUE(capture.messages().empty());
  }
}

TEST(AnimTrackStream, ASegmentWithoutAVersionLineIsReadAsVersionThree) {
  Reader r;
  EXPECT_EQ(read(*r.track, segment("AnimPose", "frameStart 0\nframeEnd 9\n") + "end AnimTrack\n"), 0);
  EXPECT_EQ(r.track->getVersionMajor(), 3);
  EXPECT_EQ(r.track->getVersionMinor(), 0);
  Reader refused;
  EXPECT_NE(read(*refused.track, "begin Foo\nend Foo\nend AnimTrack\n"), 0);
  EXPECT_EQ(refused.track->getSegmentCount(), 0);
}

}  // namespace
