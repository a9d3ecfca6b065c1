// The 3D-text dialog's window run by script on the headless screen: each
// time its modal loop waits for input the next step of the script queues
// some, as a user would give it.
#include "ui/panels/text/TorvaTextDialogWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/TorvaApp.h"
#include "app/objects/TorvaTextDialog.h"
#include "app/objects/TorvaTextLayout.h"
#include "app/undo/VeskUndo.h"
#include "materials/MaterialsSetup.h"
#include "platform/fonts/FontManager.h"
#include "platform/resources/DeliverableResources.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "platform/toolbox/WindowServer.h"
#include "platform/toolbox/Windows.h"
#include "scene/ObjectXStyle.h"
#include "scene/TextBlock.h"
#include "scene/TextChar.h"
#include "scene/TorvaTextManager.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/panels/text/TextBoxHarness.h"
#include "ui/panels/PanelsStartUp.h"
#include "ui/panels/text/TorvaTextEdit.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrMenu.h"
#include "ui/toolkit/qrScrollbar.h"
#include "ui/toolkit/qrWidthMarker.h"

using platform::HostKey;
using textboxtest::textOf;

namespace {

const std::string kResources = std::string(HALVOREN_FIXTURES) + "/../../resources";
constexpr int kLeft = 20, kTop = 45, kWidth = 600, kHeight = 360;

// Runs the steps one per wait of an event loop with nothing queued; once
// they are spent a wait ends the loop, so that a script that falls short
// fails instead of hanging.
class Script {
 public:
  explicit Script(std::vector<std::function<void()>> steps) : m_Steps(std::move(steps)) {
    platform::WindowServer::get().setIdleHandler([this] {
      if (m_Next < m_Steps.size()) {
        m_Steps[m_Next++]();
        return;
      }
      ++m_Overrun;
      qrEvent::PostQuitMessage();
    });
  }
  ~Script() { platform::WindowServer::get().setIdleHandler(nullptr); }
  Script(const Script&) = delete;
  Script& operator=(const Script&) = delete;
  bool spent() const { return m_Next == m_Steps.size() && m_Overrun == 0; }

 private:
  std::vector<std::function<void()>> m_Steps;
  size_t m_Next = 0;
  int m_Overrun = 0;
};

class TextDialogWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDeliverableResourceFolder(kResources);
    setUpMaterials();
    TorvaTextManager::shared().LoadFontList(platform::FontManager::installed());
    PanelsStartUp();
    app.SetScene(&scene);
    SetApp(&app);
    style = new ObjectXStyle(&scene, "defaultObjXStyle", ObjectXStyle::kAllParts);
    qrEvent::ResetDispatcherState();
  }
  void TearDown() override {
    SetApp(nullptr);
    qrEvent::ResetDispatcherState();
    SetDeliverableResourceFolder("");
  }

  // A block of the scene in DejaVu Sans 40 whose characters know their
  // place: laid out, numbered as their objects would be (white space
  // without an object -1).
  TextBlock* block(const std::string& text) {
    TextBlock* b = layouttest::makeBlock(scene, text, "", {{.size = 40, .alignment = 1, .font = layouttest::kSans}});
    TorvaTextDialog::SetTextAttrFontIndices(b);
    TorvaTextLayout::RecalcBlock(b);
    for (int i = 0, next = 0; i < b->charCount(); ++i)
      b->getChar(i)->origIndex = b->getChar(i)->IsWhitespace() ? -1 : next++;
    return b;
  }
  std::unique_ptr<TorvaTextDialog> record(TextBlock* b) {
    return std::make_unique<TorvaTextDialog>(kLeft, kTop, kWidth, kHeight, "3D Text", b, "DejaVu Sans");
  }
  // Screen points of the OK and Cancel buttons.
  void clickOK() { screen.click(kLeft + kWidth - 35, kTop + 15); }
  void clickCancel() { screen.click(kLeft + kWidth - 35, kTop + 40); }
  void command(HostKey k) {
    screen.keyDown(HostKey::LeftCtrl);
    screen.typeKey(k);
    screen.keyUp(HostKey::LeftCtrl);
  }
  int objectsOf(TextBlock* b) { return app.objectManager.GetObjectListForTextBlock(b).count; }
  int undoSteps() {
    int undos = 0, redos = 0;
    VeskUndoState(&scene, &undos, &redos);
    return undos;
  }

  platform::HeadlessScreen screen{800, 600};
  SceneX scene;
  TorvaApp app;
  ObjectXStyle* style = nullptr;
};

