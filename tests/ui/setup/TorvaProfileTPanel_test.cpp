// The 3D-text panel of the extruded-object tab: what it shows for a text
// character and for anything else, and the dialog its button opens.
#include "ui/setup/TorvaProfileTPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/objects/TorvaTextDialog.h"
#include "scene/TextChar.h"
#include "tests/ui/setup/ObjectTabsTestSupport.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrCaption.h"
#include "ui/toolkit/qrFill.h"
#include "ui/toolkit/qrSlider.h"

namespace {

using Panel = TorvaProfileTPanel;
using Tab = TorvaObjectXTabR;

// The fixture's tests build text blocks, select one of their characters or something else, and
// look at the panel's three controls or at the dialog its button opens. Dialog runs are queued in
// advance and receive the dialog in place of a user.
class TextPanelTest : public setuptest::ObjectTabsTest {
 protected:
  void TearDown() override {
    // The queue belongs to the dialog class, not to a test. A run that was never used, as in the
    // test where no dialog may open, would otherwise answer a dialog in a later test.
    TorvaTextDialog::ClearQueuedRuns();
    setuptest::ObjectTabsTest::TearDown();
  }
  Panel* panel() const { return dynamic_cast<Panel*>(xtab()->Panel(Tab::kTextPanel)); }
  // Whether each of the button, the frame and the grey box can be seen.
  std::vector<bool> visible() const {
    return {!panel()->EditButton()->IsHidden(), !panel()->Frame()->IsHidden(), !panel()->TextBox()->IsHidden()};
  }
  std::string shownText() const { return panel()->TextBox()->GetWindowName(); }
  // A text block of that many characters whose codes spell `letters`.
  TextBlock* textOf(const char* block, const std::string& letters, int characters = 2) {
    // The number of characters placed in the scene and the letters of the text are given
    // separately, so a block of 200 letters can still have just two characters to select.
    TextBlock* made = text(block, characters);
    for (char c : letters) {
      auto* ch = new TextChar;
      ch->code = static_cast<unsigned char>(c);
      made->AddChar(ch);
    }
    return made;
  }
  SceneMember* member(const std::string& name) const { return scene->memberData(name.c_str()); }
};

TEST_F(TextPanelTest, ATextCharacterShowsTheButtonAndItsBlocksTextUpToTheLimit) {
  ASSERT_NE(panel(), nullptr) << "the tab holds the real panel";
  std::string pattern;
  // The alphabet repeats, so a text cut one letter off ends differently: the 128th letter is an x
  // and the 129th a y.
  for (int i = 0; i < 200; ++i) pattern += static_cast<char>('a' + i % 26);
  // The lengths lie on both sides of the limit: 128 letters are shown whole, while 129 and 200 are
  // cut to 128. An empty text leaves the box empty but visible.
  const struct {
    std::string text, shown;
  } cases[] = {
      {"Hi", "Hi"},
      {"", ""},
      {pattern.substr(0, 128), pattern.substr(0, 128)},
      {pattern.substr(0, 129), pattern.substr(0, 128)},
      {pattern, pattern.substr(0, 128)},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string name = "Block" + std::to_string(n++);
    textOf(name.c_str(), c.text);
    // The second character: the box shows the whole block, not one letter.
    select({member(objectName(name.c_str(), 1))});
    EXPECT_EQ(xtab()->CurrentPanel(), Tab::kTextPanel);
    EXPECT_FALSE(panel()->IsHidden());
    EXPECT_EQ(visible(), (std::vector<bool>{true, true, true})) << c.text.size();
    EXPECT_EQ(shownText(), c.shown) << c.text.size();
    EXPECT_STREQ(panel()->EditButton()->GetWindowName(), "Edit Text");
  }
}

TEST_F(TextPanelTest, AnythingButATextCharacterHidesThePanel) {
  textOf("Title", "Go");
  ObjectX* logo = extruded("Logo", "logo style");
  ObjectX* bare = extruded("Bare", "bare style", false);
  const struct {
    const char* what;
    SceneMember* selected;
  } cases[] = {{"artwork", logo}, {"no face", bare}, {"primitive", box}, {"nothing", nullptr}};
  for (const auto& c : cases) {
    // Each round starts from a visible panel, so hidden controls are the work of the selection
    // that follows and not left over from the round before.
    select({member(objectName("Title", 0))});
    ASSERT_EQ(visible(), (std::vector<bool>{true, true, true}));
    if (c.selected)
      select({c.selected});
    else
      select({});
    EXPECT_EQ(visible(), (std::vector<bool>{false, false, false})) << c.what;
  }
  // The controls come back with the next character.
  select({member(objectName("Title", 0))});
  EXPECT_EQ(visible(), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(shownText(), "Go");
}

TEST_F(TextPanelTest, TheBoxShowsGreyInsideItsBlackFrame) {
  textOf("Title", "Go");
  select({member(objectName("Title", 0))});
  // The window has to be drawn before its pixels mean anything.
  window()->UpdateTopWindow(true);
  qrRect textBox, frame;
  panel()->TextBox()->GetWindowRectGlobal(&textBox);
  panel()->Frame()->GetWindowRectGlobal(&frame);
  // The colours are read from the window's own port, and the rectangles are used as they come,
  // with no screen position added.
  auto pixel = [&](long x, long y) { return window()->GetPlatformPort()->pixels.rgb(int(x), int(y)); };
  const uint32_t grey = 0xC5C5C5, black = 0;
  // Right and bottom lie one past the last pixel, so the frame's last column is right - 1. The box
  // is sampled one pixel in from its edges.
  const struct {
    const char* where;
    long x, y;
    uint32_t colour;
  } cases[] = {
      {"box, top left", textBox.left + 1, textBox.top + 1, grey},
      {"box, bottom right", textBox.right - 2, textBox.bottom - 2, grey},
      {"frame, left", frame.left, (frame.top + frame.bottom) / 2, black},
      {"frame, top", (frame.left + frame.right) / 2, frame.top, black},
      {"frame, right", frame.right - 1, (frame.top + frame.bottom) / 2, black},
  };
  for (const auto& c : cases) EXPECT_EQ(pixel(c.x, c.y), c.colour) << c.where;
}

TEST_F(TextPanelTest, EditTextOpensTheDialogOnTheWholeBlock) {
  app.SetQuiet(false);
  TextBlock* title = textOf("Title", "Go", 2);
  textOf("Other", "No");
  select({member(objectName("Title", 1))});
  std::vector<TextBlock*> opened;
  // Queued before the command, since the dialog opens and closes within send(). Returning false
  // cancels it. The second block is there to show that the dialog gets the block of the selected
  // character.
  TorvaTextDialog::QueueRun([&](TorvaTextDialog& d) {
    opened.push_back(d.GetTextBlock());
    return false;
  });
  send(panel(), Panel::kEditTextID, 0);
  EXPECT_EQ(opened, (std::vector<TextBlock*>{title}));
  EXPECT_EQ(title->charCount(), 2) << "a cancelled dialog changes nothing";
}

TEST_F(TextPanelTest, EditTextWithoutATextCharacterOpensNothing) {
  app.SetQuiet(false);
  textOf("Title", "Go");
  ObjectX* logo = extruded("Logo", "logo style");
  int runs = 0;
  TorvaTextDialog::QueueRun([&](TorvaTextDialog&) {
    ++runs;
    return false;
  });
  for (SceneMember* selected : std::initializer_list<SceneMember*>{logo, box, nullptr}) {
    if (selected)
      select({selected});
    else
      select({});
    // The command goes straight to the panel although its button is hidden for these selections,
    // so the panel itself has to check for a text character.
    send(panel(), Panel::kEditTextID, 0);
  }
  EXPECT_EQ(runs, 0);
}

TEST_F(TextPanelTest, TheTabSeesThePanelsCommandsFirst) {
  textOf("Title", "Go");
  select({member(objectName("Title", 0))});
  auto* style = dynamic_cast<ObjectXStyle*>(scene->memberData("text style"));
  ASSERT_NE(style, nullptr);
  // Setting the slider here stores nothing in the style yet. The depth command is then sent to the
  // text panel, which has no depth control, and must still reach the tab, which takes the 42 from
  // its slider.
  xtab()->Slider(Tab::kDepthID)->SetValue(42);
  send(panel(), Tab::kDepthID, 0);
  EXPECT_DOUBLE_EQ(app.objectManager.GetObjAttribFloat(kAttribDepth), 42);
}

}  // namespace
