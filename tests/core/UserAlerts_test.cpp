// The data layers' messages to the user: an installed handler is asked and
// its answer taken; without one the message goes to the diagnostics with
// its default answer, and nothing a handler does can stop the caller.
#include "core/UserAlerts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Diagnostics.h"
#include "tests/support/AlertRecorder.h"

using halvoren_test::AlertRecorder;

namespace {

UserAlertMessage question() {
  return {"Replace the material?", eUserAlertStyle::kNote, "Replace", "Keep", "Cancel", eUserAnswer::kButton2};
}

TEST(UserAlerts, AnInstalledHandlerIsAskedAndItsAnswerTaken) {
  DiagnosticsCapture diagnostics;
  AlertRecorder recorder;
  for (eUserAnswer answer : {eUserAnswer::kButton1, eUserAnswer::kButton2, eUserAnswer::kButton3}) {
    recorder.answer = answer;
    EXPECT_EQ(UserAlerts::show(question()), answer);
  }
  ASSERT_EQ(recorder.asked().size(), 3u);
  EXPECT_EQ(recorder.asked()[0].text, "Replace the material?");
  EXPECT_EQ(recorder.asked()[0].buttons, "Replace|Keep|Cancel");
  EXPECT_EQ(recorder.asked()[0].style, eUserAlertStyle::kNote);
  EXPECT_EQ(recorder.asked()[0].defaultAnswer, eUserAnswer::kButton2);
  // The text alone is a one-button alert.
  recorder.answer = eUserAnswer::kButton1;
  EXPECT_EQ(UserAlerts::show("The file is too new."), eUserAnswer::kButton1);
  EXPECT_EQ(recorder.asked().back().text, "The file is too new.");
  EXPECT_EQ(recorder.asked().back().buttons, "OK|-|-");
  EXPECT_EQ(recorder.asked().back().style, eUserAlertStyle::kCaution);
  EXPECT_TRUE(diagnostics.messages().empty()) << "the user was asked: nothing to report";
}

TEST(UserAlerts, WithoutAHandlerTheSinkHasTheTextAndTheDefaultIsTaken) {
  ASSERT_EQ(UserAlerts::handler(), nullptr);
  DiagnosticsCapture diagnostics;
  EXPECT_EQ(UserAlerts::show(question()), eUserAnswer::kButton2);
  EXPECT_EQ(UserAlerts::show("The file is too new."), eUserAnswer::kButton1);
  EXPECT_EQ(diagnostics.messages(), (std::vector<std::string>{"Replace the material?", "The file is too new."}));
}

TEST(UserAlerts, ReportAsksNobodyEvenWithAHandler) {
  AlertRecorder recorder;
  DiagnosticsCapture diagnostics;
  EXPECT_EQ(UserAlerts::report(question()), eUserAnswer::kButton2);
  EXPECT_TRUE(recorder.asked().empty());
  EXPECT_TRUE(diagnostics.contains("Replace the material?"));
}

TEST(UserAlerts, AnswersNamingNoButtonAndFailingHandlersGiveTheDefault) {
  AlertRecorder recorder;
  UserAlertMessage two = question();
  two.button3 = nullptr;
  recorder.answer = eUserAnswer::kButton3;  // not there
  EXPECT_EQ(UserAlerts::show(two), eUserAnswer::kButton2);
  recorder.answer = static_cast<eUserAnswer>(0);
  EXPECT_EQ(UserAlerts::show(two), eUserAnswer::kButton2);

  // A default naming a missing button falls back to the first.
  UserAlertMessage one;
  one.text = "Done.";
  one.defaultAnswer = eUserAnswer::kButton3;
  EXPECT_EQ(UserAlerts::show(one), eUserAnswer::kButton1);

  // A handler that throws reaches nobody above: the message is reported.
  DiagnosticsCapture diagnostics;
  recorder.throws = true;
  EXPECT_EQ(UserAlerts::show(two), eUserAnswer::kButton2);
  EXPECT_TRUE(diagnostics.contains("Replace the material?"));
}

TEST(UserAlerts, TheScopePutsBackTheHandlerBefore) {
  AlertRecorder outer;
  try {
    AlertRecorder inner;
    UserAlerts::show("inner");
    EXPECT_EQ(inner.texts(), std::vector<std::string>{"inner"});
    throw 1;
  } catch (int) {
  }
  UserAlerts::show("outer");
  EXPECT_EQ(outer.texts(), std::vector<std::string>{"outer"});
}

TEST(UserAlerts, AMessagePrintsReadably) {
  EXPECT_EQ(::testing::PrintToString(question()),
            "alert (style 2) \"Replace the material?\" [Replace | Keep | Cancel] default button 2");
}

}  // namespace