// Typing and Enter or Command-Return: the block takes the text and gets its
// character objects, in one undo step.
TEST_F(TextDialogWindowTest, EnterAndCommandReturnAccept) {
  for (const bool enter : {true, false}) {
    auto* b = new TextBlock(&scene, enter ? "Enter" : "CommandReturn");
    auto dialog = record(b);
    TorvaTextDialogWindow window(*dialog);
    const int undosBefore = undoSteps();
    Script script({[&] {
      screen.typeText("Hi");
      if (enter)
        screen.typeKey(HostKey::KeypadEnter);
      else
        command(HostKey::Return);
    }});
    EXPECT_TRUE(window.Run());
    EXPECT_TRUE(script.spent());
    EXPECT_EQ(textOf(b), "Hi");
    EXPECT_EQ(objectsOf(b), 2);
    EXPECT_EQ(undoSteps(), undosBefore + 1);
  }
}

// The tweak question: not after caret moves only; after typing, its
// Cancel leaves the dialog open and the block as it was.
TEST_F(TextDialogWindowTest, TweakQuestionOnlyWhenTheLayoutChanged) {
  TextBlock* b = block("a b|c");
  auto dialog = record(b);
  {
    TorvaTextDialogWindow window(*dialog);
    window.SetTweaks(true);
    Script script({[&] {
      screen.typeKey(HostKey::Left);
      screen.typeKey(HostKey::Right);
    }});
    window.Run();
    EXPECT_FALSE(window.LayoutChanged());
  }
  dialog->Setup(b, "DejaVu Sans");
  TorvaTextDialogWindow window(*dialog);
  window.SetTweaks(true);
  int windowsDuringQuestion = 0;
  Script script({[&] {
                   screen.typeText("x");
                   clickOK();
                 },
                 [&] {
                   // The question is up: its third button is Cancel.
                   windowsDuringQuestion = int(screen.windowsFrontToBack().size());
                   DialogRef d = GetDialogFromWindow(FrontNonFloatingWindow());
                   ASSERT_NE(d, nullptr);
                   Rect item;
                   GetDialogItemBox(d, 3, &item);
                   const platform::IntRect& at = GetDialogWindow(d)->content;
                   screen.click(at.left + (item.left + item.right) / 2, at.top + (item.top + item.bottom) / 2);
                 },
                 [&] {
                   EXPECT_TRUE(window.LayoutChanged());
                   clickCancel();
                 }});
  EXPECT_FALSE(window.Run());
  EXPECT_TRUE(script.spent());
  EXPECT_EQ(windowsDuringQuestion, 2);
  EXPECT_EQ(textOf(b), "a b|c");
  EXPECT_EQ(objectsOf(b), 0);
}

// The width marker changes the block's wrap width at once; Cancel puts the
// old one back.
TEST_F(TextDialogWindowTest, CancelRestoresTheWrapWidth) {
  TextBlock* b = block("ab");
  auto dialog = record(b);
  TorvaTextDialogWindow window(*dialog);
  Script script({[&] {
                   window.Marker().SetValue(300);
                   window.SendMessage(TorvaTextDialogWindow::kMarker, 1, eEventPlatform);
                   EXPECT_EQ(b->GetMaxWidth(), 300);
                   EXPECT_EQ(window.Box().GetMaxWidth(), 300);
                   screen.typeText("zz");
                 },
                 [&] { clickCancel(); }});
  EXPECT_FALSE(window.Run());
  EXPECT_EQ(b->GetMaxWidth(), TextBlock::kDefaultMaxWidth);
  EXPECT_EQ(textOf(b), "ab");
}

