/*
 * Drives the preferences dialog and checks that its controls, the application's preferences, the
 * renderer and the saved file agree. Two tests run the modal loop through Run, with a callback
 * clicking and typing while it waits; the others build a dialog directly and read its controls or
 * send it a message. The dialog takes its starting values from the preferences when it is built,
 * so a test sets those first. Quiet mode is turned off only around the modal runs that must
 * appear.
 */
#include "ui/panels/TorvaPrefsDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/undo/VeskUndo.h"
#include "materials/MaterialX.h"
#include "platform/toolbox/MenuBar.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/ObjectXStyle.h"
#include "tests/app/SceneLifeTestSupport.h"
#include "tests/ui/panels/PanelsTestSupport.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrMenu.h"

using namespace panelstest;

namespace {

// Gives each test an application with a new scene, a headless screen to act on and a reader for
// the saved preferences. The realtime-slider flag is static and Restore changes it, so it is saved
// before the test and put back after it, or it would leak into later tests.
class PrefsDialog : public apptest::SceneLifeTestOf<TorvaApp> {
 protected:
  void SetUp() override {
    SceneLifeTestOf<TorvaApp>::SetUp();
    realtime = qrEvent::m_RealtimeSliders;
    manager->NewScene(nullptr, false, false, false);
    ASSERT_NE(app.GetScene(), nullptr);
  }
  void TearDown() override {
    qrEvent::m_RealtimeSliders = realtime;
    SceneLifeTestOf<TorvaApp>::TearDown();
  }

  // The user picks item `index` (from 0) of a pop-up menu of the dialog:
  // the pop-up drops below the menu.
  void choose(qrMenu* menu, int index) {
    qrRect r;
    menu->GetWindowRect(r);
    const Point at = s.global(menu, r.Width() / 2, r.Height() / 2);
    // The rows start at the menu's lower edge and the pointer aims at the middle of one: index 4
    // lies four and a half item heights below that edge. The press stays down from the menu to the
    // item, and the release picks it.
    const Point item =
        s.global(menu, 31, r.Height() + index * platform::MenuBar::kItemHeight + platform::MenuBar::kItemHeight / 2);
    s.screen.mouseDown(at.h, at.v);
    s.screen.mouseMove(item.h, item.v);
    s.screen.mouseUp(item.h, item.v);
    s.screen.wait(60);
  }
  // The user clicks into a field (which selects its text) and types.
  void type(qrEditField* field, const std::string& text, HostKey ending) {
    s.click(field);
    s.screen.typeText(text);
    s.screen.typeKey(ending);
  }

  // The words of the preferences file's line that starts with the keyword,
  // quotes taken off.
  std::string prefsLine(const std::string& keyword) {
    std::string text = readText(prefsPath());
    // Carriage returns become newlines because getline splits only at newlines; a file with bare
    // carriage returns would otherwise read as one long line.
    std::replace(text.begin(), text.end(), '\r', '\n');
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      // On a blank line the search finds nothing and returns npos, so the whole line is erased and
      // then skipped below.
      line.erase(0, line.find_first_not_of(' '));
      // The added space keeps a longer keyword that merely begins with this one from matching.
      if (line.rfind(keyword + " ", 0) != 0) continue;
      std::string out;
      for (char c : line.substr(keyword.size() + 1))
        if (c != '"' && c != '\r') out += c;
      return out;
    }
    // Differs from an empty result, which means the keyword was there with nothing but quotes
    // after it.
    return "(none)";
  }

  // As a member it exists before SetUp makes the scene and lasts until after TearDown.
  Screen s;
  bool realtime = true;
};

TEST_F(PrefsDialog, AScriptedVisitChangesThePreferencesThatTheFileThenHolds) {
  app.SetQuiet(false);
  bool seen = false;
  // An ASSERT in this callback leaves only the callback, not the test, so `seen` is checked again
  // once Run has returned.
  halvoren_test::WhileWaiting user(s.screen, [&] {
    auto* d = front<TorvaPrefsDialog>();
    ASSERT_NE(d, nullptr);
    seen = true;
    choose(d->Menu(TorvaPrefsDialog::kShadowMenu), 4);  // "2000"
    type(d->Field(TorvaPrefsDialog::kUndos), "12", HostKey::Tab);
    choose(d->Menu(TorvaPrefsDialog::kSaveModeMenu), 1);  // ASCII
    type(d->Field(TorvaPrefsDialog::kFloorOffset), "7", HostKey::Return);
    s.click(d->Control(TorvaPrefsDialog::kOK));
  });
  TorvaPrefsDialog::Run();
  app.SetQuiet(true);
  ASSERT_TRUE(seen);
  EXPECT_EQ(front<TorvaPrefsDialog>(), nullptr);
  EXPECT_EQ(app.prefs.GetShadowQuality(), 2048);
  // The new size must reach the running renderer as well as the stored preference.
  EXPECT_EQ(manager->GetRenderer()->GetRenderParams().shadowMapSize, 2048);
  EXPECT_EQ(app.prefs.GetNumUndos(), 12);
  EXPECT_TRUE(app.prefs.SaveMode);
  EXPECT_EQ(CommandIO::saveMode, 1);
  EXPECT_EQ(app.prefs.GetGroundPlaneValue(), 7);
  EXPECT_TRUE(app.prefs.GetGroundPlaneOn());
  // The file is written here, so the lines can be read only after this call.
  ASSERT_EQ(manager->SavePrefsScene(), 0);
  EXPECT_EQ(prefsLine("ShadowQuality"), "2048");
  EXPECT_EQ(prefsLine("NumberUndos"), "12");
  EXPECT_EQ(prefsLine("SaveMode"), "1");
  // The grid's on flag comes first, then its offset.
  EXPECT_EQ(prefsLine("GroundPlane"), "1 7");
}

