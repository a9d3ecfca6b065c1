/*
 * Works the modal texture options dialog on the headless screen and checks what it shows and what
 * it writes into an image map. GetTextureOptions returns only when the dialog has closed, so each
 * test first sets up a WhileWaiting whose callback clicks and types during the wait. Start times
 * go through timecode text, so expected values are made with the same track manager the app holds.
 */
#include "ui/panels/TorvaTextureOptionsDialog.h"

#include <gtest/gtest.h>

#include <string>

#include "materials/ImageMap.h"
#include "tests/app/SceneLifeTestSupport.h"
#include "tests/ui/panels/PanelsTestSupport.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrEditField.h"

using namespace panelstest;

namespace {

class TextureOptions : public apptest::SceneLifeTestOf<TorvaApp> {
 protected:
  void SetUp() override {
    // The base set-up comes first: the manager and the app used below belong to it.
    SceneLifeTestOf<TorvaApp>::SetUp();
    manager->NewScene(nullptr, false, false, false);
    ASSERT_NE(app.GetScene(), nullptr);
    map = new ImageMap(app.GetScene(), "movieMap");
    // In quiet use the dialog is never opened, as the last test shows.
    app.SetQuiet(false);
  }
  void TearDown() override {
    app.SetQuiet(true);
    SceneLifeTestOf<TorvaApp>::TearDown();
  }

  std::string timecode(double seconds) {
    char text[64] = "";
    app.trackManager.SecondsToTimecode(seconds, text, true);
    return text;
  }

  Screen s;
  ImageMap* map = nullptr;
};

TEST_F(TextureOptions, ANewMapOpensAtTimeZeroHoldingItsFirstFrameAndLooping) {
  std::string shown;
  bool first = false, last = true, loop = false;
  // The controls can be read only while the dialog is open, so the callback copies their values
  // into locals that are checked after the call.
  halvoren_test::WhileWaiting user(s.screen, [&] {
    auto* d = front<TorvaTextureOptionsDialog>();
    ASSERT_NE(d, nullptr);
    shown = d->StartTimeField()->Text();
    first = d->HoldFirstFrameBox()->IsCheckOn();
    last = d->HoldLastFrameBox()->IsCheckOn();
    loop = d->LoopBox()->IsCheckOn();
    long w = 0, h = 0;
    d->GetWindowSize(&w, &h);
    EXPECT_EQ(w, 180);
    EXPECT_EQ(h, 150);
    s.click(d->CancelButton());
  });
  EXPECT_FALSE(GetTextureOptions(map));
  // Two empty strings would also compare equal, so the text must hold something first.
  EXPECT_FALSE(shown.empty());
  EXPECT_EQ(shown, timecode(0));
  EXPECT_TRUE(first);
  EXPECT_FALSE(last);
  EXPECT_TRUE(loop);
}

TEST_F(TextureOptions, OKWritesTheTimecodeRoundTripAndTheBoxes) {
  // A start between two frames comes back on the frame its timecode names.
  map->startTime = 1.37;
  const double expected = app.trackManager.TimecodeToSeconds(timecode(1.37).c_str());
  for (bool byKey : {false, true}) {
    // The pass before has changed the map, so every value is set again.
    map->startTime = 1.37;
    map->holdFirstFrame = true, map->holdLastFrame = false, map->loop = true;
    halvoren_test::WhileWaiting user(s.screen, [&] {
      auto* d = front<TorvaTextureOptionsDialog>();
      ASSERT_NE(d, nullptr);
      // A click flips a box: first frame goes from on to off, last frame from off to on. Loop is
      // not touched and has to come back as it was.
      s.click(d->HoldFirstFrameBox());
      s.click(d->HoldLastFrameBox());
      if (byKey) {
        // The first Return leaves the field, the second presses OK.
        s.press(DialogKey::Return);
        s.press(DialogKey::Return);
      } else {
        s.click(d->OKButton());
      }
    });
    EXPECT_TRUE(GetTextureOptions(map)) << byKey;
    EXPECT_DOUBLE_EQ(map->startTime, expected) << byKey;
    EXPECT_FALSE(map->holdFirstFrame);
    EXPECT_TRUE(map->holdLastFrame);
    EXPECT_TRUE(map->loop);
  }
  // The map still holds the last pass's values, so loop is on and one click turns it off.
  halvoren_test::WhileWaiting user(s.screen, [&] {
    auto* d = front<TorvaTextureOptionsDialog>();
    ASSERT_NE(d, nullptr);
    s.click(d->StartTimeField());
    s.screen.typeText(timecode(2.0));
    s.click(d->LoopBox());
    s.click(d->OKButton());
  });
  EXPECT_TRUE(GetTextureOptions(map));
  // Two seconds survives the timecode exactly, unlike 1.37, so it is compared directly.
  EXPECT_DOUBLE_EQ(map->startTime, 2.0);
  EXPECT_FALSE(map->loop);
}

TEST_F(TextureOptions, CancelLeavesTheMapUntouched) {
  map->startTime = 3.5;
  // Every control is changed before Cancel, so a value written too early would show in one of the
  // checks.
  map->holdFirstFrame = false, map->holdLastFrame = true, map->loop = false;
  halvoren_test::WhileWaiting user(s.screen, [&] {
    auto* d = front<TorvaTextureOptionsDialog>();
    ASSERT_NE(d, nullptr);
    s.click(d->StartTimeField());
    s.screen.typeText(timecode(9.0));
    s.click(d->HoldFirstFrameBox());
    s.click(d->HoldLastFrameBox());
    s.click(d->LoopBox());
    s.click(d->CancelButton());
  });
  EXPECT_FALSE(GetTextureOptions(map));
  EXPECT_EQ(map->startTime, 3.5);
  EXPECT_FALSE(map->holdFirstFrame);
  EXPECT_TRUE(map->holdLastFrame);
  EXPECT_FALSE(map->loop);
}

TEST_F(TextureOptions, NothingIsAskedInNonInteractiveUseOrWithoutAMap) {
  // With no callback this only counts waits; none may occur.
  halvoren_test::WhileWaiting nobody(s.screen);
  EXPECT_FALSE(GetTextureOptions(nullptr));
  // The call above had no map but could ask; the next has a map but may not. Each reason is tested
  // alone.
  app.SetQuiet(true);
  map->startTime = 1.0;
  EXPECT_FALSE(GetTextureOptions(map));
  EXPECT_EQ(map->startTime, 1.0);
  EXPECT_EQ(nobody.waits(), 0);
}

}  // namespace
