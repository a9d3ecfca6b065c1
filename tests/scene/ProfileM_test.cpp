// Outline sequences over frames: the outline each cycle option shows at each
// frame, the random list, what reading and copying keep, and the inputs
// the frame rule cannot divide by.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/ProfileGeometry.h"
#include "scene/ProfileI.h"
#include "scene/ProfileM.h"
#include "tests/scene/ProfileTestSupport.h"

using profiletest::add;
using profiletest::contains;
using profiletest::readMember;
using profiletest::square;

namespace {

// Runs each test with a range of 30 frames, starting at frame 0. The current frame and the frame
// count are static in ProfileM and shared by all sequences, so they are saved before a test and
// put back after it.
class ProfileMTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = ProfileM::gCurrentFrame;
    total = ProfileM::gTotalFrames;
    ProfileM::setTotalFrames(30);
    ProfileM::gCurrentFrame = 0;
  }
  void TearDown() override {
    ProfileM::gCurrentFrame = frame;
    ProfileM::gTotalFrames = total;
  }

  // A sequence of n outlines, outline i a square of side i + 1.
  ProfileM* sequence(int n, const char* name = "cycle") {
    auto* m = new ProfileM(&scene, name);
    for (int i = 0; i < n; ++i) {
      // The sequence name is part of each outline's name, which keeps the outlines of several
      // sequences in one scene apart. The differing sides let a test tell from the bounds which
      // outline is showing.
      auto* outline = new ProfileI(&scene, (std::string(name) + "_" + std::to_string(i)).c_str());
      add(*outline->profileGeom(), square(0, 0, i + 1));
      m->addProfileI(outline);
    }
    return m;
  }

  // The outline index at each of the frames 0 .. frames - 1.
  static std::vector<int> shown(const ProfileM* m, int frames) {
    std::vector<int> out;
    for (int f = 0; f < frames; ++f) {
      // Written directly, without the range check of setCurrentFrame, so frames past the total can
      // be asked for too. The last frame asked stays set when the function returns.
      ProfileM::gCurrentFrame = f;
      out.push_back(m->getCurrentModelIdx());
    }
    return out;
  }

  SceneX scene;
  int frame = 0, total = 0;
};

}  // namespace