TEST_F(PrefsDialog, TheShadowMenuOpensOnTheFirstSizeNotBelowTheQuality) {
  struct Case {
    int quality;
    long index;
    long id;
  };
  // The menu takes the first size that is not below the quality: 600 passes over 256 and 512 and
  // opens on 1024 at index 2, while 512 matches exactly. Above the largest size, 4096, nothing is
  // selected, so 4097 gives index -1 and no item ID is asked for.
  const Case cases[] = {{600, 2, 1024}, {5000, -1, -1}, {512, 1, 512}, {100, 0, 256}, {4096, 6, 4096}, {4097, -1, -1}};
  for (const Case& c : cases) {
    app.prefs.SetShadowQuality(c.quality);
    qrRect frame(0, 0, TorvaPrefsDialog::kWidth, TorvaPrefsDialog::kHeight);
    TorvaPrefsDialog dialog(frame, "User Preferences");
    qrMenu* menu = dialog.Menu(TorvaPrefsDialog::kShadowMenu);
    EXPECT_EQ(menu->CurrentIndex(), c.index) << c.quality;
    if (c.index >= 0) {
      EXPECT_EQ(menu->GetItemSelected(nullptr), c.id) << c.quality;
    }
  }
}

TEST_F(PrefsDialog, OnlyZeroTo49UndosAreTaken) {
  struct Case {
    const char* typed;
    int undos;
  };
  // A refused entry shows as the 5 set before each case. Leading digits count, so "12abc" stores
  // 12; "abc" reads as 0, which is in range and is therefore stored.
  const Case cases[] = {{"50", 5}, {"-1", 5}, {"0", 0}, {"49", 49}, {"12abc", 12}, {"abc", 0}};
  for (const Case& c : cases) {
    app.prefs.SetNumUndos(5);
    qrRect frame(0, 0, TorvaPrefsDialog::kWidth, TorvaPrefsDialog::kHeight);
    TorvaPrefsDialog dialog(frame, "User Preferences");
    qrEditField* field = dialog.Field(TorvaPrefsDialog::kUndos);
    EXPECT_EQ(field->Text(), "5");
    field->SetText(c.typed);
    // Sends the field's commit message straight to the dialog, so no key or focus change is
    // needed.
    dialog.SendMessage(TorvaPrefsDialog::kUndos, qrControl::eMsgCommit, eEventCommand);
    EXPECT_EQ(app.prefs.GetNumUndos(), c.undos) << c.typed;
    EXPECT_EQ(field->Text(), c.typed) << "the field keeps what was typed";
  }
}

