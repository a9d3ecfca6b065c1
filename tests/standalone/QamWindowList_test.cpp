// The render windows listed in the Window menu after the main and the
// animation window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/VeskInterrupt.h"
#include "tests/standalone/QamTestSupport.h"
#include "ui/panels/TorvaRenderWindow.h"
#include "ui/toolkit/qrPicture.h"

namespace {

using qamtest::QamTest;

// These tests hold the application's list of render windows against the Window menu. Items 1 to 3
// are the main window, the animation window and a separator, so the render window at index i has
// item 4 + i, and adding, removing or renaming a window must keep both sides in step. The helpers
// read the menu and the platform titles back instead of trusting the application's own names.
class QamWindowList : public QamTest {
 protected:
  // The menu bar has to exist before a window is added, since the tests expect addWindow to list
  // it at once. A failed assertion here keeps the test body from running.
  void SetUp() override {
    QamTest::SetUp();
    ASSERT_TRUE(TorvaAppQam::QamSetupMenuBar());
    ASSERT_NE(gHWindowMenu, nullptr);
  }
  // The window is listed but neither shown nor selected here; a test that needs it in front goes
  // through QamWindowMenu.
  TorvaRenderWindow* addWindow(const std::string& title) {
    qrRect rect(100, 100, 180, 160);
    auto* w = new TorvaRenderWindow(rect, title.c_str(), new qrPicture(8, 8, 0), false, Color(0, 0, 0));
    app.AddRenderWindow(w);
    return w;
  }
  static std::vector<std::string> items() {
    std::vector<std::string> out;
    for (int i = 1; i <= CountMenuItems(gHWindowMenu); ++i) out.push_back(itemText(gHWindowMenu, i));
    return out;
  }
  // Collects the marked item numbers, so a stale second mark shows up as an extra entry.
  static std::vector<int> marks() {
    std::vector<int> out;
    for (int i = 1; i <= CountMenuItems(gHWindowMenu); ++i)
      if (marked(gHWindowMenu, i)) out.push_back(i);
    return out;
  }
  // Reads the title the platform window carries, which is kept apart from GetWindowName and could
  // fall behind it. A Str255 holds at most 255 characters, so 256 bytes leave room for the closing
  // null.
  static std::string title(qrWindow* w) {
    Str255 text;
    GetWTitle(w->GetPlatformWindow(), text);
    char c[256];
    CopyPascalStringToC(text, c);
    return c;
  }
};

TEST_F(QamWindowList, ClosingTheSecondOfThreeMovesTheThirdUpAnItem) {
  addWindow("A");
  TorvaRenderWindow* b = addWindow("B");
  TorvaRenderWindow* c = addWindow("C");
  ASSERT_EQ(items(), (std::vector<std::string>{"Set-Up Window", "Animation Window", "-", "A", "B", "C"}));
  // The user's close: a render still running for the window stops.
  VeskSetInterrupted(false, 0);
  // OnDestroy leaves the object itself alive, so the test deletes it afterwards. The interrupt
  // state is global: it is cleared beforehand so that the error read back comes from this close,
  // and again afterwards for whatever runs next.
  qrEvent close(b, nullptr, Point{0, 0}, 0, eEventPlatform);
  EXPECT_TRUE(b->OnDestroy(close));
  EXPECT_EQ(VeskInterruptError(), TorvaRenderWindow::kClosedInterrupt);
  VeskSetInterrupted(false, 0);
  delete b;
  EXPECT_EQ(items(), (std::vector<std::string>{"Set-Up Window", "Animation Window", "-", "A", "C"}));
  ASSERT_EQ(app.RenderWindowCount(), 2);
  EXPECT_EQ(app.RenderWindowAt(1), c);
  // Its item follows the window it names.
  app.QamWindowMenu(5);
  EXPECT_EQ(marks(), std::vector<int>{5});
  EXPECT_EQ(qrEvent::GetQrWindow(FrontNonFloatingWindow()), c);
}

TEST_F(QamWindowList, RemovingAWindowNotListedOnlyFocusesTheMainWindow) {
  addWindow("A");
  qrWindow* main = app.MainWindow();
  ASSERT_NE(main, nullptr);
  qrRect rect(0, 0, 10, 10);
  TorvaRenderWindow stray(rect, "stray", new qrPicture(2, 2, 0), false, Color(0, 0, 0));
  for (qrWindow* w : {static_cast<qrWindow*>(nullptr), static_cast<qrWindow*>(&stray)}) {
    // The focus is taken away in each round, so finding it on the main window again proves that
    // this call set it, for null as well as for the stray.
    main->SetFocusWindow(nullptr);
    app.RemoveListWindow(w);
    EXPECT_EQ(main->GetFocusWindow(), main);
    EXPECT_EQ(app.RenderWindowCount(), 1);
    EXPECT_EQ(items().size(), 4u);
  }
}

TEST_F(QamWindowList, TheSceneNameCarriesTheTitlesThatBeganWithTheOldOne) {
  TorvaRenderWindow* first = addWindow("Untitled - Render 1");
  TorvaRenderWindow* saved = addWindow("frame.tga");
  TorvaRenderWindow* second = addWindow("Untitled - Render 2");
  TorvaRenderWindow* alike = addWindow("Untitled.tga");
  // Only the leading old name is exchanged: "Untitled - Render 1" becomes "Boxes" plus " - Render
  // 1". The match is a plain prefix, so "Untitled.tga" changes too, while "frame.tga" does not.
  app.RenameSceneWindows("Untitled", "Boxes");
  EXPECT_STREQ(app.MainWindow()->GetWindowName(), "Boxes");
  EXPECT_EQ(title(app.MainWindow()), "Boxes");
  EXPECT_EQ(title(first), "Boxes - Render 1");
  EXPECT_STREQ(saved->GetWindowName(), "frame.tga");
  EXPECT_STREQ(second->GetWindowName(), "Boxes - Render 2");
  EXPECT_STREQ(alike->GetWindowName(), "Boxes.tga");
  EXPECT_EQ(items(), (std::vector<std::string>{"Boxes", "Animation Window", "-", "Boxes - Render 1", "frame.tga",
                                               "Boxes - Render 2", "Boxes.tga"}));
  // An empty name changes nothing; a new name without an old one only
  // retitles the main window.
  app.RenameSceneWindows("Boxes", "");
  // An empty old name would be a prefix of every title, so it must not count as a match.
  app.RenameSceneWindows("", "Other");
  EXPECT_EQ(items(), (std::vector<std::string>{"Other", "Animation Window", "-", "Boxes - Render 1", "frame.tga",
                                               "Boxes - Render 2", "Boxes.tga"}));
}

TEST_F(QamWindowList, ARenderWindowTakesANameAsItIsCutTo255Characters) {
  TorvaRenderWindow* w = addWindow("Render");
  qrRect rect(0, 0, 10, 10);
  TorvaRenderWindow stray(rect, "stray", new qrPicture(2, 2, 0), false, Color(0, 0, 0));
  // Characters that AppendMenu would read as commands have to reach the item text unchanged.
  const std::string marks = "a;b(c/Q!d<B";
  app.RenameRenderWindow(w, marks.c_str());
  app.RenameRenderWindow(&stray, "moved");
  EXPECT_EQ(itemText(gHWindowMenu, 4), marks);
  EXPECT_STREQ(stray.GetWindowName(), "stray");
  // A Pascal string counts its length in one byte, so 255 is the limit. The item, the platform
  // title and the window's name must all be cut at the same place.
  const std::string longName(300, 'x');
  app.RenameRenderWindow(w, longName.c_str());
  EXPECT_EQ(itemText(gHWindowMenu, 4), longName.substr(0, 255));
  EXPECT_EQ(title(w), longName.substr(0, 255));
  EXPECT_EQ(std::string(w->GetWindowName()), longName.substr(0, 255));
}

TEST_F(QamWindowList, TheWindowMenuMarksOneItemOrNone) {
  addWindow("A");
  addWindow("B");
  struct Case {
    int item;
    std::vector<int> marks;
  };
  // Item 3 is the separator and clears the mark; the last case shows that a mark can be set again
  // after that.
  const Case cases[] = {{1, {1}}, {2, {2}}, {4, {4}}, {5, {5}}, {3, {}}, {1, {1}}};
  for (const Case& c : cases) {
    app.QamWindowMenu(c.item);
    EXPECT_EQ(marks(), c.marks) << c.item;
  }
  // Before tracking, the front window's item: a render window's own.
  app.QamWindowMenu(5);
  // Choosing the separator removes the mark but leaves the second render window in front, so
  // MarkFrontWindow has to find item 5 from the window order.
  app.QamWindowMenu(3);
  app.MarkFrontWindow();
  EXPECT_EQ(marks(), std::vector<int>{5});
  SelectWindow(app.MainWindow()->GetPlatformWindow());
  app.MarkFrontWindow();
  EXPECT_EQ(marks(), std::vector<int>{1});
}

}  // namespace
