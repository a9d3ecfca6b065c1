// What the hidden and solo states of tracks make of their objects, and the
// time facade's timecode at two frame rates.
#include <gtest/gtest.h>

#include <string>

#include "animation/AnimGlobals.h"
#include "animation/AnimTrack.h"
#include "tests/app/tracks/TrackTestSupport.h"

using namespace tracktest;

namespace {

class TrackStatesTest : public TrackTest {
 protected:
  // One letter each: active A or a, visible V or v, left out of rendering F
  // or -.
  std::string look(ObjectP* object) {
    std::string out;
    out += app.trackManager.IsObjectActive(object) ? 'A' : 'a';
    out += app.trackManager.IsObjectVisible(object) ? 'V' : 'v';
    out += (object->getStatus() & DAGNode::kNotRendered) ? 'F' : '-';
    return out;
  }
};

TEST_F(TrackStatesTest, HiddenAndSoloStatesDecideActivityVisibilityAndRendering) {
  struct Case {
    int aHidden, aSolo, bHidden, bSolo;
    double aLevel;      // the visibility the animation left on a
    const char* looks;  // a, b, then c on no track
  };
  const Case cases[] = {
      {0, 1, 0, 1, 1.0, "AV- AV- AV-"},  // nothing hidden or soloed
      {1, 1, 0, 1, 1.0, "avF AV- AV-"},  // a's track hidden
      {0, 0, 0, 1, 1.0, "AV- avF av-"},  // a soloed: the rest go, c is never flagged
      {0, 2, 0, 1, 1.0, "AV- AvF Av-"},  // second solo state: all active, only a visible
      {1, 0, 0, 1, 1.0, "avF avF av-"},  // a soloed but hidden
      {0, 1, 0, 1, 0.0, "Av- AV- AV-"},  // a faded out: active, not visible
      {0, 0, 0, 2, 1.0, "AV- AV- Av-"},  // both soloed, one in the second state
  };
  ObjectP* a = object("a");
  ObjectP* b = object("b");
  ObjectP* c = object("c");
  AnimTrack* ta = trackOf("A", a);
  AnimTrack* tb = trackOf("B", b);
  for (const Case& k : cases) {
    ta->vis = k.aHidden;
    ta->solo = k.aSolo;
    tb->vis = k.bHidden;
    tb->solo = k.bSolo;
    a->setVisibility(k.aLevel);
    c->setStatus(1, DAGNode::kNotRendered);  // cleared by the flagging
    EXPECT_EQ(app.trackManager.SetStatusFlagsForRendering(), 3);
    const std::string looks = look(a) + " " + look(b) + " " + look(c);
    EXPECT_EQ(looks, k.looks) << "a " << k.aHidden << "/" << k.aSolo << " b " << k.bHidden << "/" << k.bSolo
                              << " level " << k.aLevel;
    EXPECT_EQ(app.trackManager.GetSolo(a), k.aSolo);
    EXPECT_EQ(app.trackManager.GetSolo(c), 1) << "an object on no track is plain";
    EXPECT_EQ(app.trackManager.GetVis(c), 0);
    EXPECT_EQ(app.trackManager.GetLock(c), 1);
  }
}

TEST_F(TrackStatesTest, AnyTrackSoloTellsTheSecondStateApart) {
  AnimTrack* ta = trackOf("A", object("a"));
  AnimTrack* tb = trackOf("B", object("b"));
  struct Case {
    int a, b;
    bool any, second;
  };
  for (Case k : {Case{1, 1, false, false}, Case{0, 1, true, false}, Case{1, 2, true, true}, Case{0, 2, true, true}}) {
    ta->solo = k.a;
    tb->solo = k.b;
    bool second = !k.second;
    EXPECT_EQ(app.trackManager.AnyTrackSolo(second), k.any) << k.a << " " << k.b;
    EXPECT_EQ(second, k.second) << k.a << " " << k.b;
  }
}

TEST_F(TrackStatesTest, TimecodeBothWaysAtTwentyFiveAndThirtyFrames) {
  ASSERT_NE(timing(), nullptr);
  struct ToFrames {
    double fps;
    const char* text;
    int frames;
  };
  for (ToFrames k : {ToFrames{30, "1:23:15", 2505}, ToFrames{30, "215", 75}, ToFrames{30, "", 0},
                     ToFrames{25, "02:00", 50}, ToFrames{25, "0:00:02:00", 50}, ToFrames{25, "1:00:00:00", 90000}}) {
    app.trackManager.SetFrameRate(k.fps);
    EXPECT_EQ(app.trackManager.TimecodeToFrames(k.text), k.frames) << k.fps << " \"" << k.text << "\"";
    EXPECT_DOUBLE_EQ(app.trackManager.TimecodeToSeconds(k.text), k.frames / k.fps) << k.text;
  }
  struct ToText {
    double fps;
    int frames;
    bool hours;
    const char* text;
  };
  for (ToText k :
       {ToText{30, 2505, false, "01:23:15"}, ToText{25, 50, false, "02:00"}, ToText{25, 50, true, "0:00:02:00"},
        ToText{30, 108000, false, "1:00:00:00"}, ToText{30, 0, false, "00:00"}}) {
    app.trackManager.SetFrameRate(k.fps);
    char text[AnimGlobals::kTimecodeSize] = "unchanged";
    app.trackManager.FramesToTimecode(k.frames, text, k.hours);
    EXPECT_STREQ(text, k.text) << k.fps << " " << k.frames;
    app.trackManager.SecondsToTimecode(k.frames / k.fps, text, k.hours);
    EXPECT_STREQ(text, k.text) << "through seconds";
  }
  EXPECT_FLOAT_EQ(timing()->getFPS(), 30.0f) << "the rate is the scene's";
}

TEST_F(TrackStatesTest, TheTimeFacadeIsTheScenesTiming) {
  TorvaTrackManager& tracks = app.trackManager;
  tracks.SetFrameStart(0);
  tracks.SetWorkFrameStart(0);
  tracks.SetFrameStart(10);
  EXPECT_EQ(tracks.GetWorkFrameStart(), 10) << "the work area follows the first frame";
  tracks.SetFrameEnd(90);
  tracks.SetCurrFrame(40);
  tracks.SetVisibleFrameStart(5);
  tracks.SetVisibleFrameEnd(60);
  tracks.SetMotionBlurPasses(4);
  tracks.SetDisplayAsFrames(true);
  AnimGlobals* timing = this->timing();
  EXPECT_EQ(timing->getFrameEnd(), 90);
  EXPECT_EQ(timing->getCurrentFrame(), 40);
  EXPECT_EQ(timing->getVisibleFrameStart(), 5);
  EXPECT_EQ(timing->getVisibleFrameEnd(), 60);
  EXPECT_EQ(timing->getMotionBlurPasses(), 4);
  EXPECT_TRUE(timing->getDisplayAsFrames());
  EXPECT_TRUE(timing->getAreValuesSet());
}

}  // namespace
