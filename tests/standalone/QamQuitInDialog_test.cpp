// A quit that arrives while a dialog or an alert waits for its user (the
// desktop window closed, a termination signal) ends that dialog as its
// Cancel would and goes on to the program's own quit.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/events/LaunchEvents.h"
#include "tests/standalone/QamTestSupport.h"
#include "tests/support/WhileWaiting.h"
#include "ui/panels/TorvaValueDialog.h"
#include "ui/toolkit/qrAlert.h"
#include "ui/toolkit/qrEventState.h"

namespace {

using qamtest::QamTest;

class QamQuitInDialog : public QamTest {
 protected:
  // Hands every waiting Apple event to its handler; the answers in order.
  static std::vector<OSErr> processAppleEvents() {
    std::vector<OSErr> answers;
    EventRecord event;
    while (GetNextEvent(highLevelEventMask, &event)) answers.push_back(AEProcessAppleEvent(&event));
    return answers;
  }
};

struct Case {
  const char* what;
  std::function<long()> run;  // opens the dialog and answers what it ended with
  long cancel;                // that answer when it ends as Cancel
};

TEST_F(QamQuitInDialog, AQuitEndsTheDialogAsCancelAndThenQuitsTheProgram) {
  ASSERT_TRUE(TorvaAppQam::InstallAppleEventHandlers());
  const Case cases[] = {
      {"a toolkit dialog",
       [] {
         qrRect rect(0, 0, 300, 100);
         TorvaValueDialog dialog(rect, "Value", "Value:", 80);
         return long(dialog.Run("12"));
       },
       0},
      {"the save prompt's alert",
       [] {
         return qrAlert::ShowAlert(nullptr, "Would you like to save the current scene?", "Yes", "No", "Cancel",
                                   qrAlert::eAlertStop);
       },
       qrAlert::eAlertButton3},
      {"an OK and Cancel alert",
       [] { return qrAlert::ShowAlert(nullptr, "Go on?", "OK", "Cancel", nullptr, qrAlert::eAlertNote); },
       qrAlert::eAlertButton2},
      {"the caution alert", [] { return long(qrShowAlert("Unable to open: notes.txt")); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qrEventState::gDone = false;
    halvoren_test::WhileWaiting user(screen, [] { ASSERT_TRUE(platform::PostQuitEvent()); });
    EXPECT_EQ(c.run(), c.cancel);
    EXPECT_GT(user.waitsWithAWindow(), 0) << "the dialog never waited";
    EXPECT_FALSE(qrEventState::gDone);
    // The quit is still there for the program's own loop, which quits.
    EXPECT_EQ(processAppleEvents(), std::vector<OSErr>{noErr});
    EXPECT_TRUE(qrEventState::gDone);
  }
  qrEventState::gDone = false;
}

// Once the program's loop has taken the quit, its save prompt waits for
// the user again.
TEST_F(QamQuitInDialog, ADialogAfterTheQuitWasTakenWaitsForItsAnswer) {
  ASSERT_TRUE(TorvaAppQam::InstallAppleEventHandlers());
  ASSERT_TRUE(platform::PostQuitEvent());
  EXPECT_EQ(processAppleEvents(), std::vector<OSErr>{noErr});
  auto answer = halvoren_test::AnswerNextAlert(screen, true);
  EXPECT_EQ(qrAlert::ShowAlert(nullptr, "Save?", "Yes", "No", "Cancel", qrAlert::eAlertStop), qrAlert::eAlertButton1);
  qrEventState::gDone = false;
}

}  // namespace