TEST_F(ProfileMTest, EveryCycleOptionGivesItsFrameTable) {
  struct Case {
    int option, n, change, start, before;
    std::vector<int> frames;
  };
  // The step is (frame - start) / change in whole numbers. In the first row frame 7 gives 3 / 2 =
  // 1 and frame 10 gives 6 / 2 = 3, which wraps to outline 0. Ping-pong repeats after 2n - 2
  // steps, 4 for three outlines, and that is 0 for a single one, so n = 1 needs its own answer. An
  // index of -1 means that nothing shows, before the start when before is 0 or after a play-once
  // option has ended.
  const Case cases[] = {
      {ProfileM::kLoop, 3, 2, 4, 1, {0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 0, 0, 1, 1, 2, 2}},
      {ProfileM::kLoop, 3, 2, 4, 0, {-1, -1, -1, -1, 0, 0, 1, 1, 2, 2, 0, 0, 1, 1, 2, 2}},
      {ProfileM::kPingPong, 3, 1, 0, 1, {0, 1, 2, 1, 0, 1, 2, 1, 0}},
      {ProfileM::kPlayOnce, 3, 1, 0, 1, {0, 1, 2, -1, -1}},
      {ProfileM::kPlayThenHold, 3, 1, 0, 1, {0, 1, 2, 2, 2}},
      {ProfileM::kReversePlayOnce, 3, 1, 0, 1, {2, 1, 0, -1, -1}},
      {ProfileM::kReversePlayThenHold, 3, 1, 0, 1, {2, 1, 0, 0, 0}},
      {ProfileM::kReverseLoop, 3, 1, 0, 1, {2, 1, 0, 2, 1, 0}},
      // Before the start every reverse option shows the last outline.
      {ProfileM::kReverseLoop, 3, 1, 2, 1, {2, 2, 2, 1, 0}},
      {ProfileM::kReversePlayOnce, 3, 1, 2, 1, {2, 2, 2, 1, 0, -1}},
      {ProfileM::kPlayOnce, 3, 1, 2, 1, {0, 0, 0, 1, 2, -1}},
      // A single outline swings nowhere: it stays.
      {ProfileM::kPingPong, 1, 1, 0, 1, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    // The row number goes into the name, so the sequences of the different rows do not clash in
    // the shared scene.
    auto* m = sequence(c.n, ("s" + std::to_string(&c - cases)).c_str());
    ASSERT_EQ(m->setCycleOption(c.option), 0);
    ASSERT_EQ(m->setChangeFrame(c.change), 0);
    // Start frames must lie within the 30 frames of the fixture to be accepted.
    ASSERT_EQ(m->setStartFrame(c.start), 0);
    m->setShowBeforeStart(c.before);
    EXPECT_EQ(shown(m, static_cast<int>(c.frames.size())), c.frames)
        << ProfileM::wordOf(c.option) << " n " << c.n << " c " << c.change << " s " << c.start;
  }
}

TEST_F(ProfileMTest, RandomListShowsEveryOutlineOncePerBlockAndRepeatsBySeed) {
  ProfileM* m = sequence(4);
  m->setCycleOption(ProfileM::kRandomize);
  m->setChangeFrame(2);
  m->setRandomSeed(17);
  // Four outlines held for two frames each make blocks of 8, so 32 frames are four blocks. That is
  // two frames beyond the range of 30, and the last block must still be complete.
  const std::vector<int> list = shown(m, 32);
  for (int block = 0; block < 4; ++block) {
    std::vector<int> count(4, 0);
    for (int k = 0; k < 8; k += 2) {
      const int a = list[block * 8 + k], b = list[block * 8 + k + 1];
      // These two checks are fatal because a is used as an index into count below.
      ASSERT_GE(a, 0);
      ASSERT_LT(a, 4);
      EXPECT_EQ(a, b) << "frames come in pairs";
      ++count[a];
    }
    EXPECT_EQ(count, std::vector<int>(4, 1)) << "block " << block;
  }
  ProfileM* again = sequence(4, "again");
  again->setCycleOption(ProfileM::kRandomize);
  again->setChangeFrame(2);
  again->setRandomSeed(17);
  // The same seed and settings must give the same order in a different object.
  EXPECT_EQ(shown(again, 32), list);

  // The frame range grew after the list was built: a frame past it still
  // shows one of the outlines.
  ProfileM::setTotalFrames(200);
  // Frame 150 is step 75, while 30 frames at two per step need only 15 entries.
  ProfileM::gCurrentFrame = 150;
  const int late = m->getCurrentModelIdx();
  EXPECT_GE(late, 0);
  EXPECT_LT(late, 4);
}

TEST_F(ProfileMTest, ForwardsToTheCurrentOutlineAndAdvancesItWhenItTakesOver) {
  ProfileM* m = sequence(2);
  m->setCycleOption(ProfileM::kPlayOnce);
  ProfileI* first = m->getProfileI(0);
  const unsigned before = first->getTimeStamp();
  ProfileM::gCurrentFrame = 0;
  // Taking over advances the outline's stamp by one, so a holder of the earlier stamp sees a
  // change although the outline itself was not edited. Asking again at the same frame must not
  // advance it further, or its holders would rebuild without end.
  EXPECT_EQ(m->getTimeStamp(), before + 1);
  EXPECT_EQ(m->getTimeStamp(), before + 1);
  ProfileGeometry* g = m->flattenGeom(0.5, 10, nullptr);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(m->localBounds(), Bounds2(0, 0, 1, 1));
  EXPECT_EQ(m->profileGeom(), first->profileGeom());
  ProfileM::gCurrentFrame = 1;
  EXPECT_EQ(m->profileGeom(), m->getProfileI(1)->profileGeom());
  // After the end: nothing, and the zero box.
  ProfileM::gCurrentFrame = 5;
  // Frame 5 is past the end of two outlines played once. The stamp 0 cannot be mistaken for that
  // of an outline, as the change counter wraps from its largest value to 1.
  EXPECT_EQ(m->getTimeStamp(), 0u);
  EXPECT_EQ(m->flattenGeom(0.5, 10, nullptr), nullptr);
  EXPECT_EQ(m->localBounds(), Bounds2(0, 0, 0, 0));
  EXPECT_EQ(m->getFileSpec(), nullptr);
}

TEST_F(ProfileMTest, FramesOutsideTheRangeAndBadCountsChangeNothing) {
  ProfileM::setCurrentFrame(7);
  ProfileM::setCurrentFrame(-1);
  ProfileM::setCurrentFrame(ProfileM::gTotalFrames);
  // Frames run from 0 to the total less one, so both -1 and the total itself are refused and 7
  // stays.
  EXPECT_EQ(ProfileM::gCurrentFrame, 7);
  ProfileM* m = sequence(0);
  // An empty sequence has no count to wrap by, so both the default option and the random one must
  // answer -1 before any division.
  EXPECT_EQ(m->getCurrentModelIdx(), -1);
  EXPECT_EQ(m->getCurrentProfileI(), nullptr);
  m->setCycleOption(ProfileM::kRandomize);
  EXPECT_EQ(m->getCurrentModelIdx(), -1);
  // The change frame divides the frame number, so 0 is refused and the default of 1 is kept.
  EXPECT_EQ(m->setChangeFrame(0), -1);
  EXPECT_EQ(m->getChangeFrame(), 1);
  // With 30 frames the last valid start is 29.
  EXPECT_EQ(m->setStartFrame(30), -1);
  EXPECT_EQ(m->setCycleOption(9), -1);
}

TEST_F(ProfileMTest, ReadingKeepsTheFrameRangeAndRefusesAChangeCounterOfZero) {
  std::vector<std::string> messages;
  auto* m = readMember<ProfileM>(scene, "ProfileM", "read",
                                 "startFrame 50\nchangeCounter 0\ncycleOption \"ping_pong\"\n", &messages);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(contains(messages[0], "<<changeCounter>>")) << messages[0];
  EXPECT_EQ(ProfileM::gTotalFrames, 30);
  // Reading accepts a start frame beyond the present range, which the setter would refuse, and
  // does not widen the range to fit it.
  EXPECT_EQ(m->getStartFrame(), 50);
  EXPECT_EQ(m->getChangeFrame(), 1);
  // The lower-case word leaves the option at its default, and the single message collected is
  // about the counter.
  EXPECT_EQ(m->getCycleOption(), ProfileM::kLoop);
  auto* n = readMember<ProfileM>(scene, "ProfileM", "other", "startFrame -1\n");
  ASSERT_NE(n, nullptr);
  // A negative start frame is raised to 0 on reading.
  EXPECT_EQ(n->getStartFrame(), 0);
}

TEST_F(ProfileMTest, WrittenAndReadBackWithItsOutlinesAndSettings) {
  ProfileM* m = sequence(2);
  m->setCycleOption(ProfileM::kReverseLoop);
  m->setChangeFrame(3);
  m->setStartFrame(2);
  m->setRandomSeed(9);
  m->setShowBeforeStart(0);
  // Renamed after it was added, so the written text must take the outline's present name and not
  // the one it had when it joined the sequence.
  m->getProfileI(1)->rename("moved");
  scene.determineUsedMembers(1);
  // Marking the members in use has to reach the outlines through the sequence that refers to them.
  EXPECT_TRUE(m->getProfileI(0)->used);
  SceneX again;
  const std::string text = profiletest::reread(scene, again);
  EXPECT_TRUE(contains(text, "cycleOption \"REVERSE_LOOP\"")) << text;
  EXPECT_TRUE(contains(text, "profileName \"moved\"")) << text;
  auto* read = dynamic_cast<ProfileM*>(again.profile("cycle"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->getCycleOption(), ProfileM::kReverseLoop);
  EXPECT_EQ(read->getChangeFrame(), 3);
  EXPECT_EQ(read->getStartFrame(), 2);
  EXPECT_EQ(read->getRandomSeed(), 9);
  EXPECT_EQ(read->getShowBeforeStart(), 0);
  ASSERT_EQ(read->profileList().count, 2);
  // The same object and not an equal one: the sequence read back points at the outline its scene
  // holds under that name.
  EXPECT_EQ(read->getProfileI(1), again.profile("moved"));

  // Assignment into another scene copies the settings and the outlines.
  SceneX third;
  auto* target = new ProfileM(&third, "target");
  *target = *read;
  EXPECT_EQ(target->getShowBeforeStart(), 0);
  EXPECT_EQ(target->getCycleOption(), ProfileM::kReverseLoop);
  ASSERT_NE(target->getProfileI(1), nullptr);
  // The outline must belong to the target's scene; a pointer into the scene it came from would
  // dangle once that scene is gone.
  EXPECT_EQ(target->getProfileI(1)->scene(), &third);
  EXPECT_STREQ(target->getProfileI(1)->name(), "moved");

  // A cross-scene copy refers to outlines that the target holds.
  auto* copy = new ProfileM(&third, read, 1);
  EXPECT_EQ(copy->getProfileI(1), target->getProfileI(1));
}

TEST_F(ProfileMTest, SceneCopyRefersToItsOwnOutlines) {
  auto* source = new SceneX("source");
  auto* m = new ProfileM(source, "cycle");
  auto* outline = new ProfileI(source, "layer1");
  m->addProfileI(outline);
  SceneX copy("copy", source);
  // Deleted before the copy is looked at, so a sequence still pointing into the source would be
  // caught here. The outline has to be found again by name in the copied scene.
  delete source;
  auto* read = dynamic_cast<ProfileM*>(copy.profile("cycle"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->getProfileI(0), copy.profile("layer1"));
}
