// The labels of the standalone application's windows. Its table numbers
// the interface texts differently from the plug-in's, while the windows ask
// for them by the plug-in's numbers: every label must still read as its own.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/standalone/QamTestSupport.h"
#include "ui/animation/TorvaAnimWindow.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrMenu.h"

namespace {

using qamtest::QamTest;

// Every label under the window, hidden ones too: control and caption
// titles, menu titles and menu items.
void collectLabels(qrWindow* w, std::set<std::string>& out) {
  if (!w) return;
  if (auto* menu = dynamic_cast<qrMenu*>(w)) {
    out.insert(menu->Title());
    char item[qrMenu::kItemTextSize];
    for (long i = 0; i < menu->ItemCount(); ++i)
      if (menu->GetItemTextByIndex(i, item)) out.insert(item);
  } else if (auto* box = dynamic_cast<qrCheckbox*>(w)) {
    out.insert(box->Title());
  } else if (const char* name = w->GetWindowName()) {
    out.insert(name);
  }
  for (int i = 0; i < w->ChildCount(); ++i) collectLabels(w->ChildAt(i), out);
}

std::set<std::string> labelsOf(qrWindow* w) {
  std::set<std::string> out;
  collectLabels(w, out);
  return out;
}

TEST_F(QamTest, TheWindowsShowTheirOwnTextsInTheStandalonesNumbering) {
  ASSERT_NE(app.AnimWindow(), nullptr);
  const std::set<std::string> animation = labelsOf(app.AnimWindow());
  const std::set<std::string> setup = labelsOf(app.MainWindow());
  struct Case {
    const std::set<std::string>* labels;
    const char* window;
    const char* text;
  };
  const Case shown[] = {
      // The animation window's top bar, ruler, panes and menus.
      {&animation, "animation", "Easy"},
      {&animation, "animation", "Advanced"},
      {&animation, "animation", "Object Animations"},
      {&animation, "animation", "Camera Animations"},
      {&animation, "animation", "Track Commands"},
      {&animation, "animation", "Duration"},
      {&animation, "animation", "Add Object Pose"},
      {&animation, "animation", "TRY"},
      // The Set-Up window's object tab and its create menu.
      {&setup, "Set-Up", "Object"},
      {&setup, "Set-Up", "Create 3D Text"},
      {&setup, "Set-Up", "Import 3D Object"},
      {&setup, "Set-Up", "Export 3D Object"},
  };
  for (const Case& c : shown) EXPECT_TRUE(c.labels->count(c.text)) << c.window << " lacks \"" << c.text << "\"";
  // Texts six numbers further on, which the plug-in's numbers read in the
  // standalone's table.
  for (const char* stray : {"12 Field Grid", "Title Safe", "Lower Third"})
    EXPECT_FALSE(animation.count(stray)) << "the animation window shows \"" << stray << "\"";
}

}  // namespace