// OK in a scene without the object style the characters are built with:
// the failure is reported, nothing is written and the dialog stays open.
TEST_F(TextDialogWindowTest, OKWithoutTheObjectStyleWritesNothing) {
  TextBlock* b = block("ab");
  auto dialog = record(b);
  TorvaTextDialogWindow window(*dialog);
  delete style;
  style = nullptr;
  const int undosBefore = undoSteps();
  Script script({[&] {
                   screen.typeText("c");
                   clickOK();
                 },
                 [&] {
                   // The alert that tells of the failure.
                   DialogRef d = GetDialogFromWindow(FrontNonFloatingWindow());
                   ASSERT_NE(d, nullptr);
                   screen.typeKey(HostKey::Return);
                 },
                 [&] { clickCancel(); }});
  EXPECT_FALSE(window.Run());
  EXPECT_TRUE(script.spent());
  EXPECT_EQ(textOf(b), "ab");
  EXPECT_EQ(undoSteps(), undosBefore);
}

TEST_F(TextDialogWindowTest, ResizingStopsAtTheMinimum) {
  auto* b = new TextBlock(&scene, "T");
  auto dialog = record(b);
  TorvaTextDialogWindow window(*dialog);
  struct Case {
    int w, h, expectW, expectH;
  };
  for (const Case& c : {Case{700, 400, 700, 400}, Case{300, 100, 575, 150}, Case{560, 500, 575, 500}}) {
    window.ResizeTo(c.w, c.h);
    long w = 0, h = 0;
    window.GetWindowSize(&w, &h);
    EXPECT_EQ(w, c.expectW);
    EXPECT_EQ(h, c.expectH);
    qrRect r;
    window.Box().GetWindowRect(r);
    EXPECT_EQ(r.Width(), c.expectW - 16);  // the scroll bar's room
    EXPECT_EQ(r.Height(), c.expectH - 116);
  }
}

// "Auto" shows the effective leading in parentheses; confirming the field
// as shown fixes that value. The spacing item for 0 sets 0.
TEST_F(TextDialogWindowTest, LeadingAndSpacingRows) {
  auto* b = new TextBlock(&scene, "T");
  auto dialog = record(b);
  TorvaTextDialogWindow window(*dialog);
  char s[qrEditField::kTextSize];
  window.Field(TorvaTextDialogWindow::kLeading).GetText(s);
  EXPECT_STREQ(s, "(86)");  // 72 points
  window.SendMessage(TorvaTextDialogWindow::kLeading, 1, eEventPlatform);
  EXPECT_EQ(window.Box().GetTypingAttr().leading, 86);
  window.Field(TorvaTextDialogWindow::kLeading).GetText(s);

  window.Box().SetSpacing(50);
  window.DefaultAttr().spacing = 50;
  qrMenu* presets = nullptr;
  for (int i = 0; i < window.ChildCount(); ++i) {
    auto* menu = dynamic_cast<qrMenu*>(window.ChildAt(i));
    if (menu && menu->GetCommandID() == TorvaTextDialogWindow::kSpacing + 1) presets = menu;
  }
  ASSERT_NE(presets, nullptr);
  presets->SelectItemByID(TorvaTextDialogWindow::kZeroItem);
  window.SendMessage(TorvaTextDialogWindow::kSpacing + 1, 0, eEventPlatform);
  EXPECT_EQ(window.Box().GetTypingAttr().spacing, 0);
  window.Field(TorvaTextDialogWindow::kSpacing).GetText(s);
  EXPECT_STREQ(s, "0");
}