TEST_F(PrefsDialog, AfterRestoreTheBoxesAndThePreferencesAgree) {
  // These values differ from what Restore should give, so an untouched setting shows up; only
  // HighQualityGLTextures starts as it is expected to end.
  TorvaPrefs& p = app.prefs;
  p.ShowTexturesSetup = p.ShowTexturesECW = p.ShowTexturesComp = true;
  p.RetainTexturesBetweenRenders = true;
  p.RealtimeSliders = p.HideGLRenderWindows = false;
  p.SetAdvancedGLLighting(false);
  p.HighQualityGLTextures = true;
  p.SetShadowQuality(3072);
  p.SetNumUndos(20);
  p.SetGroundPlane(false, 30);
  p.SetDuplicationOffset(Vector3(1, 2, 3));
  p.SetHardShadingAngle(12);
  p.SetDefaultGroup(4);
  p.SaveMode = true;
  p.AlertUsersOfOffscreenWindows = false;
  SceneX* scene = app.GetScene();
  auto* material = dynamic_cast<MaterialX*>(scene->material("defaultMtl"));
  auto* style = dynamic_cast<ObjectXStyle*>(scene->objectStyle("defaultObjXStyle"));
  ASSERT_NE(material, nullptr);
  ASSERT_NE(style, nullptr);
  // Puts a step on the undo stack, so that the count of 0 checked at the end shows Restore emptied
  // it.
  VeskUndoAddModify(material, false);
  material->setDiffuse(Color(1, 0, 0));
  style->setPerimProfile("nothing");
  manager->GetRenderer()->SetAntialiasLevel(2);

  qrRect frame(0, 0, TorvaPrefsDialog::kWidth, TorvaPrefsDialog::kHeight);
  TorvaPrefsDialog dialog(frame, "User Preferences");
  s.click(dialog.Control(TorvaPrefsDialog::kRestore));
  s.screen.runUntilIdle([](EventRecord& e) { qrEvent::HandleEvent(&e, true, false, nullptr, nullptr); });

  struct Box {
    long command;
    bool shown;
    bool pref;
  };
  // The preferences are copied into this table as it is built, so it has to come after the Restore
  // click has been handled.
  const Box boxes[] = {
      {TorvaPrefsDialog::kTexturesSetupBox, false, p.ShowTexturesSetup},
      {TorvaPrefsDialog::kTexturesECWBox, false, p.ShowTexturesECW},
      {TorvaPrefsDialog::kTexturesCompBox, false, p.ShowTexturesComp},
      {TorvaPrefsDialog::kKeepTexturesBox, false, p.RetainTexturesBetweenRenders},
      {TorvaPrefsDialog::kRealtimeBox, true, p.RealtimeSliders},
      {TorvaPrefsDialog::kHideGLBox, true, p.HideGLRenderWindows},
      {TorvaPrefsDialog::kAdvancedGLBox, true, p.GetAdvancedGLLighting()},
      {TorvaPrefsDialog::kFloorGridBox, true, p.GetGroundPlaneOn()},
      {TorvaPrefsDialog::kHighQualityBox, true, p.HighQualityGLTextures},
  };
  // Box and preference are each compared with the expected state, so a failure tells which of the
  // two is off.
  for (const Box& b : boxes) {
    EXPECT_EQ(dialog.Box(b.command)->IsCheckOn(), b.shown) << b.command;
    EXPECT_EQ(b.pref, b.shown) << b.command;
  }
  // The toolkit's own flag must follow the preference, not just the check box.
  EXPECT_TRUE(qrEvent::m_RealtimeSliders);
  struct Field {
    long command;
    const char* shown;
  };
  const Field fields[] = {{TorvaPrefsDialog::kOffsetX, "50"}, {TorvaPrefsDialog::kOffsetY, "-50"},
                          {TorvaPrefsDialog::kOffsetZ, "0"},  {TorvaPrefsDialog::kHardShading, "40"},
                          {TorvaPrefsDialog::kUndos, "5"},    {TorvaPrefsDialog::kFloorOffset, "0"}};
  for (const Field& f : fields) EXPECT_EQ(dialog.Field(f.command)->Text(), f.shown) << f.command;
  EXPECT_EQ(p.GetDuplicationOffset().x, 50);
  EXPECT_EQ(p.GetDuplicationOffset().y, -50);
  EXPECT_EQ(p.GetHardShadingAngle(), 40);
  EXPECT_EQ(p.GetNumUndos(), 5);
  EXPECT_EQ(p.GetGroundPlaneValue(), 0);
  EXPECT_EQ(p.GetShadowQuality(), 512);
  EXPECT_EQ(dialog.Menu(TorvaPrefsDialog::kShadowMenu)->CurrentIndex(), 1);
  EXPECT_EQ(p.GetDefaultGroup(), 1);
  EXPECT_EQ(dialog.Menu(TorvaPrefsDialog::kDefaultSetMenu)->CurrentIndex(), 1);
  EXPECT_FALSE(p.SaveMode);
  EXPECT_EQ(CommandIO::saveMode, 0);
  EXPECT_EQ(dialog.Menu(TorvaPrefsDialog::kSaveModeMenu)->CurrentIndex(), 0);
  EXPECT_TRUE(p.AlertUsersOfOffscreenWindows);
  EXPECT_EQ(manager->GetRenderer()->GetAntialiasLevel(), 6);
  int undos = -1, redos = -1;
  VeskUndoState(scene, &undos, &redos);
  EXPECT_EQ(undos, 0);
  // The test's red had a green part of 0, so 0.8 shows the default material was set back.
  EXPECT_FLOAT_EQ(material->getDiffuse().g, 0.8f);
  EXPECT_STREQ(style->perimeterProfileTag().name(), "Bevel, Medium");
  EXPECT_STREQ(style->holeProfileTag().name(), "Bevel, Medium");
}

TEST_F(PrefsDialog, NothingIsShownInNonInteractiveUse) {
  halvoren_test::WhileWaiting nobody(s.screen);
  TorvaPrefsDialog::Run();
  // No wait at all means Run returned without entering a loop that needs the user.
  EXPECT_EQ(nobody.waits(), 0);
}

TEST_F(PrefsDialog, TheDialogOnTheScreenForALookByEye) {
  app.SetQuiet(false);
  std::string path;
  halvoren_test::WhileWaiting user(s.screen, [&] {
    path = s.save("preferences_dialog");
    // The click on OK ends the modal loop, so it must come after the picture is saved.
    s.click(front<TorvaPrefsDialog>()->Control(TorvaPrefsDialog::kOK));
  });
  TorvaPrefsDialog::Run();
  app.SetQuiet(true);
  EXPECT_FALSE(path.empty());
}

}  // namespace
