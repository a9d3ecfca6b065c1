// The pieces of a render from the Set-Up window that need no window: the
// output names, the render-time comment, and how samples become a frame
// (motion-blur means, fields interlaced).
#include "ui/setup/TorvaRenderOutput.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/setup/TorvaFrameComposer.h"
#include "ui/toolkit/qrPicture.h"

namespace {

// A w x h picture with every pixel (value, value, value / 2, 255 - value).
qrPicture* solid(long w, long h, int value) {
  // The picture is handed back as a raw pointer made with new, so whoever calls this must delete
  // it or pass it on. Pixels are written only between the lock and the unlock.
  auto* p = new qrPicture(w, h, 0);
  p->LockQrPixels();
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x) {
      unsigned char* px = p->GetPtrToDIBBits(x, y);
      px[0] = uint8_t(value);
      px[1] = uint8_t(value);
      // The halving is integer division, so an odd value rounds down: 21 gives 10. With the
      // inverse in the last channel, a mix-up between the channels shows in the checks.
      px[2] = uint8_t(value / 2);
      px[3] = uint8_t(255 - value);
    }
  p->UnlockQrPixels();
  return p;
}

// Reads one pixel, copying its four bytes out before the unlock, so the result doesn't depend on
// the picture's memory staying in place.
std::array<int, 4> at(qrPicture* p, long x, long y) {
  p->LockQrPixels();
  const unsigned char* px = p->GetPtrToDIBBits(x, y);
  std::array<int, 4> v{px[0], px[1], px[2], px[3]};
  p->UnlockQrPixels();
  return v;
}

// An extension is cut only if it has three or four characters, all letters, and something before
// the dot. So "shot.t1a" keeps its digit, "v1.2" is too short, "x.pictt" too long, and ".tga"
// would leave an empty name.
TEST(RenderOutput, PictureNamesLoseAThreeOrFourLetterExtension) {
  const struct {
    const char* chosen;
    const char* name;
  } cases[] = {{"picture.tga", "picture"}, {"frame.pict", "frame"}, {"frame.TGA", "frame"}, {"shot.t1a", "shot.t1a"},
               {"shot.12a", "shot.12a"},   {".tga", ".tga"},        {"a.jpeg", "a"},        {"clip", "clip"},
               {"v1.2", "v1.2"},           {"x.pictt", "x.pictt"}};
  for (const auto& c : cases) EXPECT_EQ(TorvaCutImageExtension(c.chosen), c.name) << c.chosen;
}

// A name already ending in .mov keeps its own spelling. Another extension is not replaced but
// added to, as in "clip.mp4.mov", and "mov" without a dot counts as a plain name.
TEST(RenderOutput, MovieNamesEndInMovInAnyCase) {
  const struct {
    const char* chosen;
    const char* name;
  } cases[] = {{"clip", "clip.mov"},
               {"clip.MOV", "clip.MOV"},
               {"clip.mov", "clip.mov"},
               {"clip.mp4", "clip.mp4.mov"},
               {"mov", "mov.mov"}};
  for (const auto& c : cases) EXPECT_EQ(TorvaMovieName(c.chosen), c.name) << c.chosen;
  // Here the scene's extension is replaced, not added to. A name that is nothing but an extension
  // keeps its text, since cutting it would leave nothing before ".mov".
  EXPECT_EQ(TorvaSequenceDefaultName("Scene.kms"), "Scene.mov");
  EXPECT_EQ(TorvaSequenceDefaultName("Untitled"), "Untitled.mov");
  EXPECT_EQ(TorvaSequenceDefaultName(".abc"), ".abc.mov");
}