// Text typed past the right edge scrolls the box in steps of 10 pixels so
// that the caret stays in view.
TEST_F(TextDialogWindowTest, TypingPastTheEdgeScrollsAcross) {
  auto* b = new TextBlock(&scene, "T");
  b->SetMaxWidth(3000);
  auto dialog = record(b);
  TorvaTextDialogWindow window(*dialog);
  Script script({[&] { screen.typeText("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"); }, [&] { clickCancel(); }});
  int scrolled = 0, caretX = 0, boxWidth = 0;
  EXPECT_FALSE(window.Run());
  scrolled = window.Box().GetScrollX();
  window.Box().GetCaretInfo(&caretX, nullptr, nullptr);
  qrRect r;
  window.Box().GetClientRect(r);
  boxWidth = int(r.Width());
  EXPECT_GT(scrolled, 0);
  EXPECT_EQ(scrolled % 10, 0);
  EXPECT_GE(caretX - scrolled, 0);
  EXPECT_LE(caretX - scrolled, boxWidth);
}

// The dialog opens on the text wherever the wrap width lays it out: a
// centred or right-aligned line in a wide block lies far right of the
// box's left end. A text already in view leaves the box where it was.
TEST_F(TextDialogWindowTest, OpensWithTheTextInView) {
  struct Case {
    int alignment;
    int maxWidth;
    bool scrolls;
  };
  const Case cases[] = {{0, 3000, false}, {1, 3000, true}, {2, 3000, true}, {1, 300, false}, {2, 10000, true}};
  for (const Case& c : cases) {
    TextBlock* b =
        layouttest::makeBlock(scene, "Hello", "", {{.size = 40, .alignment = c.alignment, .font = layouttest::kSans}});
    TorvaTextDialog::SetTextAttrFontIndices(b);
    b->SetMaxWidth(c.maxWidth);
    auto dialog = record(b);
    TorvaTextDialogWindow window(*dialog);
    const TorvaTextEdit& box = window.Box();
    ASSERT_EQ(box.GetLines().count, 1);
    const int32_t* line = box.GetLines().data[0].measures;
    qrRect client;
    window.Box().GetClientRect(client);
    const int left = line[kLineLeftOffset] - box.GetScrollX();
    const int right = left + line[kLineWidth];
    EXPECT_GE(left, 0) << c.alignment << " in " << c.maxWidth;
    EXPECT_LE(right, int(client.Width())) << c.alignment << " in " << c.maxWidth;
    EXPECT_EQ(box.GetScrollX() > 0, c.scrolls) << c.alignment << " in " << c.maxWidth;
    EXPECT_EQ(box.GetScrollX(), 10 * window.HScroll().GetPos());
  }
}

