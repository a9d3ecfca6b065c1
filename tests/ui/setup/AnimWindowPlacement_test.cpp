// The Set-Up window answers for its animation window: the placement and
// the pane a project keeps, applied when it loads and written when it is
// saved, and the frame the scene manager and the tabs send it to.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "app/tracks/TorvaTrackManager.h"
#include "platform/memory/MemoryManager.h"
#include "scene/ObjectP.h"
#include "tests/ui/setup/SetupTestSupport.h"
#include "ui/animation/TorvaAnimWindow.h"
#include "ui/animation/TorvaMultiTrackControl.h"
#include "ui/animation/qrTimeline.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrEditField.h"

namespace {

using Frame = TorvaOptionsWindow::Frame;

class AnimWindowPlacement : public setuptest::EditingRunTest {
 protected:
  void SetUp() override {
    EditingRunTest::SetUp();
    ASSERT_EQ(manager->NewScene(nullptr, false, false, false), 0);
    new ObjectP(manager->GetScene(), "Box");
    app.trackManager.CreateTracksForOrphanObjects();
    // Made with the Set-Up window where nothing was remembered.
    manager->SetAnimWindowInfo(0, 0, 0, 0);
    manager->SetIsAnimAdvanced(false);
    app.InitOptionsWindow();
    ASSERT_NE(window(), nullptr);
    anim = window()->AnimWindow();
    ASSERT_NE(anim, nullptr);
  }

  // The project as the plug-in keeps it: the settings lines and the scene.
  std::string project() {
    Handle h = NewHandle(0);
    int length = 0;
    EXPECT_EQ(manager->SaveSceneToMemory(h, 0, 0, &length, false, true, true), 0);
    std::string text(*h, std::strlen(*h));
    DisposeHandle(h);
    return text;
  }
  int load(const std::string& text) {
    Handle h = NewHandle(static_cast<long>(text.size() + 1));
    std::memcpy(*h, text.c_str(), text.size() + 1);
    const int status = manager->LoadSceneFromMemory(h, true, 0, false);
    DisposeHandle(h);
    return status;
  }
  // A line's words, without the indentation the stream writes.
  static std::string words(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t\r\n");
    const size_t last = line.find_last_not_of(" \t\r\n");
    return first == std::string::npos ? "" : line.substr(first, last - first + 1);
  }
  // The project's text with its animation window lines replaced by these,
  // where the settings stand (before the scene).
  static std::string withAnimLines(const std::string& text, const std::vector<std::string>& lines) {
    std::istringstream in(text);
    std::string out, line;
    bool placed = false;
    while (std::getline(in, line)) {
      if (words(line).rfind("AnimationWindow", 0) == 0) continue;
      if (!placed && words(line) == "begin SceneX") {
        for (const std::string& added : lines) out += added + "\n";
        placed = true;
      }
      out += line + "\n";
    }
    EXPECT_TRUE(placed);
    return out;
  }
  // The first line of the text that starts with the keyword.
  static std::string lineOf(const std::string& text, const std::string& keyword) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
      if (words(line).rfind(keyword + " ", 0) == 0) return words(line);
    return "";
  }
  qrTimeline* ruler() const { return anim->GetTrackArea()->GetTimeline(); }

  TorvaAnimWindow* anim = nullptr;
};

TEST_F(AnimWindowPlacement, AProjectsPlacementAndPaneAreAppliedOnLoadAndSavedBack) {
  struct Case {
    Frame placed;
    bool advanced;
  };
  const Case cases[] = {{{120, 130, 1000, 260}, true}, {{60, 500, 900, 240}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.placed.left);
    const std::vector<std::string> lines = {
        "AnimationWindowPos " + std::to_string(c.placed.left) + " " + std::to_string(c.placed.top),
        "AnimationWindowSize " + std::to_string(c.placed.width) + " " + std::to_string(c.placed.height),
        std::string("AnimationWindowIsAdvanced ") + (c.advanced ? "1" : "0")};
    ASSERT_EQ(load(withAnimLines(project(), lines)), 0);
    // The window stands where the project left it, as wide, with the
    // pane it showed; its height follows its rows and panes.
    const Frame now = window()->GetAnimFrame();
    EXPECT_EQ(now.left, c.placed.left);
    EXPECT_EQ(now.top, c.placed.top);
    EXPECT_EQ(now.width, c.placed.width);
    EXPECT_GT(now.height, 0);
    long x = 0, y = 0;
    anim->GetWindowPos(&x, &y);
    EXPECT_EQ(x, c.placed.left);
    EXPECT_EQ(y, c.placed.top);
    EXPECT_EQ(window()->AnimWindowShowsAdvancedPane(), c.advanced);
    EXPECT_EQ(anim->AdvancedRadio()->IsCheckOn(), c.advanced);
    EXPECT_EQ(anim->EasyRadio()->IsCheckOn(), !c.advanced);
    EXPECT_FALSE(manager->animWindowInfoSet);

    // The user moves it; the project saved keeps where it is now.
    anim->MoveWindow(static_cast<int>(c.placed.left + 15), static_cast<int>(c.placed.top - 20));
    const Frame moved = window()->GetAnimFrame();
    const std::string saved = project();
    EXPECT_EQ(lineOf(saved, "AnimationWindowPos"),
              "AnimationWindowPos " + std::to_string(c.placed.left + 15) + " " + std::to_string(c.placed.top - 20));
    EXPECT_EQ(lineOf(saved, "AnimationWindowSize"),
              "AnimationWindowSize " + std::to_string(moved.width) + " " + std::to_string(moved.height));
    EXPECT_EQ(lineOf(saved, "AnimationWindowIsAdvanced"),
              std::string("AnimationWindowIsAdvanced ") + (c.advanced ? "1" : "0"));
  }
}

TEST_F(AnimWindowPlacement, APlacementSetIsLaidOutWithThePaneAskedFor) {
  window()->SetAnimFrame({30, 180, 1100, 250}, true);
  Frame now = window()->GetAnimFrame();
  EXPECT_EQ(std::vector<long>({now.left, now.top, now.width}), std::vector<long>({30, 180, 1100}));
  EXPECT_TRUE(window()->AnimWindowShowsAdvancedPane());
  EXPECT_FALSE(anim->EasyRadio()->IsCheckOn());
  window()->SetAnimFrame({40, 470, 950, 250}, false);
  now = window()->GetAnimFrame();
  EXPECT_EQ(std::vector<long>({now.left, now.top, now.width}), std::vector<long>({40, 470, 950}));
  EXPECT_FALSE(window()->AnimWindowShowsAdvancedPane());
  EXPECT_TRUE(anim->EasyRadio()->IsCheckOn());
}

// The scene manager and the tabs send the animation window to a frame: its
// time marker, its ruler and its frame field go there, and so does the scene.
TEST_F(AnimWindowPlacement, SettingTheFrameMovesTheMarkerTheRulerAndTheField) {
  app.trackManager.SetFrameStart(0);
  app.trackManager.SetFrameEnd(90);
  app.trackManager.SetDisplayAsFrames(true);
  anim->SetupInterface();
  struct Case {
    int frame;
    bool redraw;
  };
  const Case cases[] = {{42, false}, {17, true}, {90, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    window()->AnimWindowSetFrame(c.frame, c.redraw);
    EXPECT_EQ(anim->GetTimeMarker(), c.frame);
    EXPECT_EQ(ruler()->GetValue(), c.frame);
    EXPECT_EQ(anim->GetTrackArea()->GetCurrentFrameField()->GetInt(), c.frame);
    EXPECT_EQ(app.trackManager.GetCurrFrame(), c.frame);
  }
}

}  // namespace
