// Rendering from the Set-Up window in an editing run on the headless screen,
// with a software render that paints each frame in a colour of its own: the
// current frame into a render window or a picture file, a frame range into
// numbered Targa files or a movie read back frame by frame, Stop part way,
// the render time noted as the movie's comment, and a test frame into the
// preview.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/scenemanager/TorvaSceneManager.h"
#include "app/tracks/TorvaTrackManager.h"
#include "core/AFileSpec.h"
#include "materials/Image.h"
#include "platform/events/FinderComment.h"
#include "platform/files/FileDialog.h"
#include "platform/movies/Movie.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/VeskInterrupt.h"
#include "tests/ui/setup/SetupTestSupport.h"
#include "ui/panels/TorvaRenderWindow.h"
#include "ui/panels/TorvaViewerWindow.h"
#include "ui/setup/TorvaCompressionDialog.h"
#include "ui/toolkit/qrPicture.h"

namespace {

constexpr int kW = 6, kH = 4;

// The colour of scene frame f.
uint32_t colourOf(int f) { return uint32_t(20 + 10 * f) << 16 | uint32_t(200 - 5 * f) << 8 | uint32_t(7 * f); }

class SetupRenderTest : public setuptest::BoxSceneTest {
 protected:
  void SetUp() override {
    BoxSceneTest::SetUp();
    app.trackManager.CreateTracksForOrphanObjects();
    app.InitOptionsWindow();
    window()->ViewerSceneInit();
    window()->SetUpForRunning();
    window()->ShowForRun();
    pump();
    renderer = manager->GetRenderer();
    renderer->SetRenderSize(kW, kH);
    renderer->SetUseAlphaMask(false);
    TorvaRenderer::SoftwareRenders fakes = TorvaRenderer::defaultSoftwareRenders();
    fakes.frame = [this](SceneX*, RenderParams* params, bool, bool) -> Image* {
      const int f = app.trackManager.GetCurrFrame();
      rendered.push_back(f);
      if (f == stopAt) window()->SendMessage(TorvaSetupWindow::kOKID, 0, eEventPlatform);
      auto* image = new Image(int(params->width), int(params->height), 4, 8, nullptr, 0, false);
      const uint32_t c = colourOf(f);
      Color colour(((c >> 16) & 255) / 255.0f, ((c >> 8) & 255) / 255.0f, (c & 255) / 255.0f, 1.0f);
      for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) image->setPixel(x, y, colour);
      return image;
    };
    TorvaRenderer::setSoftwareRenders(fakes);
    folder = std::string(HALVOREN_TEST_TMP) + "/setup-render";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    app.trackManager.SetFrameStart(0);
    app.trackManager.SetFrameEnd(40);
    // One sample a frame: the samples' own timing is the composer's test.
    app.trackManager.SetMotionBlurPasses(1);
  }
  void TearDown() override {
    TorvaRenderer::setSoftwareRenders(TorvaRenderer::defaultSoftwareRenders());
    platform::clearFileDialogAnswers();
    TorvaCompressionDialog::ClearAnswers();
    VeskSetInterrupted(false, 0);
    BoxSceneTest::TearDown();
  }
  void answerFile(const std::string& name, int format) {
    platform::FileDialogAnswer a;
    a.path = folder + "/" + name;
    a.format = format;
    platform::queueFileDialogAnswer(a);
  }
  void range(int first, int last, int current) {
    app.trackManager.SetWorkFrameStart(first);
    app.trackManager.SetWorkFrameEnd(last);
    renderer->SetRenderWhat(1);
    app.trackManager.SetCurrFrame(current);
  }
  static uint32_t pixel(qrPicture* p, int x, int y) {
    p->LockQrPixels();
    const unsigned char* px = p->GetPtrToDIBBits(x, y);
    const uint32_t rgb = uint32_t(px[1]) << 16 | uint32_t(px[2]) << 8 | px[3];
    p->UnlockQrPixels();
    return rgb;
  }
  std::vector<std::string> files() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TorvaRenderer* renderer = nullptr;
  std::string folder;
  std::vector<int> rendered;
  int stopAt = -1;
};

TEST_F(SetupRenderTest, TheCurrentFrameOpensARenderWindowThatStaysUntilClosed) {
  app.trackManager.SetCurrFrame(7);
  window()->ClearCalls();
  window()->DoRenderScene(1, true);
  EXPECT_FALSE(window()->IsRendering());
  EXPECT_EQ(rendered, (std::vector<int>{7}));
  ASSERT_EQ(window()->RenderWindows().Windows().size(), 1u);
  TorvaRenderWindow* shown = window()->RenderWindows().Windows()[0];
  EXPECT_EQ(shown->GetImageWidth(), kW);
  EXPECT_EQ(pixel(shown->GetImage(), 2, 2), colourOf(7));
  EXPECT_STREQ(shown->GetWindowName(), window()->GetWindowName());
  // A second render leaves a second window.
  window()->DoRenderScene(1, true);
  EXPECT_EQ(window()->RenderWindows().Windows().size(), 2u);
}