// A scroll bar's arrow moves the box by one step: 10 pixels across, 20 down.
TEST_F(TextDialogWindowTest, ScrollBarArrowsStepTheBox) {
  TextBlock* b = block("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
  b->SetMaxWidth(3000);
  auto dialog = record(b);
  TorvaTextDialogWindow window(*dialog);
  // It opens scrolled to the start of the centred line.
  const int opened = window.Box().GetScrollX();
  window.SendMessage(TorvaTextDialogWindow::kHScroll, 0, e_qrEventTypes(qrScrollbar::eScrollLineToMax));
  window.SendMessage(TorvaTextDialogWindow::kHScroll, 0, e_qrEventTypes(qrScrollbar::eScrollLineToMax));
  EXPECT_EQ(window.Box().GetScrollX(), opened + 20);
  window.SendMessage(TorvaTextDialogWindow::kHScroll, 0, e_qrEventTypes(qrScrollbar::eScrollLineToMin));
  EXPECT_EQ(window.Box().GetScrollX(), opened + 10);
  EXPECT_EQ(window.Box().GetScrollY(), 0);
}

// A block in a font that is not installed: the record's check puts the
// substitute in, the box shows it, and OK builds the characters with it.
TEST_F(TextDialogWindowTest, MissingFontIsReplaced) {
  TextBlock* b = layouttest::makeBlock(scene, "ab", "", {{.size = 40, .font = "Nowhere Sans"}});
  auto dialog = record(b);
  EXPECT_TRUE(dialog->CheckForMissingFonts());
  dialog->SetupAgain();
  TorvaTextDialogWindow window(*dialog);
  bool uniform = false;
  const int font = window.Box().GetFont(&uniform);
  EXPECT_TRUE(uniform);
  bool found = false;
  TorvaTextManager::shared().GetIndexOfFontWithName(window.Box().GetTextBlock()->getAttr(0)->fontName, &found);
  EXPECT_TRUE(found) << window.Box().GetTextBlock()->getAttr(0)->fontName;
  EXPECT_GE(font, 0);
  // The dialog opens with the whole text selected: typing replaces it.
  Script script({[&] {
    screen.typeKey(HostKey::Right);
    screen.typeText("c");
    clickOK();
  }});
  EXPECT_TRUE(window.Run());
  EXPECT_EQ(textOf(b), "abc");
  EXPECT_EQ(objectsOf(b), 3);
}

// In quiet use the record runs no window and asks nothing.
TEST_F(TextDialogWindowTest, NothingOpensInQuietUse) {
  TextBlock* b = block("ab");
  app.SetQuiet(true);
  auto dialog = record(b);
  int waits = 0;
  platform::WindowServer::get().setIdleHandler([&] { ++waits; });
  EXPECT_FALSE(dialog->DoModal());
  platform::WindowServer::get().setIdleHandler(nullptr);
  EXPECT_EQ(waits, 0);
  EXPECT_TRUE(screen.windowsFrontToBack().empty());
  app.SetQuiet(false);
}

// The reference picture of the dialog: a styled two-paragraph text, saved
// as an image in the scratch folder to be looked at.
TEST_F(TextDialogWindowTest, ReferencePicture) {
  TextBlock* b =
      layouttest::makeBlock(scene, "Halvoren Titles|Bold and bright", "0000000000000000111111111111111",
                            {{.size = 48, .alignment = 1, .font = layouttest::kSans},
                             {.size = 30, .alignment = 1, .spacing = 50, .baseShift = 10, .font = "DejaVu Serif"}});
  TorvaTextDialog::SetTextAttrFontIndices(b);
  auto dialog = record(b);
  TorvaTextDialogWindow window(*dialog);
  window.ShowWindow();
  window.Box().SetSelection(9, 4, true);
  window.SetupValueInterface();
  window.ForceWindowUpdate();
  Script script({[&] {
    const std::string path = std::string(halvoren_test::scratchFolder()) + "/text_dialog.png";
    std::string error;
    EXPECT_TRUE(screen.saveScreen(path, &error)) << error;
    clickCancel();
  }});
  window.Run();
  EXPECT_TRUE(script.spent());
}

}  // namespace

// A drag from the grow box sizes the dialog by as much as the pointer moved,
// however many moves the drag takes, and never below the minimum.
TEST_F(TextDialogWindowTest, TheGrowBoxFollowsThePointer) {
  struct Case {
    int dx, dy, steps;
    long w, h;
  };
  const Case cases[] = {
      {50, 100, 1, kWidth + 50, kHeight + 100},
      {50, 100, 10, kWidth + 50, kHeight + 100},
      {-20, -40, 4, kWidth - 20, kHeight - 40},
      {-200, -300, 5, TorvaTextDialogWindow::kMinWidth, TorvaTextDialogWindow::kMinHeight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy) + " in " + std::to_string(c.steps));
    qrEvent::ResetDispatcherState();  // no press pairs with the last case's into a double click
    auto* b = new TextBlock(&scene, "T");
    auto dialog = record(b);
    TorvaTextDialogWindow window(*dialog);
    WindowRef pw = window.GetPlatformWindow();
    ASSERT_NE(pw, nullptr);
    // Inside the grow box, the bottom right 16 by 16.
    const Point from{int16_t(pw->content.top + kHeight - 8), int16_t(pw->content.left + kWidth - 8)};
    const Point to{int16_t(from.v + c.dy), int16_t(from.h + c.dx)};
    long w = 0, h = 0;
    Script script({[&] { screen.drag(from, to, c.steps); },
                   [&] {
                     window.GetWindowSize(&w, &h);
                     screen.typeKey(HostKey::KeypadEnter);
                   }});
    window.Run();
    EXPECT_TRUE(script.spent());
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
  }
}
