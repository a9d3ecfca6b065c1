// The standalone application's start-up, the documents it opens and the
// four Apple events it answers.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Diagnostics.h"
#include "platform/events/LaunchEvents.h"
#include "platform/files/FileDialog.h"
#include "render/driver/TorvaRenderer.h"
#include "platform/files/TypeCreator.h"
#include "tests/standalone/QamTestSupport.h"
#include "ui/animation/TorvaAnimWindow.h"
#include "ui/setup/TorvaSetupWindow.h"
#include "ui/toolkit/qrEventState.h"

namespace {

using qamtest::QamTest;

// The fixture adds what the document tests share: file records made from paths, file types set by
// hand and a loop that runs the waiting Apple events through their handlers.
class QamDocuments : public QamTest {
 protected:
  // A record of the file at the path.
  static FSSpec specOf(const std::string& path) {
    FSSpec spec;
    std::string folder, name;
    FSSplitPath(path, &folder, &name);
    spec.folder = folder;
    FSSpecSetName(spec, name.c_str());
    return spec;
  }
  // The type must be a four-character literal, whose terminator makes up the fifth element. The
  // descriptor is closed before the result is asserted, so a failure leaves nothing open. A failed
  // assertion ends only this helper; the calling test goes on with the failure recorded.
  static void setType(const std::string& path, const char (&type)[5]) {
    const int fd = open(path.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    const bool set = FSSetTypeCreator(fd, FourCC(type), FourCC("HVN1"));
    close(fd);
    ASSERT_TRUE(set) << "the scratch folder keeps no extended attributes";
  }
  // Hands every waiting Apple event to its handler; the answers in order.
  static std::vector<OSErr> processAppleEvents() {
    // The mask takes high-level events only. The loop ends when none is waiting, so the number of
    // answers is also the number of events handled.
    std::vector<OSErr> answers;
    EventRecord event;
    while (GetNextEvent(highLevelEventMask, &event)) answers.push_back(AEProcessAppleEvent(&event));
    return answers;
  }
  static const std::string kRefusal;
};

// The part of the refusal after the file's name; tests put "Unable to open: " and the name in
// front.
const std::string QamDocuments::kRefusal = "\r\rTry opening the file inside of the application or importing the file.";

TEST_F(QamDocuments, TheSplashStaysPastTwoSecondsAndTheMainWindowIsMadeOnce) {
  EXPECT_GT(TickCount() - startTicks, TorvaAppQam::kSplashTicks);
  // The cast gives null if the options window is of another class, and the assertion then stops
  // the test before the pointer is used.
  auto* main = dynamic_cast<TorvaSetupWindow*>(app.optionsWindow);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(app.currentViewer, app.optionsWindow);
  const TorvaOptionsWindow::Frame frame = main->GetFrame();
  EXPECT_EQ(frame, (TorvaOptionsWindow::Frame{TorvaAppQam::kMainLeft, TorvaAppQam::kMainTop, TorvaAppQam::kMainWidth,
                                              TorvaAppQam::kMainHeight}));
  EXPECT_STREQ(main->GetWindowName(), "3D Orbixandrel Set-Up Window");
  // The splash is gone: the main window and the animation window made with
  // it are the only windows.
  ASSERT_NE(main->AnimWindow(), nullptr);
  EXPECT_STREQ(main->AnimWindow()->GetWindowName(), "Animation");
  // A splash still open would be a third window and fail here.
  for (WindowRef w : screen.windowsFrontToBack())
    EXPECT_TRUE(w == main->GetPlatformWindow() || w == main->AnimWindow()->GetPlatformWindow());
}

// Either the ending or the file type is enough. "s.qra.bak" ends in .bak and is refused by name,
// but taken once its type is QRKM or QRPL; TEXT does not help. The dot belongs to the ending:
// ".qra" is taken, "qra" and "sceneqra" are not.
TEST_F(QamDocuments, AFileIsTakenByItsEndingInAnyCaseOrByItsFileType) {
  struct Case {
    const char* name;
    const char* type;  // null: none set
    bool taken;
  };
  const Case cases[] = {
      {"scene.qra", nullptr, true},  {"SCENE.QRA", nullptr, true}, {"old.Qrp", nullptr, true},
      {".qra", nullptr, true},       {"qra", nullptr, false},      {"notes.txt", nullptr, false},
      {"s.qra.bak", nullptr, false}, {"s.qra.bak", "QRKM", true},  {"s.qra.bak", "QRPL", true},
      {"s.qra.bak", "TEXT", false},  {"abc", "QRKM", true},        {"abc", nullptr, false},
      {"sceneqra", nullptr, false},
  };
  // The project's text, copied without the file type a save gives it.
  writeProject(projectPath("master"));
  // Every case gets this same valid text, so only the name and the type can decide the outcome.
  const std::string text = readText(projectPath("master"));
  for (const Case& c : cases) {
    const std::string path = projectPath(c.name);
    writeText(path, text);
    // The table holds plain pointers while setType() wants an array of five. The cast holds only
    // because each type in the table has four characters and a terminator.
    if (c.type) setType(path, *reinterpret_cast<const char(*)[5]>(c.type));
    // The scene on screen before the request is an unnamed new one.
    ASSERT_EQ(manager->NewScene(nullptr, false, false, false), 0);
    // The list of alerts grows over the whole loop, so each case compares with the count before
    // its own request.
    const size_t before = alerts.asked().size();
    FSSpec spec = specOf(path);
    EXPECT_EQ(app.DoLoadFileRequest(&spec), c.taken) << c.name;
    if (c.taken) {
      EXPECT_EQ(alerts.asked().size(), before) << c.name;
      EXPECT_EQ(sceneFile(), path) << c.name;
      ASSERT_NE(manager->GetScene(), nullptr);
      EXPECT_NE(manager->GetScene()->object("Box"), nullptr) << c.name;
    } else {
      ASSERT_EQ(alerts.asked().size(), before + 1) << c.name;
      EXPECT_EQ(alerts.asked().back().text, std::string("Unable to open: ") + c.name + kRefusal);
      // After a refusal the empty scene made above is still in place, without the project's
      // object.
      EXPECT_EQ(manager->GetScene()->object("Box"), nullptr) << c.name;
    }
    // Names come back in later cases. "abc" is first given the type QRKM and must then be refused
    // without one, so the file may not survive with its old type.
    std::filesystem::remove(path);
  }
}

// The request's answer tells whether the file was taken, not whether it could be read. The bad
// file has the right ending, so the answer is true, yet the scene is left without a file: neither
// the bad path nor the earlier good one remains.
TEST_F(QamDocuments, AFailedLoadIsTakenButLeavesNoSceneFile) {
  const std::string good = projectPath("good.qra"), bad = projectPath("bad.qra");
  writeProject(good);
  writeText(bad, "not a scene at all\n");
  FSSpec first = specOf(good), second = specOf(bad);
  ASSERT_TRUE(app.DoLoadFileRequest(&first));
  ASSERT_EQ(sceneFile(), good);
  EXPECT_TRUE(app.DoLoadFileRequest(&second));
  EXPECT_EQ(sceneFile(), "");
}

TEST_F(QamDocuments, TheSavePromptAsksOnlyForAChangedSceneAndCancelKeepsIt) {
  const std::string first = projectPath("first.qra"), second = projectPath("second.qra");
  writeProject(first);
  writeProject(second);
  FSSpec a = specOf(first), b = specOf(second);
  ASSERT_TRUE(app.DoLoadFileRequest(&a));
  // Just loaded: nothing to ask.
  ASSERT_TRUE(app.CheckSaveDirtyScene());
  EXPECT_TRUE(alerts.asked().empty());

  changeScene();
  // The buttons read Yes, No, Cancel in that order, so kButton3 is Cancel. The request then
  // answers false although the file is of the right kind.
  alerts.answer = eUserAnswer::kButton3;
  EXPECT_FALSE(app.DoLoadFileRequest(&b));
  ASSERT_EQ(alerts.asked().size(), 1u);
  EXPECT_EQ(alerts.asked()[0].text, "Would you like to save the current scene?");
  EXPECT_EQ(alerts.asked()[0].buttons, "Yes|No|Cancel");
  EXPECT_EQ(alerts.asked()[0].style, eUserAlertStyle::kStop);
  EXPECT_EQ(sceneFile(), first);

  // Cancel left the change unsaved, so this request meets the prompt again; No gives up the change
  // and opens the second file.
  alerts.answer = eUserAnswer::kButton2;
  EXPECT_TRUE(app.DoLoadFileRequest(&b));
  EXPECT_EQ(sceneFile(), second);
}

TEST_F(QamDocuments, YesAtTheSavePromptWritesTheSceneUnderItsFile) {
  const std::string path = projectPath("kept.qra");
  writeProject(path);
  FSSpec spec = specOf(path);
  ASSERT_TRUE(app.DoLoadFileRequest(&spec));
  // The new object belongs to the scene it is given and is found in the saved text below.
  new ObjectP(manager->GetScene(), "Added");
  changeScene();
  alerts.answer = eUserAnswer::kButton1;
  EXPECT_TRUE(app.CheckSaveDirtyScene());
  EXPECT_NE(readText(path).find("\"Added\""), std::string::npos);
  // Saving cleared the history: no second question.
  EXPECT_TRUE(app.CheckSaveDirtyScene());
  // One alert over both checks shows that the second check asked nothing.
  EXPECT_EQ(alerts.asked().size(), 1u);
}

// Yes alone does not let the caller go on. CheckSaveDirtyScene() answers true only when the save
// went through; a cancelled dialog or a failed write gives false, so the caller does not throw
// away the unsaved scene.
TEST_F(QamDocuments, YesAtTheSavePromptGoesOnOnlyOnceTheSceneIsSaved) {
  struct Case {
    const char* what;
    bool cancel;
    std::string path;
    bool goesOn;
    bool failureTold;
  };
  const Case cases[] = {
      {"the file dialog cancelled", true, "", false, false},
      {"a name a folder already has", false, projectPath("taken.qra"), false, true},
      {"a file written", false, projectPath("new.qra"), true, false},
  };
  // A folder of this name stands where the file should go, so the save fails after the dialog has
  // already given its path.
  std::filesystem::create_directory(projectPath("taken.qra"));
  for (const Case& c : cases) {
    // A changed scene that has no file yet: Yes asks where to save it.
    // The scene the last case kept goes unsaved.
    alerts.answer = eUserAnswer::kButton2;
    // A menu choice is packed as the menu's number in the upper 16 bits and the item in the lower;
    // item 1 of the File menu leaves a new scene without a file.
    app.DoMenuResult((long(TorvaAppQam::kFileMenu) << 16) | 1);
    ASSERT_EQ(sceneFile(), "");
    new ObjectP(manager->GetScene(), "Box");
    changeScene();
    // The menu command may have asked about the last case's scene. Clearing here leaves only the
    // question from the check below to be compared.
    alerts.clear();
    alerts.answer = eUserAnswer::kButton1;
    platform::FileDialogAnswer answer;
    answer.cancel = c.cancel;
    answer.path = c.path;
    // The answer has to be queued before the check, because the dialog takes it while the check
    // runs.
    platform::queueFileDialogAnswer(answer);
    // Made anew for each case, so a failure told in one is not counted in the next.
    DiagnosticsCapture told;
    EXPECT_EQ(app.CheckSaveDirtyScene(), c.goesOn) << c.what;
    // Nothing left in the queue means that the dialog really was asked for.
    EXPECT_EQ(platform::pendingFileDialogAnswers(), 0u) << c.what;
    EXPECT_EQ(alerts.texts(), std::vector<std::string>{"Would you like to save the current scene?"}) << c.what;
    EXPECT_EQ(told.contains("Unable to save the scene as 'taken.qra'."), c.failureTold) << c.what;
    // If a case failed to use its answer, it must not reach the next case's dialog.
    platform::clearFileDialogAnswers();
  }
  EXPECT_NE(readText(projectPath("new.qra")).find("\"Box\""), std::string::npos);
}

TEST_F(QamDocuments, AProjectKeepsItsBackgroundColourThroughOpeningAndSaving) {
  const std::string path = projectPath("blue.qra");
  ASSERT_EQ(manager->NewScene(nullptr, false, false, false), 0);
  new ObjectP(manager->GetScene(), "Box");
  // The three channels differ, so swapped ones would show in the saved text.
  manager->GetRenderer()->SetBGColor(Color(0.2f, 0.4f, 0.6f, 0.0f));
  ASSERT_EQ(saveProject(path), 0);
  ASSERT_NE(readText(path).find("BackgroundColor 0.200000 0.400000 0.600000"), std::string::npos);
  // Another colour in the renderer before opening: the values checked below can then come only
  // from the file, not from what was set earlier.
  manager->GetRenderer()->SetBGColor(Color(0.9f, 0.9f, 0.9f, 0.0f));

  // Opened as the program opens it, with the main window's viewer set up.
  FSSpec spec = specOf(path);
  ASSERT_TRUE(app.DoLoadFileRequest(&spec));
  const Color background = manager->GetRenderer()->GetBGColor();
  EXPECT_FLOAT_EQ(background.r, 0.2f);
  EXPECT_FLOAT_EQ(background.g, 0.4f);
  EXPECT_FLOAT_EQ(background.b, 0.6f);
  // Item 7 of the File menu acts on the project just opened, and its file must still hold the
  // colour afterwards.
  app.DoMenuResult((long(TorvaAppQam::kFileMenu) << 16) | 7);
  EXPECT_NE(readText(path).find("BackgroundColor 0.200000 0.400000 0.600000"), std::string::npos);
}

// The three files travel in one event, so there is one answer, and it is noErr even though a file
// was refused. The refusal in the middle does not stop the list: the last file ends up as the
// scene.
TEST_F(QamDocuments, OpenDocumentsOpensEachInTurnAndRefusesOtherKinds) {
  ASSERT_TRUE(TorvaAppQam::InstallAppleEventHandlers());
  const std::string first = projectPath("one.qra"), other = projectPath("notes.txt"), second = projectPath("two.qrp");
  writeProject(first);
  writeText(other, "text\n");
  writeProject(second);
  ASSERT_TRUE(platform::PostLaunchEvents({first, other, second}));
  EXPECT_EQ(processAppleEvents(), std::vector<OSErr>{noErr});
  EXPECT_EQ(sceneFile(), second);
  ASSERT_EQ(alerts.texts(), std::vector<std::string>{"Unable to open: notes.txt" + kRefusal});
}

// Here each file comes in its own event, with a change made in between. The single alert in the
// list shows that the first opening asked nothing and the second asked once.
TEST_F(QamDocuments, AChangeBetweenTwoDocumentsIsAskedAbout) {
  ASSERT_TRUE(TorvaAppQam::InstallAppleEventHandlers());
  const std::string first = projectPath("one.qra"), second = projectPath("two.qra");
  writeProject(first);
  writeProject(second);
  ASSERT_TRUE(platform::PostLaunchEvents({first}));
  processAppleEvents();
  changeScene();
  alerts.answer = eUserAnswer::kButton2;
  ASSERT_TRUE(platform::PostLaunchEvents({second}));
  processAppleEvents();
  EXPECT_EQ(alerts.texts(), std::vector<std::string>{"Would you like to save the current scene?"});
  EXPECT_EQ(sceneFile(), second);
}

// A handler that finds a parameter it has not read answers errAEEventNotHandled and does nothing
// else.
TEST_F(QamDocuments, AnEventWithAParameterLeftUnreadIsNotHandled) {
  ASSERT_TRUE(TorvaAppQam::InstallAppleEventHandlers());
  const std::string path = projectPath("one.qra");
  writeProject(path);
  ASSERT_EQ(manager->NewScene(nullptr, false, false, false), 0);
  std::vector<platform::AEValue::Param> params(2);
  params[0].keyword = keyDirectObject;
  // The file list itself is valid, so only the extra parameter can be what keeps the project from
  // opening.
  params[0].value = platform::FileListValue({path});
  params[1].keyword = FourCC("xtra");
  params[1].value.type = typeChar;
  ASSERT_TRUE(platform::PostAppleEvent(kCoreEventClass, kAEOpenDocuments, params));
  std::vector<platform::AEValue::Param> quitParams(1);
  quitParams[0].keyword = FourCC("xtra");
  ASSERT_TRUE(platform::PostAppleEvent(kCoreEventClass, kAEQuitApplication, quitParams));
  // The flag is static and could still be set from earlier, which would make the last check
  // meaningless.
  qrEventState::gDone = false;
  EXPECT_EQ(processAppleEvents(), (std::vector<OSErr>{errAEEventNotHandled, errAEEventNotHandled}));
  // The empty scene file shows that the parameters are checked before a document is opened, not
  // after.
  EXPECT_EQ(sceneFile(), "");
  EXPECT_FALSE(qrEventState::gDone);
}

// The answer to the event and the decision to quit are separate: a cancelled quit still answers
// noErr, and only gDone tells whether the program will end.
TEST_F(QamDocuments, QuitAsksAboutAChangeAndIsAnsweredEvenWhenCancelled) {
  ASSERT_TRUE(TorvaAppQam::InstallAppleEventHandlers());
  writeProject(projectPath("one.qra"));
  changeScene();
  struct Case {
    eUserAnswer answer;
    bool quits;
  };
  // Cancel goes first because it keeps the change, so the second pass is asked too: two questions
  // in all.
  for (const Case c : {Case{eUserAnswer::kButton3, false}, Case{eUserAnswer::kButton2, true}}) {
    qrEventState::gDone = false;
    alerts.answer = c.answer;
    ASSERT_TRUE(platform::PostQuitEvent());
    EXPECT_EQ(processAppleEvents(), std::vector<OSErr>{noErr});
    EXPECT_EQ(qrEventState::gDone, c.quits);
  }
  EXPECT_EQ(alerts.asked().size(), 2u);
  // The static flag outlives this test and was left set by the No case.
  qrEventState::gDone = false;
}

TEST_F(QamDocuments, OpenApplicationAndPrintChangeNothing) {
  ASSERT_TRUE(TorvaAppQam::InstallAppleEventHandlers());
  const std::string path = projectPath("one.qra");
  writeProject(path);
  FSSpec spec = specOf(path);
  ASSERT_TRUE(app.DoLoadFileRequest(&spec));
  // Kept to compare by address, so a scene replaced by another with the same contents would be
  // noticed.
  SceneX* scene = manager->GetScene();
  // With no files to open, the launch posts the plain open-application event, the first of the two
  // answers below.
  ASSERT_TRUE(platform::PostLaunchEvents({}));
  ASSERT_TRUE(platform::PostAppleEvent(kCoreEventClass, kAEPrintDocuments));
  qrEventState::gDone = false;
  EXPECT_EQ(processAppleEvents(), (std::vector<OSErr>{noErr, noErr}));
  EXPECT_EQ(manager->GetScene(), scene);
  EXPECT_EQ(sceneFile(), path);
  EXPECT_FALSE(qrEventState::gDone);
  EXPECT_TRUE(alerts.asked().empty());
}

}  // namespace

// What the readers report while a project is read reaches the user in one
// alert once the project is open, naming the file; quiet use leaves every
// message to the diagnostics, as before.
TEST_F(QamDocuments, WhatTheReadersReportWhileOpeningIsShownInOneAlert) {
  const std::filesystem::path examples = std::filesystem::path(HALVOREN_FIXTURES) / "../../examples";
  std::filesystem::copy_file(examples / "TitleTexture.tga", projectPath("TitleTexture.tga"));
  const std::string text = readText((examples / "hello.scene").string());
  // The first pose made to run into the transition after it.
  std::string overlapping = text;
  // If the example no longer has this text, the test stops here instead of running with an
  // unchanged project.
  const size_t at = overlapping.find("frameEnd 4.000000");
  ASSERT_NE(at, std::string::npos);
  // 17 is the length of "frameEnd 4.000000": 8 letters, a space and 8 characters of number. Only
  // the first occurrence is changed.
  overlapping.replace(at, 17, "frameEnd 9.000000");
  // The repair brings the end back from 9 to 4, the frame it had before the edit.
  const std::string kRepair =
      "Track \"TitleFlyIn\": segment at frames 0 to 9 overlaps the next one; it now ends at frame 4.";
  // The text is held by reference, so both strings must outlive the table.
  struct Case {
    const char* name;
    const std::string& text;
    bool quiet;
    std::vector<std::string> shown;
    bool reported;
  };
  // A repair is told in one place only: the alert in normal use, the diagnostics in quiet use. The
  // unchanged project is told in neither.
  const Case cases[] = {
      {"whole.qra", text, false, {}, false},
      {"overlap.qra",
       overlapping,
       false,
       {"Parts of \"overlap.qra\" could not be read as they were:\r\r" + kRepair},
       false},
      {"quiet.qra", overlapping, true, {}, true},
  };
  for (const Case& c : cases) {
    writeText(projectPath(c.name), c.text);
    // Set before the request, since it decides where messages from the reading go.
    app.SetQuiet(c.quiet);
    alerts.clear();
    DiagnosticsCapture diagnostics;
    FSSpec spec = specOf(projectPath(c.name));
    ASSERT_TRUE(app.DoLoadFileRequest(&spec)) << c.name;
    EXPECT_EQ(sceneFile(), projectPath(c.name)) << c.name;
    EXPECT_EQ(alerts.texts(), c.shown) << c.name;
    EXPECT_EQ(diagnostics.contains(kRepair.c_str()), c.reported) << c.name;
  }
  app.SetQuiet(true);
}