TEST_F(SetupRenderTest, ASingleFrameToFileIsWrittenWithoutItsExtensionAndNoWindowStays) {
  renderer->GetRenderParams().renderTo = 1;
  app.trackManager.SetCurrFrame(3);
  answerFile("picture.tga", 1);  // Targa
  window()->DoRenderScene(1, true);
  EXPECT_EQ(files(), (std::vector<std::string>{"picture"}));
  EXPECT_TRUE(window()->RenderWindows().Windows().empty());
  Image read{AFileSpec((folder + "/picture").c_str(), 0, 0)};
  EXPECT_EQ(read.width, kW);
  EXPECT_EQ(read.height, kH);
  // Cancel in the file dialog renders nothing.
  rendered.clear();
  platform::FileDialogAnswer cancel;
  cancel.cancel = true;
  platform::queueFileDialogAnswer(cancel);
  window()->DoRenderScene(1, true);
  EXPECT_TRUE(rendered.empty());
  EXPECT_FALSE(window()->IsRendering());
}

TEST_F(SetupRenderTest, ATargaSequenceNumbersItsFilesByTheSceneFrame) {
  const struct {
    int first, last;
    std::vector<std::string> names;
  } cases[] = {
      {1, 3, {"frame_0001.tga", "frame_0002.tga", "frame_0003.tga"}},
      {30, 31, {"frame_0030.tga", "frame_0031.tga"}},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    range(c.first, c.last, 12);
    answerFile("frame.tga", 2);  // movie, PICT, Targa
    window()->DoRenderScene(1, false);
    EXPECT_EQ(files(), c.names);
    EXPECT_EQ(app.trackManager.GetCurrFrame(), 12) << "the current frame comes back";
    EXPECT_TRUE(window()->RenderWindows().Windows().empty()) << "a sequence's window goes at the end";
  }
}

TEST_F(SetupRenderTest, AMovieHoldsEveryFrameAndItsRenderTime) {
  range(2, 5, 0);
  answerFile("clip", 0);
  window()->DoRenderScene(1, false);
  EXPECT_EQ(files(), (std::vector<std::string>{"clip.mov"}));
  std::string error;
  auto movie = Movie::open(folder + "/clip.mov", &error);
  ASSERT_NE(movie, nullptr) << error;
  EXPECT_EQ(movie->width(), kW);
  EXPECT_EQ(movie->durationValue(), 4 * 100);
  for (int k = 0; k < 4; ++k) {
    ASSERT_TRUE(movie->drawFrame(k * 100));
    const uint8_t* p = movie->pixels() + movie->rowBytes() + 4;
    EXPECT_EQ(uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3], colourOf(2 + k)) << k;
  }
  FSSpec spec;
  spec.folder = folder;
  FSSpecSetName(spec, "clip.mov");
  std::string comment;
  ASSERT_TRUE(MoreFEGetComment(spec, &comment));
  EXPECT_EQ(comment.rfind("Render Time: ", 0), 0u) << comment;
  // A name already ending in .MOV stays; Cancel in the compression dialog renders nothing.
  rendered.clear();
  answerFile("again.MOV", 0);
  TorvaCompressionDialog::Answer cancel;
  cancel.cancel = true;
  TorvaCompressionDialog::QueueAnswer(cancel);
  window()->DoRenderScene(1, false);
  EXPECT_TRUE(rendered.empty());
  EXPECT_EQ(files(), (std::vector<std::string>{"clip.mov"}));
}

TEST_F(SetupRenderTest, StopDuringTheThirdFrameLeavesAMovieOfTheFramesFinished) {
  range(1, 10, 0);
  stopAt = 3;
  answerFile("stopped.mov", 0);
  window()->DoRenderScene(1, false);
  EXPECT_FALSE(window()->IsRendering());
  EXPECT_EQ(rendered, (std::vector<int>{1, 2, 3})) << "no frame after the stop";
  std::string error;
  auto movie = Movie::open(folder + "/stopped.mov", &error);
  ASSERT_NE(movie, nullptr) << error;
  EXPECT_EQ(movie->durationValue(), 2 * 100);
  FSSpec spec;
  spec.folder = folder;
  FSSpecSetName(spec, "stopped.mov");
  EXPECT_TRUE(MoreFEGetComment(spec, nullptr));
  EXPECT_FALSE(std::filesystem::exists(folder + "/stopped.mov@"));
}

TEST_F(SetupRenderTest, ATestFrameIsDrawnIntoThePreview) {
  app.trackManager.SetCurrFrame(9);
  window()->DoRenderScene(0, false);
  EXPECT_FALSE(window()->IsRendering());
  EXPECT_EQ(rendered, (std::vector<int>{9}));
  EXPECT_TRUE(window()->RenderWindows().Windows().empty());
  qrRect view;
  window()->ViewerWindow()->GetWindowRectGlobal(&view);
  const uint32_t middle =
      window()->GetPlatformPort()->pixels.rgb(int((view.left + view.right) / 2), int((view.top + view.bottom) / 2));
  EXPECT_EQ(middle, colourOf(9));
}

}  // namespace