TEST(RenderOutput, NumberedNamesCarryTheSceneFrameAndFitAFileName) {
  // The number is padded to four digits, but a longer one is written in full: 12345 keeps all
  // five.
  EXPECT_EQ(TorvaNumberedName("frame", 1, TorvaRenderKind::kTarga), "frame_0001.tga");
  EXPECT_EQ(TorvaNumberedName("frame", 30, TorvaRenderKind::kTarga), "frame_0030.tga");
  EXPECT_EQ(TorvaNumberedName("frame", 12345, TorvaRenderKind::kPICT), "frame_12345.pict");
  // Only the chosen name is shortened: "_0007.pict" takes 10 of the 255 characters, which leaves
  // 245 of the 300 letters. Cutting the end instead would lose the frame number that tells the
  // files apart.
  const std::string longName = TorvaNumberedName(std::string(300, 'n'), 7, TorvaRenderKind::kPICT);
  EXPECT_EQ(longName.size(), 255u);
  EXPECT_EQ(longName.substr(longName.size() - 10), "_0007.pict");
}

// Below a minute the time has two decimals; from 60 on the fraction is dropped, so 754.9 becomes
// 754 = 12 * 60 + 34. Hours are not turned into days: 90061 = 25 * 3600 + 60 + 1. A negative time
// reads as zero, and a huge one stops at 4294967295, the largest 32-bit unsigned number.
TEST(RenderOutput, TheRenderTimeReadsInTheLargestUnitItReaches) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {
      {2.5, "Render Time: 2.50 seconds"},
      {59.994, "Render Time: 59.99 seconds"},
      {60.0, "Render Time: 1 minutes, 0 seconds (60 seconds)"},
      {754.9, "Render Time: 12 minutes, 34 seconds (754 seconds)"},
      {3600.0, "Render Time: 1 hours, 0 minutes, 0 seconds (3600 seconds)"},
      {90061.0, "Render Time: 25 hours, 1 minutes, 1 seconds (90061 seconds)"},
      {-3.0, "Render Time: 0.00 seconds"},
      {1e12, "Render Time: 1193046 hours, 28 minutes, 15 seconds (4294967295 seconds)"},
  };
  for (const auto& c : cases) EXPECT_EQ(TorvaRenderTimeComment(c.seconds), c.text) << c.seconds;
}

TEST(RenderOutput, TheAverageIsTheMeanOfEveryChannel) {
  TorvaFrameAverage average;
  // With no picture added there is no mean to take, so the answer is null and not an empty
  // picture.
  EXPECT_EQ(average.Take(), nullptr);
  for (int v : {10, 20, 60, 250}) average.Add(solid(3, 2, v));
  EXPECT_EQ(average.Count(), 4);
  std::unique_ptr<qrPicture> mean(average.Take());
  ASSERT_NE(mean, nullptr);
  // (10 + 20 + 60 + 250) / 4 = 85; halves 5 + 10 + 30 + 125 = 170 / 4 = 42.5.
  for (auto [x, y] : {std::pair{0, 0}, {2, 1}}) {
    // The two points are the first and the last pixel of the 3 x 2 picture, so a mean that stops
    // short of the end is noticed.
    const std::array<int, 4> v = at(mean.get(), x, y);
    EXPECT_EQ(v[0], 85);
    EXPECT_EQ(v[1], 85);
    // The exact mean falls between two byte values, so both 42 and 43 pass.
    EXPECT_NEAR(v[2], 42.5, 0.5);
    // The inverses are 245, 235, 195 and 5, which add up to 680; a quarter of that is 170.
    EXPECT_EQ(v[3], 170);
  }
}

// Renders a picture whose value is the time in tenths of a frame, noting
// each time asked for; a frame of 4 rows shows which field each row took.
class ComposerTest : public ::testing::Test {
 protected:
  // Both callbacks hold the fixture and read failAt and stopAfter when they are called, so a test
  // may set them at any time before Compose. The composer must not outlive the fixture.
  TorvaFrameComposer composer(TorvaFrameComposer::Timing timing) {
    return TorvaFrameComposer(
        [this](double t) -> qrPicture* {
          // The time is noted before a failure is decided, so a failed render counts in times as
          // well.
          times.push_back(t);
          if (failAt >= 0 && int(times.size()) == failAt) return nullptr;
          // Adding 0.5 before the cut rounds to the nearest tenth: 2.125 gives 21.75 and so 21,
          // 2.375 gives 24.25 and so 24. The remainder keeps late frames within a byte.
          return solid(2, 4, int(t * 10 + 0.5) % 256);
        },
        [this] { return stopAfter < 0 || int(times.size()) < stopAfter; }, timing);
  }
  std::vector<double> times;
  // failAt is the number of the render that fails, counted from 1; stopAfter is how many renders
  // may run before the second callback says stop. A negative value switches either one off.
  int failAt = -1, stopAfter = -1;
};

