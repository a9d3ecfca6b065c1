/*
 * Opens the help window by three routes: its own modal Run, direct construction, and the set-up
 * window's Help button. Where a modal loop blocks the test, a callback plays the user while the
 * loop waits, so the checks on the open window sit inside that callback. A flag carries the news
 * that the callback really met the window back to the test body. Direct construction needs no user
 * and is used to read the drawn pixels.
 */
#include "ui/panels/TorvaHelpDialog.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/resources/DeliverableResources.h"
#include "tests/support/WhileWaiting.h"
#include "tests/ui/panels/PanelsTestSupport.h"
#include "tests/ui/setup/SetupTestSupport.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrPicture.h"

namespace {

using panelstest::front;
using panelstest::Screen;

// Points the resource lookup at the project's resources for as long as the object lives. The tests
// declare it first, so it is destroyed last, after the dialog that shows the picture.
class HelpResources {
 public:
  HelpResources() { SetDeliverableResourceFolder(std::string(HALVOREN_FIXTURES) + "/../../resources"); }
  ~HelpResources() { SetDeliverableResourceFolder(""); }
};

// Where the user closes the help window.
enum class Closing { CloseButton, PictureMiddle, PictureCorner };

// Run returns only when the window has closed, so each pass also proves that its one click was
// enough to close it.
TEST(HelpDialog, ShowsTheHelpPictureUntilCloseOrAClickOnThePicture) {
  HelpResources resources;
  for (Closing closing : {Closing::CloseButton, Closing::PictureMiddle, Closing::PictureCorner}) {
    Screen s;
    bool seen = false;
    halvoren_test::WhileWaiting user(s.screen, [&] {
      auto* help = front<TorvaHelpDialog>();
      ASSERT_NE(help, nullptr);
      seen = true;
      EXPECT_EQ(std::string(help->GetWindowName()), "Kinemastral Help");
      EXPECT_TRUE(help->IsModalDialog());
      long w = 0, h = 0;
      help->GetWindowSize(&w, &h);
      EXPECT_EQ(w, 633);
      EXPECT_EQ(h, 376);
      ASSERT_NE(help->GetBGPicture(), nullptr);
      EXPECT_EQ(help->GetBGPicture()->GetWidth(), 633);
      EXPECT_EQ(help->GetBGPicture()->GetHeight(), 376);
      qrRect r;
      help->CloseButton()->GetWindowRect(r);
      // The button spans 563 to 628 across, which leaves 5 pixels to the right edge, the same gap
      // as at the top.
      EXPECT_EQ(r.left, 633 - 70);
      EXPECT_EQ(r.top, 5);
      EXPECT_EQ(r.Width(), 65);
      EXPECT_EQ(r.Height(), 15);
      EXPECT_EQ(std::string(help->CloseButton()->GetWindowName()), "Close");
      switch (closing) {
        case Closing::CloseButton: s.click(help->CloseButton()); break;
        case Closing::PictureMiddle: s.clickAt(help, 300, 200); break;
        case Closing::PictureCorner: s.clickAt(help, 5, 370); break;
      }
    });
    TorvaHelpDialog::Run();
    // Without this check a Run that returned without opening a window would pass, since the other
    // checks would never have run.
    EXPECT_TRUE(seen);
    EXPECT_EQ(front<TorvaHelpDialog>(), nullptr);
  }
}

TEST(HelpDialog, ThePictureFillsTheWindow) {
  HelpResources resources;
  Screen s;
  qrRect frame(0, 0, TorvaHelpDialog::kWidth, TorvaHelpDialog::kHeight);
  TorvaHelpDialog help(frame, "Kinemastral Help", TorvaHelpDialog::kPictureID);
  // No modal loop runs here, so the test asks for the drawing itself before it reads pixels.
  help.UpdateTopWindow(true);
  // The picture's dark frame at the edge and a light panel inside it.
  EXPECT_EQ(help.GetPlatformPort()->pixels.rgb(0, 0), 0x5A5A5Au);
  EXPECT_EQ(help.GetPlatformPort()->pixels.rgb(500, 300), 0xE6E6E6u);
}

using SetupHelp = setuptest::BoxSceneTest;

TEST_F(SetupHelp, TheHelpButtonOpensTheHelpWindowOverTheSetUpWindowButNeverInQuietUse) {
  app.trackManager.CreateTracksForOrphanObjects();
  app.InitOptionsWindow();
  ASSERT_NE(window(), nullptr);
  window()->ShowForRun();
  pump();
  for (bool quiet : {false, true}) {
    app.SetQuiet(quiet);
    // The user closes the help window the first time it waits in front.
    bool seen = false;
    // The handler is called at every wait, also while the set-up window is in front, so it acts
    // only once the help window is there. It refers to locals of this pass and has to be removed
    // before the pass ends.
    platform::WindowServer::get().setIdleHandler([&] {
      auto* help = front<TorvaHelpDialog>();
      if (!help || seen) return;
      seen = true;
      halvoren_test::clickControl(screen, help->CloseButton());
    });
    screen.wait(60);
    click(window()->HelpButton());
    pump();
    platform::WindowServer::get().setIdleHandler(nullptr);
    EXPECT_EQ(seen, !quiet);
    EXPECT_EQ(front<TorvaHelpDialog>(), nullptr);
    EXPECT_EQ(qrWindow::GetFrontWindow(), window());
  }
}

}  // namespace
