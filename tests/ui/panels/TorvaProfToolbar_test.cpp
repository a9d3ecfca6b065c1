// The profile view's toolbar: its tools set the profile mode and show it,
// the split tool turns the marks back on, the display switch flips the
// profile manipulator's display bits, and the zoom tool's double click and
// the palette menu's Fit All fit the profile into the view.
#include "ui/panels/TorvaProfToolbar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/AppTestSupport.h"
#include "tests/ui/toolkit/ToolkitHarness.h"
#include "ui/panels/TorvaViewerLink.h"
#include "ui/toolkit/qrPictureButton.h"

namespace {

using T = TorvaProfToolbar;
using Link = TorvaViewerLink;

class ProfToolbarTest : public apptest::AppTest {
 protected:
  // What a click (message 0) or a double click (1) on a control sends.
  void send(long id, long message = 0) {
    qrEvent e(bar.get(), nullptr, Point{0, 0}, 0, eEventPlatform);
    e.m_SenderID = id;
    e.m_Message = message;
    bar->OnCommand(e);
  }

  toolkittest::Screen s;
  toolkittest::CallLog log;
  toolkittest::TopWindow top{log, "set-up", qrRect(40, 60, 400, 120)};
  Link viewer;
  std::unique_ptr<TorvaProfToolbar> bar = [this] {
    qrRect r(0, 0, 300, 24);
    return std::make_unique<TorvaProfToolbar>(r, &top, &viewer);
  }();
};

TEST_F(ProfToolbarTest, EachToolSetsItsProfileModeAndShowsIt) {
  EXPECT_EQ(bar->StateButton(), bar->Button(T::kSplitToolID));
  EXPECT_TRUE(bar->Button(T::kDisplayToggleID)->IsButtonOn());
  struct Case {
    long id;
    int mode;
  };
  for (const Case& c : {Case{T::kTrackToolID, Link::kProfileTrack}, Case{T::kDollyToolID, Link::kProfileDolly},
                        Case{T::kZoomToolID, Link::kProfileZoom}, Case{T::kSplitToolID, Link::kSplitMode}}) {
    SCOPED_TRACE(c.id);
    send(c.id);
    EXPECT_EQ(viewer.profileMode, c.mode);
    EXPECT_EQ(bar->StateButton(), bar->Button(c.id));
    int on = 0;
    for (long id : {T::kSplitToolID, T::kTrackToolID, T::kDollyToolID, T::kZoomToolID})
      on += bar->Button(id)->IsButtonOn();
    EXPECT_EQ(on, 1);
  }
  // Others are ignored.
  viewer.log.clear();
  send(10433);
  send(10414);
  EXPECT_TRUE(viewer.log.empty());
}

TEST_F(ProfToolbarTest, TheDisplaySwitchFlipsTheMarksAndTheSplitToolTurnsThemOn) {
  viewer.profileFlags = 3 | 4;
  send(T::kDisplayToggleID);
  EXPECT_FALSE(bar->Button(T::kDisplayToggleID)->IsButtonOn());
  EXPECT_EQ(viewer.profileFlags, 4);
  send(T::kDisplayToggleID);
  EXPECT_EQ(viewer.profileFlags, 7);
  send(T::kDisplayToggleID);
  send(T::kSplitToolID);
  EXPECT_TRUE(bar->Button(T::kDisplayToggleID)->IsButtonOn());
  EXPECT_EQ(viewer.profileFlags, 7);
  // Showing profile mode 0 does the same.
  send(T::kDisplayToggleID);
  bar->SetToolbarState(Link::kSplitMode);
  EXPECT_EQ(viewer.profileFlags, 7);
  for (int mode : {int(Link::kChipMode), int(Link::kNoEditMode), 9}) {
    bar->SetToolbarState(mode);
    EXPECT_EQ(bar->StateButton(), bar->Button(T::kSplitToolID));
  }
  bar->SetToolbarState(Link::kProfileZoom);
  EXPECT_EQ(bar->StateButton(), bar->Button(T::kZoomToolID));
}

TEST_F(ProfToolbarTest, ZoomDoubleClickAndFitAllFitTheProfile) {
  send(T::kZoomToolID, 1);
  EXPECT_EQ(viewer.log, std::vector<std::string>({"profile mode 5", "fit style", "refresh"}));
  viewer.log.clear();
  send(T::kPaletteMenuID, T::kFitAllID);
  EXPECT_EQ(viewer.log, std::vector<std::string>({"fit style", "refresh"}));
  viewer.log.clear();
  send(T::kPaletteMenuID, T::kClearSplitsID);
  EXPECT_EQ(viewer.log, std::vector<std::string>({"refresh"}));
}

}  // namespace