TEST_F(ComposerTest, OnePassOrAClosedShutterRendersOneSample) {
  // Either condition alone is enough: one pass with the shutter half open, or four passes that a
  // closed shutter would put at the same moment.
  for (auto [passes, shutter] : {std::pair{1, 180.0}, {4, 0.0}}) {
    times.clear();
    std::unique_ptr<qrPicture> frame(composer({passes, shutter, TorvaFrameComposer::kFullFrames}).Compose(3));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(times, (std::vector<double>{3.0}));
    EXPECT_EQ(at(frame.get(), 1, 1)[1], 30);
  }
}

TEST_F(ComposerTest, MotionBlurAveragesSamplesSpreadOverTheShutter) {
  // 4 passes at 180 degrees: samples an eighth of a frame apart.
  std::unique_ptr<qrPicture> frame(composer({4, 180.0, TorvaFrameComposer::kFullFrames}).Compose(2));
  ASSERT_NE(frame, nullptr);
  // At 180 degrees the shutter is open for half a frame, and 0.5 / 4 = 0.125. The samples start on
  // the frame itself, and the last lies one step before the shutter closes at 2.5.
  EXPECT_EQ(times, (std::vector<double>{2.0, 2.125, 2.25, 2.375}));
  // Values 20, 21, 23, 24 (rounded tenths): mean 22.
  EXPECT_EQ(at(frame.get(), 0, 0)[1], 22);
}

TEST_F(ComposerTest, EachFieldIsTheMeanOfItsOwnSamplesHalfAFrameApart) {
  const struct {
    int fields;
    // 1 marks a row that must come from the field rendered first, 0 one from the second.
    std::array<int, 4> rowFromFirst;  // rows 0 (top) to 3
  } cases[] = {
      // 4 rows: height - y is 4, 3, 2, 1.
      {TorvaFrameComposer::kUpperFieldFirst, {1, 0, 1, 0}},
      {TorvaFrameComposer::kLowerFieldFirst, {0, 1, 0, 1}},
  };
  for (const auto& c : cases) {
    times.clear();
    std::unique_ptr<qrPicture> frame(composer({2, 360.0, c.fields}).Compose(1));
    ASSERT_NE(frame, nullptr);
    // At 360 degrees two passes lie half a frame apart, and the second field starts half a frame
    // after the first. So 1.5 is rendered twice, once for each field, and the first field is
    // finished before the second begins.
    EXPECT_EQ(times, (std::vector<double>{1.0, 1.5, 1.5, 2.0}));
    // First field (10 + 15) / 2 = 12.5, second (15 + 20) / 2 = 17.5.
    for (int y = 0; y < 4; ++y) EXPECT_NEAR(at(frame.get(), 0, y)[1], c.rowFromFirst[y] ? 12.5 : 17.5, 0.5) << y;
  }
}

TEST_F(ComposerTest, AFailedOrStoppedSampleGivesNoFrame) {
  // Each pair sets one of the two switches and turns the other off. Three passes for each of two
  // fields would make six renders, so every case ends before the frame is complete.
  for (auto [fail, stop] : {std::pair{3, -1}, {-1, 2}, {1, -1}, {-1, 1}}) {
    times.clear();
    failAt = fail;
    stopAfter = stop;
    std::unique_ptr<qrPicture> frame(composer({3, 180.0, TorvaFrameComposer::kUpperFieldFirst}).Compose(0));
    EXPECT_EQ(frame, nullptr) << fail << " " << stop;
    // The failing render is itself noted, while a stop is noticed before the next render begins,
    // so in both cases the count equals the number set.
    EXPECT_EQ(int(times.size()), fail >= 0 ? fail : stop) << "no render after the stop";
  }
}

}  // namespace
