// The application's interactive alert behind the data layers' hook: the
// toolkit's alert on the screen, waiting for the user's answer, while the
// use is interactive; the diagnostics and the default answer in quiet use
// or where the alert cannot be built.
#include "app/TorvaUserAlerts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenemanager/TorvaSceneManager.h"
#include "core/Diagnostics.h"
#include "core/ScopeGuard.h"
#include "platform/resources/DeliverableResources.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "platform/toolbox/Windows.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WhileWaiting.h"

using halvoren_test::WhileWaiting;

namespace {

// Checks that UserAlerts::show answers with the button the user clicks, or with the message's
// default when no alert can come up. SetUp installs the handler in the hook with quiet off and the
// resource folder set, and TearDown takes it out again. Since show does not return until the alert
// is answered, a test first makes a WhileWaiting, whose callback runs during the wait, reads the
// front alert's items and clicks one. The headless screen and the captured diagnostics then tell
// which way the message went.
class InteractiveAlerts : public apptest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    SetDeliverableResourceFolder(std::string(HALVOREN_FIXTURES) + "/../../resources");
    app.SetQuiet(false);
    TorvaInstallInteractiveAlerts();
  }
  void TearDown() override {
    // The hook is reached through static functions, so a handler left in it would answer the
    // alerts of later tests.
    TorvaRemoveInteractiveAlerts();
    SetDeliverableResourceFolder("");
    AppTest::TearDown();
  }

  // The front alert's items: every button's title and static text, in order.
  static std::vector<std::string> frontItems() {
    std::vector<std::string> out;
    DialogRef d = GetDialogFromWindow(FrontNonFloatingWindow());
    platform::DialogItemKind kind;
    // Item numbers run from 1 to the count inclusive. Without a front dialog d is null and the
    // list stays empty; kind is read after GetDialogItemKind has succeeded.
    for (short item = 1; d && item <= CountDITL(d); ++item)
      if (GetDialogItemKind(d, item, &kind) && IsDialogItemVisible(d, item) &&
          (kind == platform::DialogItemKind::Button || kind == platform::DialogItemKind::StaticText))
        out.push_back(GetDialogItemText(d, item));
    return out;
  }

  // Clicks the middle of the front alert's item.
  void clickItem(short item) {
    DialogRef d = GetDialogFromWindow(FrontNonFloatingWindow());
    ASSERT_NE(d, nullptr);
    Rect box;
    GetDialogItemBox(d, item, &box);
    const platform::IntRect& at = GetDialogWindow(d)->content;
    // The item box is relative to the window, so the content's corner is added. With the content
    // at 100 and a box from 10 to 70, the click falls at 100 + 40 = 140.
    screen.click(at.left + (box.left + box.right) / 2, at.top + (box.top + box.bottom) / 2);
  }

  platform::HeadlessScreen screen{640, 480};
};

UserAlertMessage question() {
  return {"Some objects have unsupported material types for High Quality GL Renders.",
          eUserAlertStyle::kCaution,
          "Don't show again",
          "OK",
          "Cancel",
          eUserAnswer::kButton2};
}

TEST_F(InteractiveAlerts, TheInstallerPutsItsHandlerBehindTheHookAndTakesItAway) {
  EXPECT_EQ(UserAlerts::handler(), &TorvaInteractiveAlert);
  TorvaRemoveInteractiveAlerts();
  EXPECT_EQ(UserAlerts::handler(), nullptr);
  // Another handler is not taken away.
  const auto other = [](const UserAlertMessage&, void*) { return eUserAnswer::kButton1; };
  UserAlertsScope scope(other, nullptr);
  TorvaRemoveInteractiveAlerts();
  EXPECT_NE(UserAlerts::handler(), nullptr);
}

TEST_F(InteractiveAlerts, AOneButtonMessageWaitsOnTheCautionAlertForItsClick) {
  const char* text = "The animation information in this file is incompatible with this version of the software.";
  std::vector<std::string> items;
  DiagnosticsCapture diagnostics;
  {
    WhileWaiting waiting(screen, [&] {
      // The items are read here because the alert's window is gone once show returns.
      items = frontItems();
      clickItem(1);
    });
    EXPECT_EQ(UserAlerts::show(text), eUserAnswer::kButton1);
    EXPECT_EQ(waiting.waitsWithAWindow(), 1);
  }
  // Alert 3114: its button and its message, which stands for the text.
  EXPECT_EQ(items, (std::vector<std::string>{"OK", "^0"}));
  EXPECT_TRUE(screen.windowsFrontToBack().empty());
  EXPECT_TRUE(diagnostics.messages().empty()) << "the user was told";
}

TEST_F(InteractiveAlerts, AQuestionWaitsOnTheThreeButtonAlertAndAnswersTheButtonClicked) {
  // The item number clicked is also the answer's value. The default is button 2, so the answers 1
  // and 3 must come from the click.
  for (short button : {1, 2, 3}) {
    std::vector<std::string> items;
    WhileWaiting waiting(screen, [&] {
      items = frontItems();
      clickItem(button);
    });
    EXPECT_EQ(UserAlerts::show(question()), static_cast<eUserAnswer>(button));
    EXPECT_EQ(items, (std::vector<std::string>{"Don't show again", "OK", "Cancel", "^0"})) << button;
    EXPECT_TRUE(screen.windowsFrontToBack().empty());
  }
}

TEST_F(InteractiveAlerts, QuietUseOrAMissingAlertReportsAndTakesTheDefault) {
  auto* manager = new TorvaSceneManager;
  app.AdoptSceneManager(manager);
  const struct {
    const char* what;
    bool appQuiet, managerQuiet, resources;
  } cases[] = {
      {"quiet application", true, false, true},
      {"quiet scene manager", false, true, true},
      {"no alert resources", false, false, false},
  };
  for (const auto& c : cases) {
    app.SetQuiet(c.appQuiet);
    manager->SetQuiet(c.managerQuiet);
    // The folder stays changed until TearDown, so this row has to be the last.
    if (!c.resources) SetDeliverableResourceFolder(std::string(HALVOREN_TEST_TMP) + "/no-resources-here");
    // A new capture for each row, so the list below holds just that row's two messages.
    DiagnosticsCapture diagnostics;
    WhileWaiting waiting(screen);
    EXPECT_EQ(UserAlerts::show(question()), eUserAnswer::kButton2) << c.what;
    EXPECT_EQ(UserAlerts::show("Done."), eUserAnswer::kButton1) << c.what;
    EXPECT_EQ(diagnostics.messages(), (std::vector<std::string>{question().text, "Done."})) << c.what;
    EXPECT_EQ(waiting.waitsWithAWindow(), 0) << c.what;
    EXPECT_TRUE(screen.windowsFrontToBack().empty()) << c.what;
  }
}

}  // namespace
