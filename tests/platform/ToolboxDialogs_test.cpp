#include "ToolboxSupport.h"

using ToolboxDialogs = ToolboxTest;

namespace {

DialogRef makeDialog(const char* title, int16_t procID) {
  Str255 t;
  c2pstrcpy(t, title);
  const Rect bounds = MakeRect(60, 60, 200, 140);
  return NewColorDialog(nullptr, &bounds, t, true, procID, kFirstWindowOfClass, true, nullptr, nullptr);
}

std::vector<std::string> gFiltered;
bool gHandle = false;

bool recordingFilter(DialogRef dialog, EventRecord* ev, int16_t* item) {
  gFiltered.push_back(describe(*ev) + (dialog ? " in " + titleOf(GetDialogWindow(dialog)) : std::string()));
  if (ev->what == mouseDown) *item = 7;
  return gHandle;
}

}  // namespace

TEST_F(ToolboxDialogs, DialogsAreModalWindowsOfTheirKind) {
  DialogRef movable = makeDialog("Movable", movableDBoxProc);
  ASSERT_NE(movable, nullptr);
  WindowRef w = GetDialogWindow(movable);
  EXPECT_EQ(GetDialogFromWindow(w), movable);
  EXPECT_EQ(GetWindowProcID(w), movableDBoxProc);
  EXPECT_EQ(GetDialogPort(movable), GetWindowPort(w));
  WindowRef doc = makeWindow("Doc", 10, 40, 100, 100);
  EXPECT_EQ(GetDialogFromWindow(doc), nullptr);
  EXPECT_EQ(FrontWindow(), w);  // the document came in front of its own layer only
  Rect structure, content;
  GetWindowBounds(w, kWindowStructureRgn, &structure);
  GetWindowBounds(w, kWindowContentRgn, &content);
  EXPECT_LT(structure.top, content.top - 10);  // movable: a title bar
  WindowRef hit;
  Rect close;
  GetWindowBounds(w, kWindowCloseBoxRgn, &close);
  EXPECT_TRUE(EmptyRect(&close));  // and no close box
  DialogRef plain = makeDialog("", dBoxProc);
  GetWindowBounds(GetDialogWindow(plain), kWindowStructureRgn, &structure);
  EXPECT_EQ(structure.top, 57);
  EXPECT_EQ(FindWindow(Point{58, 58}, &hit), inContent);
  DisposeDialog(plain);
  DisposeDialog(movable);
  EXPECT_FALSE(IsValidWindowPtr(w));
  Handle items = NewHandle(4);
  const Rect bounds = MakeRect(0, 40, 10, 50);
  EXPECT_EQ(NewColorDialog(nullptr, &bounds, nullptr, true, dBoxProc, nullptr, false, nullptr, items), nullptr);
  DisposeHandle(items);
}

// ModalDialog takes one event, offers it to the filter with the front
// dialog, and otherwise clears updates and beeps at clicks elsewhere.
TEST_F(ToolboxDialogs, ModalDialogRunsOneEventThroughTheFilter) {
  makeWindow("Doc", 10, 40, 100, 100);
  DialogRef dialog = makeDialog("Ask", movableDBoxProc);
  gFiltered.clear();
  gHandle = false;
  screen.click(20, 90);    // on the document, outside the dialog
  screen.click(100, 100);  // inside the dialog
  int16_t item = -1;
  for (int i = 0; i < 9; ++i) ModalDialog(recordingFilter, &item);
  EXPECT_EQ(item, 0);
  const std::vector<std::string> expected = {
      "activate Doc in Ask",    "deactivate Doc in Ask", "activate Ask in Ask",
      "mouseDown 20,90 in Ask", "mouseUp 20,90 in Ask",  "mouseDown 100,100 in Ask",
      "mouseUp 100,100 in Ask", "update Ask in Ask",     "update Doc in Ask"};
  EXPECT_EQ(gFiltered, expected);
  EXPECT_EQ(screen.beeps(), 1);  // only the click on the document
  // Handled events are the filter's: its item comes back.
  gHandle = true;
  screen.click(100, 100);
  ModalDialog(recordingFilter, &item);
  EXPECT_EQ(item, 7);
  DisposeDialog(dialog);
}
