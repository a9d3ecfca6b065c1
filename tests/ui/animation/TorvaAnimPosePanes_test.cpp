// The animation window's easy convert, advanced convert, easy pose, pose and
// camera pose panes as the window builds them: where each pane sits and
// whether it shows, every control of each pane in creation order with its
// kind, identifier, label and place, the values the controls start with,
// the menus' items, the pose pane's tab order, the labels in both
// deliverables' text numbering, and the controls' commands reaching the
// window through the panes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/AppStrings.h"
#include "platform/resources/DeliverableResources.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "tests/app/tracks/TrackTestSupport.h"
#include "tests/support/ClickControl.h"
#include "tests/support/TestPaths.h"
#include "ui/animation/TorvaAnimColors.h"
#include "ui/animation/TorvaAnimPane.h"
#include "ui/animation/TorvaAnimWindow.h"
#include "ui/animation/TorvaMultiTrackControl.h"
#include "ui/animation/TorvaTrackSegmentControl.h"
#include "ui/controls/TorvaDirectionControl.h"
#include "ui/controls/TorvaInteractionControls.h"
#include "ui/toolkit/qrAppString.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrCaption.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrFill.h"
#include "ui/toolkit/qrFont.h"
#include "ui/toolkit/qrMenu.h"
#include "ui/toolkit/qrOffscreenDevice.h"
#include "ui/toolkit/qrPictureButton.h"
#include "ui/toolkit/qrScrollButton.h"
#include "ui/toolkit/qrStringTable.h"

#include "tests/ui/animation/NotingAnimWindow.h"

namespace {

using RecordingWindow = NotingAnimWindow;

// Made the current application while a window is built, so that the panes look their labels up
// under the standalone numbering.
class StandaloneApp : public TorvaApp {
 public:
  eDeliverable Deliverable() const override { return eDeliverable::kStandalone; }
};

// The bar stands for a carriage return, as oneLine() writes it.
const char* const kConvertText =
    "This track needs to be converted to the new animation format in order to edit it.|"
    "Conversion may cause slight changes in position.";
// The five leading spaces belong to the text and are compared like the rest.
const char* const kCameraMessage = "     Use the tools in the Scene Preview window to set camera poses.";

// Gives left, top, width and height, not the right and bottom edges. The place is relative to the
// parent: the pose pane reads top 0 inside a segment pane whose own top is 177.
std::string rectText(qrWindow* w) {
  qrRect r;
  w->GetWindowRect(r);
  return std::to_string(r.Left()) + "," + std::to_string(r.Top()) + "," + std::to_string(r.Width()) + "," +
         std::to_string(r.Height());
}

// Line breaks shown as "|".
std::string oneLine(const char* text) {
  // A null text reads as an empty one, so a window without a name still gives a label to compare.
  std::string out(text ? text : "");
  for (char& c : out)
    if (c == '\r') c = '|';
  return out;
}

// The first match wins. A colour outside the three gives "other", which makes the line differ from
// the table instead of stopping the test.
std::string colourName(const qrColor& c) {
  if (c == TorvaTrackSegmentControl::Color_Pose) return "pose";
  if (c == TorvaTrackSegmentControl::Color_Camera_Pose) return "camera pose";
  if (c == qrColor(qrColor::eUIWindowBackground)) return "window";
  return "other";
}

// A child of a pane as "kind id 'label' left,top,width,height", with the
// caption's font and fill and whether the control is hidden or disabled.
std::string describe(qrWindow* w) {
  std::string kind;
  std::string label = oneLine(w->GetWindowName());
  // The order of the casts matters where one kind is built on another. A choice menu is also a
  // qrMenu, so it has to be asked for first or it would be described as a plain menu.
  if (dynamic_cast<TorvaAnimPane*>(w)) {
    kind = "pane";
  } else if (dynamic_cast<TorvaSliderControl*>(w)) {
    kind = "slider";
  } else if (auto* choice = dynamic_cast<TorvaMenuControl*>(w)) {
    kind = "choice menu";
    // Menus and check boxes give their title as the label in place of the window name read above.
    label = oneLine(choice->Title());
  } else if (auto* menu = dynamic_cast<qrMenu*>(w)) {
    kind = "menu";
    label = oneLine(menu->Title());
  } else if (dynamic_cast<qrScrollButton*>(w)) {
    kind = "spin button";
  } else if (dynamic_cast<qrPictureButton*>(w)) {
    kind = "picture button";
  } else if (auto* box = dynamic_cast<TorvaCheckboxControl*>(w)) {
    kind = "check box";
    label = oneLine(box->Title());
  } else if (dynamic_cast<qrButton*>(w)) {
    kind = "button";
  } else if (auto* caption = dynamic_cast<qrCaption*>(w)) {
    // The system font is written as 12pt and any other font number as 9pt.
    kind = std::string("caption ") + (caption->FontNumber() == qrFont::eSystemFont ? "12pt " : "9pt ") +
           colourName(caption->FillColor());
  } else if (dynamic_cast<TorvaScaleControl*>(w)) {
    kind = "scale";
  } else if (dynamic_cast<TorvaRotationControl*>(w)) {
    kind = "rotation";
  } else if (dynamic_cast<TorvaDirectionControl*>(w)) {
    kind = "direction";
  } else if (dynamic_cast<TorvaDirectionKnobControl*>(w)) {
    kind = "knob";
  } else if (dynamic_cast<qrEditField*>(w)) {
    kind = "field";
  } else if (dynamic_cast<qrFill*>(w)) {
    kind = "fill";
    label.clear();
  } else {
    // A child of an unlisted kind still gets a line, so it shows up as a difference at its place
    // in the list.
    kind = "?";
  }
  std::string out = kind;
  // Captions, fills and panes are no qrControl, so their lines carry no identifier and can't read
  // as disabled.
  auto* control = dynamic_cast<qrControl*>(w);
  if (control) out += " " + std::to_string(control->GetCommandID());
  if (kind != "fill" && kind != "pane") out += " '" + label + "'";
  out += " " + rectText(w);
  // The marks come in this fixed order, hidden before disabled, and the expected lines have to
  // follow it.
  if (w->IsHidden()) out += " hidden";
  if (control && control->IsDisabled()) out += " disabled";
  return out;
}

// Writes a menu as one line, with items parted by bars, an item as text=identifier and a divider
// as three dashes. A sub-menu calls this again and puts the result in brackets, as in "Group Text
// By[Text Block=10090|Paragraph=10091]"; one without items ends in "[]".
std::string dump(qrMenu* menu) {
  std::string out;
  char text[qrMenu::kItemTextSize];
  for (long i = 0; i < menu->ItemCount(); ++i) {
    menu->GetItemTextByIndex(i, text);
    // Dividers and sub-menus are told apart by reserved identifiers, so those two are tested
    // before the identifier is printed as an ordinary item's.
    const long id = menu->GetMenuInfoByIndex(i)->id;
    out += i ? "|" : "";
    if (id == qrMenu::kDividerID)
      out += "---";
    else if (id == qrMenu::kSubMenuItemID)
      out += std::string(text) + "[" + dump(menu->SubMenuAt(i)) + "]";
    else
      out += std::string(text) + "=" + std::to_string(id);
  }
  return out;
}

// Opens one window with the effect's texts for each test. Panes are reached by their place in
// creation order and controls by kind and identifier, so a change in the order in which the window
// builds its panes breaks the helpers first.
class PosePanesTest : public tracktest::TrackTest {
 protected:
  void SetUp() override {
    // The dispatcher's state outlives a test, so it is cleared before the window opens and again
    // after teardown; otherwise focus or a pressed button could carry over.
    qrEvent::ResetDispatcherState();
    TrackTest::SetUp();
    app.SetQuiet(true);
    // The program's own pictures.
    SetDeliverableResourceFolder(std::string(HALVOREN_FIXTURES) + "/../../resources");
    // Kept so that TearDown can put back the table that was installed before, null included.
    previousTable = GetAppStringTable();
    LoadTorvaStrings(&effectTexts);
    // The table is installed before the window opens, because the panes take their labels while
    // they are built.
    SetAppStringTable(&effectTexts);
    window = openWindow();
  }
  void TearDown() override {
    // The window goes first: it was built on the track manager and the string table, which the
    // next steps take away or replace.
    window.reset();
    SetAppStringTable(previousTable);
    SetDeliverableResourceFolder("");
    TrackTest::TearDown();
    qrEvent::ResetDispatcherState();
  }
  std::unique_ptr<RecordingWindow> openWindow() {
    qrRect frame(10, 30, 1000, 480);
    return std::make_unique<RecordingWindow>(frame, "Animation", app.trackManager);
  }

  // The panes among a window's children, in creation order.
  static std::vector<TorvaAnimPane*> panesOf(qrWindow* parent) {
    std::vector<TorvaAnimPane*> out;
    // Looks at direct children only. The sub-panes inside the pose pane are found by calling this
    // again on that pane.
    for (int i = 0; i < parent->ChildCount(); ++i)
      if (auto* pane = dynamic_cast<TorvaAnimPane*>(parent->ChildAt(i))) out.push_back(pane);
    return out;
  }
  // The window's panes: the segment pane, then the easy panes in order.
  TorvaAnimPane* segmentPane(RecordingWindow* w) { return panesOf(w).at(0); }
  // at() throws on a missing pane, so a wrong count stops the test here instead of handing on a
  // stray pointer.
  TorvaAnimPane* easyConvertPane(RecordingWindow* w) { return panesOf(w).at(1); }
  TorvaAnimPane* easyPosePane(RecordingWindow* w) { return panesOf(w).at(2); }
  // The segment pane's: the advanced convert, pose and camera pose panes.
  TorvaAnimPane* convertPane(RecordingWindow* w) { return panesOf(segmentPane(w)).at(0); }
  TorvaAnimPane* posePane(RecordingWindow* w) { return panesOf(segmentPane(w)).at(1); }
  TorvaAnimPane* cameraPosePane(RecordingWindow* w) { return panesOf(segmentPane(w)).at(2); }
  TorvaAnimPane* actionPane(RecordingWindow* w) { return panesOf(posePane(w)).at(0); }
  TorvaAnimPane* visibilityPane(RecordingWindow* w) { return panesOf(posePane(w)).at(1); }

  // Every pane of this work with its name, for tables over all of them.
  std::vector<std::pair<const char*, TorvaAnimPane*>> allPanes(RecordingWindow* w) {
    // The pose pane comes before its two sub-panes. contents() leaves what it describes shown, so
    // a caller that walks this list has described the pose pane before it shows the visibility
    // one.
    return {{"easy convert", easyConvertPane(w)}, {"advanced convert", convertPane(w)},
            {"easy pose", easyPosePane(w)},       {"pose", posePane(w)},
            {"pose action", actionPane(w)},       {"pose visibility", visibilityPane(w)},
            {"camera pose", cameraPosePane(w)}};
  }

  // The child of the pane with that identifier and kind.
  template <class T>
  static T* control(qrWindow* pane, long id) {
    // Kind and identifier are both needed: on the pose pane 10214 is an edit field and also the
    // spin button beside it. The first match in creation order is returned.
    for (int i = 0; i < pane->ChildCount(); ++i) {
      auto* c = dynamic_cast<T*>(pane->ChildAt(i));
      if (c && c->GetCommandID() == id) return c;
    }
    // A miss is recorded as a failure and null is returned, so a caller that goes on to use the
    // control should assert it first.
    ADD_FAILURE() << "no control " << id;
    return nullptr;
  }

  // Every child of the pane, described, with the pane and its ancestors
  // shown so that only the child's own state shows as hidden.
  static std::vector<std::string> contents(TorvaAnimPane* pane) {
    // Climbs from the pane to the top window, since a hidden ancestor would make the children read
    // as hidden. The windows stay shown afterwards, which later calls on the same window will see.
    for (qrWindow* w = pane; w; w = w->GetParentWindow()) w->ShowWindow();
    std::vector<std::string> out;
    for (int i = 0; i < pane->ChildCount(); ++i) out.push_back(describe(pane->ChildAt(i)));
    return out;
  }

  // A control's report as the control sends it.
  static void report(qrControl* c, long message) { c->SendControlMessage(message, eEventPlatform); }

  // Declared ahead of the window, so the screen exists before a window opens and is destroyed
  // after it.
  platform::HeadlessScreen screen{1280, 800};
  // The installed table is used through a pointer to this member, so it has to live as long as it
  // is installed.
  qrStringTable effectTexts;
  qrStringTable* previousTable = nullptr;
  std::unique_ptr<RecordingWindow> window;
};

TEST_F(PosePanesTest, ThePanesSitInTheirPlacesAndOnlyTheActionSubPaneShowsWithItsPane) {
  RecordingWindow* w = window.get();
  // The counts are asserted before the lookups by index below, which would pick the wrong pane if
  // one were added or left out.
  ASSERT_EQ(panesOf(w).size(), 4u) << "the segment pane and the easy convert, pose and transition panes";
  ASSERT_EQ(panesOf(segmentPane(w)).size(), 5u)
      << "the convert, pose, camera pose, transition and camera transition panes";
  ASSERT_EQ(panesOf(posePane(w)).size(), 2u);
  qrRect segment;
  segmentPane(w)->GetWindowRect(segment);
  EXPECT_EQ(segment.Top(), 177) << "the bottom of the track area";
  struct Case {
    const char* name;
    TorvaAnimPane* pane;
    qrWindow* parent;
    std::string rect;
  };
  // Both easy panes have the same rectangle, and so have the advanced ones and the two sub-panes.
  // Panes that share a place take turns, so a change to one rectangle usually concerns its fellows
  // too.
  const Case cases[] = {
      {"easy convert", easyConvertPane(w), w, "0,177,950,55"},
      {"advanced convert", convertPane(w), segmentPane(w), "110,0,835,240"},
      {"easy pose", easyPosePane(w), w, "0,177,950,55"},
      {"pose", posePane(w), segmentPane(w), "110,0,835,240"},
      {"pose action", actionPane(w), posePane(w), "604,31,229,192"},
      {"pose visibility", visibilityPane(w), posePane(w), "604,31,229,192"},
      {"camera pose", cameraPosePane(w), segmentPane(w), "110,0,835,240"},
  };
  // Showing the window shows the segment pane but must leave the panes within it and the easy
  // panes hidden.
  w->ShowWindow();
  EXPECT_FALSE(segmentPane(w)->IsHidden());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.pane->GetParentWindow(), c.parent);
    EXPECT_EQ(rectText(c.pane), c.rect);
    EXPECT_TRUE(c.pane->IsHidden()) << "none shows before a segment is chosen";
  }
  // Showing the pose pane shows the action sub-pane with it, not the
  // visibility sub-pane.
  posePane(w)->ShowWindow();
  EXPECT_FALSE(actionPane(w)->IsHidden());
  EXPECT_TRUE(visibilityPane(w)->IsHidden());
}

TEST_F(PosePanesTest, EveryPaneHoldsItsControlsInCreationOrder) {
  RecordingWindow* w = window.get();
  // A dividing line is two fills, each one pixel wide and 46 high, side by side at 150 and 151.
  // The easy convert and easy pose panes both have this pair.
  const std::string fills[] = {"fill 150,2,1,46", "fill 151,2,1,46"};
  struct Case {
    const char* name;
    TorvaAnimPane* pane;
    std::vector<std::string> children;
  };
  // Places are relative to the pane in the row. Some controls share a place and take turns: the
  // hidden X, Y and Z fields lie over the distance slider 10217, and the hidden menu 10205 lies
  // over the slider 10203. The hidden and disabled marks therefore matter as much as the numbers.
  const Case cases[] = {
      {"easy convert",
       easyConvertPane(w),
       {"button 10070 'Convert Track' 35,20,84,17", fills[0], fills[1],
        std::string("caption 12pt window '") + kConvertText + "' 170,5,582,40"}},
      {"advanced convert",
       convertPane(w),
       {std::string("caption 12pt window '") + kConvertText + "' 20,5,582,40",
        "button 10070 'Convert Track' 20,47,84,17"}},
      {"easy pose",
       easyPosePane(w),
       {"button 10072 'Reset Pose' 35,20,84,17",
        "slider 10181 'Bunch/Spread' 158,20,143,28",
        "slider 10210 'Randomize' 320,20,143,28",
        "choice menu 10183 'Shuffle' 486,20,128,17",
        "rotation 10227 'Rotate|Around|Local|Centers' 650,2,83,105",
        "slider 10218 'Move' 758,20,141,28",
        "picture button 10220 '' 916,5,14,14",
        "picture button 10221 '' 902,19,14,14",
        "picture button 10222 '' 916,33,14,14",
        "picture button 10223 '' 930,19,14,14",
        "picture button 10224 '' 916,19,14,14",
        fills[0],
        fills[1],
        "fill 311,2,1,46",
        "fill 312,2,1,46",
        "fill 471,2,1,46",
        "fill 472,2,1,46",
        "fill 632,2,1,46",
        "fill 633,2,1,46",
        "fill 748,2,1,46",
        "fill 749,2,1,46",
        std::string("caption 12pt window '") + kCameraMessage + "' 150,15,582,26"}},
      {"pose",
       posePane(w),
       {"menu 10266 'Pose Presets' 397,9,147,17",
        "caption 12pt pose '     Pose Positioning' 3,5,582,26",
        "check box 10179 'Start At Center' 17,40,107,17",
        "fill 4,35,128,28",
        "slider 10180 'Bunch/Spread' 6,78,125,28",
        "fill 4,71,128,40",
        "slider 10209 'Randomize' 6,131,125,28",
        "fill 4,124,128,42",
        "choice menu 10182 'Shuffle' 15,187,105,17",
        "fill 4,178,128,34",
        "choice menu 10190 'Distribute' 154,51,105,17",
        "slider 10202 '' 145,88,124,28 disabled",
        "slider 10203 '' 145,130,124,28 disabled",
        "choice menu 10205 '' 150,130,114,17 hidden",
        "check box 10206 '' 197,156,20,17 hidden",
        "caption 9pt window 'Rotate Around' 150,173,114,17 hidden",
        "caption 9pt window 'Cylinder Center' 150,188,114,17 hidden",
        "slider 10204 '' 145,171,124,28 disabled",
        "fill 144,35,126,177",
        "scale 10212 'Global Scale' 288,41,86,77",
        "fill 287,124,87,1",
        "scale 10211 'Local Scale' 288,130,86,77",
        "fill 282,35,98,177",
        "caption 9pt window 'Move' 400,40,25,17",
        "check box 10213 'XYZ' 439,38,40,17",
        "caption 9pt window 'X' 415,53,8,10 hidden",
        "field 10214 '' 394,65,44,17 hidden",
        "spin button 10214 '' 438,65,14,17 hidden",
        "caption 9pt window 'Y' 478,53,8,10 hidden",
        "field 10215 '' 457,65,44,17 hidden",
        "spin button 10215 '' 501,65,14,17 hidden",
        "caption 9pt window 'Z' 541,53,8,10 hidden",
        "field 10216 '' 520,65,44,17 hidden",
        "spin button 10216 '' 564,65,14,17 hidden",
        "slider 10217 '' 391,55,141,28",
        "direction 10219 '' 533,39,45,45",
        "fill 390,35,192,53",
        "rotation 10225 'Rotate|Around|Common|Center' 398,103,83,105",
        "rotation 10226 'Rotate|Around|Local|Centers' 493,103,83,105",
        "fill 390,96,192,116",
        "fill 591,5,2,210",
        "fill 596,5,2,210",
        "menu 10267 'Pose Action Presets' 706,9,123,17",
        "caption 12pt pose '   Pose Actions' 604,5,229,26",
        "pane 604,31,229,192",
        "pane 604,31,229,192 hidden"}},
      {"pose action",
       actionPane(w),
       {"picture button 10228 '' 0,0,24,24", "picture button 10229 '' 24,0,24,24",
        "menu 10088 'Pose Grouping' 60,10,128,17", "choice menu 10230 'Action' 60,35,128,17",
        "slider 10244 'Timing' 50,64,144,28", "knob 10245 'Rotation' 61,104,124,40 disabled", "fill 60,99,126,50",
        "slider 10246 '' 50,154,144,28 disabled", "slider 10247 'Offset Y' 50,126,144,28 hidden",
        "slider 10248 'Offset X' 50,98,144,28 hidden", "check box 10249 'Use Common Center' 50,154,144,28 hidden"}},
      {"pose visibility",
       visibilityPane(w),
       {"picture button 10250 '' 0,0,24,24", "picture button 10251 '' 24,0,24,24", "choice menu 10252 '' 60,35,128,17",
        "slider 10257 'Timing' 50,64,143,28"}},
      {"camera pose",
       cameraPosePane(w),
       {"caption 12pt camera pose '     Pose Positioning' 3,5,582,26",
        std::string("caption 12pt window '") + kCameraMessage + "' 3,45,582,26", "fill 591,5,2,210", "fill 596,5,2,210",
        "caption 12pt camera pose '' 604,5,229,26"}},
  };
  // The pose row has to run before the visibility row. contents() leaves a pane shown, and the
  // pose pane's list expects its second sub-pane to be hidden still.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> got = contents(c.pane);
    // Asserted, because the loop below indexes the expected list by the positions of the one
    // found.
    ASSERT_EQ(got.size(), c.children.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], c.children[i]) << "child " << i;
  }
}

TEST_F(PosePanesTest, TheLabelsReadAlikeInBothDeliverablesAndWithoutATable) {
  // Gathers the lines of the seven panes with the pane's name in front, so that two windows can be
  // compared whole and a difference tells where it lies.
  auto everything = [this](RecordingWindow* w) {
    std::vector<std::string> out;
    for (const auto& [name, pane] : allPanes(w))
      for (const std::string& line : contents(pane)) out.push_back(std::string(name) + ": " + line);
    return out;
  };
  // The lines are copies, so they stay good after the window they describe is destroyed.
  const std::vector<std::string> effect = everything(window.get());
  window.reset();

  // The standalone application numbers its texts differently.
  StandaloneApp standalone;
  qrStringTable standaloneTexts;
  LoadTorvaStrings(&standaloneTexts, eDeliverable::kStandalone);
  // The application and the table are switched together, before the window opens. With one of them
  // left as it was, the numbers asked for and the numbers stored would belong to different
  // deliverables.
  SetApp(&standalone);
  SetAppStringTable(&standaloneTexts);
  std::unique_ptr<RecordingWindow> other = openWindow();
  // The fixture's application returns as soon as the window is built. The labels were chosen
  // during the building, so the comparison is not affected.
  SetApp(&app);
  EXPECT_EQ(everything(other.get()), effect);
  other.reset();

  // The window built with the other table is gone by now, so the table can be taken away before
  // the next one opens.
  SetAppStringTable(nullptr);
  other = openWindow();
  EXPECT_EQ(everything(other.get()), effect) << "the window's own texts without a table";
  other.reset();

  // A table with other texts shows them.
  qrStringTable renamed;
  // Number 339 labels the Bunch/Spread slider on both the easy and the advanced pane, so one
  // changed text must show in two places; 412 is the title of the grouping menu.
  renamed.AddStringToTable(339, const_cast<char*>("Gather"));
  renamed.AddStringToTable(412, const_cast<char*>("Groups"));
  SetAppStringTable(&renamed);
  other = openWindow();
  EXPECT_STREQ(control<qrSlider>(easyPosePane(other.get()), 10181)->GetWindowName(), "Gather");
  EXPECT_STREQ(control<qrSlider>(posePane(other.get()), 10180)->GetWindowName(), "Gather");
  EXPECT_STREQ(control<qrMenu>(actionPane(other.get()), 10088)->Title(), "Groups");
  other.reset();
  // The renamed table is a local one, so the fixture's table is installed again before that one
  // goes out of scope.
  SetAppStringTable(&effectTexts);
}

TEST_F(PosePanesTest, SlidersStartWithTheirRangesValuesKnobsAndFields) {
  RecordingWindow* w = window.get();
  struct Case {
    TorvaAnimPane* pane;
    long id;
    double low, high, value;
    bool twoKnobs;
    double value2;
    bool field;
  };
  // The easy pane's first two sliders have no typed field. The two Timing sliders are the ones
  // with two knobs, and they differ at the start: the action's knobs both stand at 100, the
  // visibility's at 0 and 100.
  const Case cases[] = {
      {easyPosePane(w), 10181, -200, 300, 0, false, 0, false}, {easyPosePane(w), 10210, 0, 100, 0, false, 0, false},
      {easyPosePane(w), 10218, 0, 2000, 0, false, 0, true},    {posePane(w), 10180, -200, 300, 0, false, 0, true},
      {posePane(w), 10209, 0, 100, 0, false, 0, true},         {posePane(w), 10202, 100, 1000, 100, false, 0, true},
      {posePane(w), 10203, 0, 100, 50, false, 0, true},        {posePane(w), 10204, 1, 10, 1, false, 0, true},
      {posePane(w), 10217, 0, 2000, 0, false, 0, true},        {actionPane(w), 10244, 0, 100, 100, true, 100, true},
      {actionPane(w), 10246, 0, 100, 0, false, 0, true},       {actionPane(w), 10247, -500, 500, 0, false, 0, true},
      {actionPane(w), 10248, -500, 500, 0, false, 0, true},    {visibilityPane(w), 10257, 0, 100, 0, true, 100, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    TorvaSliderControl* s = control<TorvaSliderControl>(c.pane, c.id);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetMin(), c.low);
    EXPECT_EQ(s->GetMax(), c.high);
    EXPECT_EQ(s->GetValue(), c.value);
    EXPECT_EQ(s->GetDoubleSlider(), c.twoKnobs);
    if (c.twoKnobs) {
      EXPECT_EQ(s->GetValue2(), c.value2);
    }
    EXPECT_FALSE(s->GetAllowCrossover());
    EXPECT_EQ(s->Field(true) != nullptr, c.field);
    // A second field is expected just where the slider has both a field and a second knob, so the
    // table needs no column for it.
    EXPECT_EQ(s->Field(false) != nullptr, c.field && c.twoKnobs);
  }
  // The first shape slider maps its bar logarithmically: its middle lies
  // well below the middle of its range, the second one's at it.
  for (long id : {10202L, 10203L}) {
    qrSlider* s = control<qrSlider>(posePane(w), id);
    // For 10202 the range 100 to 1000 has its half at 550, and the middle of the bar must give
    // less than 450; a purely logarithmic bar would give about 316. For 10203 the range 0 to 100
    // must give 50, within 2.
    const double middle = s->CalcValueFromPos((s->GetBarLeft() + s->GetBarRight()) / 2);
    const double half = (s->GetMin() + s->GetMax()) / 2;
    if (id == 10202) {
      EXPECT_LT(middle, half - 100) << id;
    } else {
      EXPECT_NEAR(middle, half, 2) << id;
    }
  }
}

TEST_F(PosePanesTest, OnlyTheTimingSlidersHoldTypedValuesToZeroToAHundred) {
  RecordingWindow* w = window.get();
  struct Case {
    TorvaAnimPane* pane;
    long id;
    const char *first, *second;
    double value, value2;
  };
  // The Timing sliders bring -20 and 150 back to 0 and 100. The others keep what was typed even
  // outside the bar's range: 10246 runs from 0 to 100 here yet takes 150, and 10209 takes -20.
  const Case cases[] = {
      {actionPane(w), 10244, "-20", "150", 0, 100},
      {visibilityPane(w), 10257, "-20", "150", 0, 100},
      {actionPane(w), 10246, "150", nullptr, 150, 0},
      {posePane(w), 10209, "-20", nullptr, -20, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    qrSlider* s = control<qrSlider>(c.pane, c.id);
    // The amount slider 10246 is disabled when built, so it is enabled before a value is typed.
    s->EnableControl();
    // Both texts are in place before the single commit below, so that one commit has to read and
    // limit the two values.
    s->Field(true)->SetText(c.first);
    if (c.second) s->Field(false)->SetText(c.second);
    qrEvent commit(s, nullptr, Point{0, 0}, 0, eEventCommand);
    // The event is made by hand to look like a field's commit, with the slider's own identifier as
    // the sender.
    commit.m_SenderID = c.id;
    commit.m_Message = qrControl::eMsgCommit;
    s->OnCommand(commit);
    EXPECT_EQ(s->GetValue(), c.value);
    if (c.second) {
      EXPECT_EQ(s->GetValue2(), c.value2);
    }
  }
}

TEST_F(PosePanesTest, TheOtherControlsStartAsMade) {
  RecordingWindow* w = window.get();
  // Scales at 100 and rotations at 0, with fields except on the easy pane.
  struct Three {
    TorvaAnimPane* pane;
    long id;
    double value;
    bool fields;
  };
  for (const Three& c :
       {Three{posePane(w), 10212, 100, true}, Three{posePane(w), 10211, 100, true}, Three{posePane(w), 10225, 0, true},
        Three{posePane(w), 10226, 0, true}, Three{easyPosePane(w), 10227, 0, false}}) {
    SCOPED_TRACE(c.id);
    // Scales and rotations share this base class, so one loop can check them both.
    auto* family = control<qrScaleFamily>(c.pane, c.id);
    ASSERT_NE(family, nullptr);
    // The three axes start alike, so one number in the table stands for the whole vector.
    EXPECT_EQ(family->GetValue(), Vector3(c.value, c.value, c.value));
    EXPECT_EQ(family->Field(0) != nullptr, c.fields);
  }
  auto* knob = control<TorvaDirectionKnobControl>(actionPane(w), 10245);
  EXPECT_EQ(knob->GetStartValue(), 0);
  // The end value is 360 although the knob has a single hand; the second hand is off, as the next
  // check shows.
  EXPECT_EQ(knob->GetEndValue(), 360);
  EXPECT_FALSE(knob->GetDoubleKnob());
  EXPECT_NE(knob->Field(0), nullptr);
  auto* sphere = control<TorvaDirectionControl>(posePane(w), 10219);
  // Started at -1, so the zeros below must have been written by GetValue.
  double a = -1, b = -1;
  sphere->GetValue(&a, &b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  EXPECT_TRUE(sphere->Is3D());

  struct Box {
    TorvaAnimPane* pane;
    long id;
    bool on;
  };
  // 10206 is the one box that starts checked, although it is hidden when the pane is built.
  for (const Box& c : {Box{posePane(w), 10179, false}, Box{posePane(w), 10206, true}, Box{posePane(w), 10213, false},
                       Box{actionPane(w), 10249, false}}) {
    SCOPED_TRACE(c.id);
    qrCheckbox* box = control<qrCheckbox>(c.pane, c.id);
    EXPECT_EQ(box->IsCheckOn(), c.on);
  }

  // Picture buttons: state and faces; the easy pane's show their off face
  // under the pointer and their on face while pressed, the tabs neither.
  struct Picture {
    TorvaAnimPane* pane;
    long id;
    bool on;
    long size;
    bool hoverFaces;
  };
  // Both sub-panes carry a pair of tab buttons, and the one for the sub-pane itself is on: 10228
  // on the action pane, 10251 on the visibility pane. On the easy pane the middle button 10224 is
  // on and the four around it are off.
  const Picture pictures[] = {
      {easyPosePane(w), 10220, false, 14, true},   {easyPosePane(w), 10221, false, 14, true},
      {easyPosePane(w), 10222, false, 14, true},   {easyPosePane(w), 10223, false, 14, true},
      {easyPosePane(w), 10224, true, 14, true},    {actionPane(w), 10228, true, 24, false},
      {actionPane(w), 10229, false, 24, false},    {visibilityPane(w), 10250, false, 24, false},
      {visibilityPane(w), 10251, true, 24, false},
  };
  for (const Picture& c : pictures) {
    SCOPED_TRACE(c.id);
    qrPictureButton* button = control<qrPictureButton>(c.pane, c.id);
    EXPECT_EQ(button->IsButtonOn(), c.on);
    // The two faces are asserted because their sizes are read from them below; the hover and
    // pressed faces may rightly be null.
    ASSERT_NE(button->GetOffPicture(), nullptr);
    ASSERT_NE(button->GetOnPicture(), nullptr);
    EXPECT_EQ(button->GetOffPicture()->GetWidth(), c.size);
    EXPECT_EQ(button->GetOnPicture()->GetHeight(), c.size);
    EXPECT_EQ(button->GetOverPicture() != nullptr, c.hoverFaces);
    EXPECT_EQ(button->GetDownPicture() != nullptr, c.hoverFaces);
  }
  for (long id : {10214L, 10215L, 10216L}) {
    SCOPED_TRACE(id);
    qrScrollButton* spin = control<qrScrollButton>(posePane(w), id);
    // A spin button has one resting face and one for each pressed half. They must have the same
    // size, 14 by 17, which is the button's own rectangle.
    for (qrPicture* p : {spin->GetOffPicture(), spin->GetTopOnPicture(), spin->GetBottomOnPicture()}) {
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->GetWidth(), 14);
      EXPECT_EQ(p->GetHeight(), 17);
    }
  }
}

TEST_F(PosePanesTest, TheMenusListTheirItemsAndSubMenus) {
  RecordingWindow* w = window.get();
  // Used for the easy and the advanced menu alike, so the two can't drift apart in items or
  // identifiers.
  const std::string shuffle = "None=10184|Mix 2=10185|Mix 3=10186|Mix 4=10187|Mix 5=10188|Mix It Up=10189";
  // The rename and delete sub-menus are empty here, and the divider ends the list with no preset
  // after it.
  const std::string presets = "Save Preset...=10270|Rename Preset...[]|Delete Preset[]|---";
  struct Case {
    TorvaAnimPane* pane;
    long id;
    std::string items;
  };
  // The order of the rows matters: the last loop of this test picks the command menus by index.
  const Case cases[] = {
      {easyPosePane(w), 10183, shuffle},
      {posePane(w), 10182, shuffle},
      {posePane(w), 10190,
       "None=10191|Horizontal Line=10192|Vertical Line=10193|Circle X=10194|Circle Y=10195|Circle Z=10196|"
       "Square=10197|Cylinder Wrap=10201"},
      {posePane(w), 10205, "Horizontal Bend=10208|Vertical Bend=10207"},
      {posePane(w), 10266, presets},
      {posePane(w), 10267, presets},
      {actionPane(w), 10088,
       "Make Group...=10096|Group Text By[Text Block=10090|Paragraph=10091|Line=10092|Word=10093|Character=10094]|"
       "Make Independent=10097|---|Animation On=10099|Animation Off=10098|---|Add To Group[]|Rename Group...[]|---|"
       "Select \\ Structure[]|Select All=10102"},
      {actionPane(w), 10230,
       "Hold Still=10231|Title Roll Up=10232|Title Roll Down=10233|Title Crawl Right=10234|Title Crawl Left=10235|"
       "Pitch X=10236|Spin Y=10237|Roll Z=10238|Free Tumble=10239|Offset=10240|Free Offset=10241|"
       "Free Offset w/ Tumble=10242|Free Arches=10243"},
      {visibilityPane(w), 10252, "Visible=10253|Invisible=10254|Fade On=10255|Fade Off=10256"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    qrMenu* menu = control<qrMenu>(c.pane, c.id);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(dump(menu), c.items);
  }
  // The shape menu leaves out the codes the animation model has no shape for.
  qrMenu* distribute = control<qrMenu>(posePane(w), 10190);
  EXPECT_EQ(distribute->ItemCount(), 8);
  // GetItemIndexByID gives -1 for an identifier that is not in the menu. The gap explains why
  // Square is 10197 and the next item 10201.
  for (long id : {10198L, 10199L, 10200L}) EXPECT_EQ(distribute->GetItemIndexByID(id), -1) << id;
  EXPECT_EQ(control<qrMenu>(visibilityPane(w), 10252)->GetItemSelected(nullptr), 10253);
  // Command menus never mark the sub-menu chosen last.
  for (const Case& c : {cases[4], cases[5], cases[6]})
    EXPECT_FALSE(control<qrMenu>(c.pane, c.id)->GetMarkLastSelectedSubMenu()) << c.id;
}

TEST_F(PosePanesTest, MenuLabelsShowTheTitleOrTheChosenItem) {
  RecordingWindow* w = window.get();
  struct Case {
    TorvaAnimPane* pane;
    long id;
    long choose;
    const char* before;
    const char* after;
  };
  // Columns are the item to choose, then the label expected before and after the choice.
  const Case cases[] = {
      // Command menus always show their title.
      {posePane(w), 10266, 10270, "Pose Presets", "Pose Presets"},
      {actionPane(w), 10088, 10102, "Pose Grouping", "Pose Grouping"},
      // Choice menus with a title show it until an item is chosen.
      {easyPosePane(w), 10183, 10186, "Shuffle", "Mix 3"},
      {posePane(w), 10190, 10197, "Distribute", "Square"},
      {actionPane(w), 10230, 10239, "Action", "Free Tumble"},
      // Choice menus without one show the current item.
      {visibilityPane(w), 10252, 10255, "Visible", "Fade On"},
      {posePane(w), 10205, 10207, "Horizontal Bend", "Vertical Bend"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    qrMenu* menu = control<qrMenu>(c.pane, c.id);
    // LabelText needs a device to work with, and an offscreen one serves without the window being
    // shown.
    qrOffscreenDevice device(menu);
    char label[qrMenu::kLabelSize];
    menu->LabelText(label, 1000, device);
    EXPECT_STREQ(label, c.before);
    // The item is selected in the menu without a report to the window, so the label changes
    // through the menu's own state alone.
    menu->SelectItemByID(c.choose);
    menu->LabelText(label, 1000, device);
    EXPECT_STREQ(label, c.after);
  }
}

TEST_F(PosePanesTest, TabWalksThePosePaneInItsOrderSkippingWhatCannotTakeTheFocus) {
  RecordingWindow* w = window.get();
  w->ShowWindow();
  posePane(w)->ShowWindow();
  // The pose pane's chain also holds the controls of its two sub-panes, which is why 19 are
  // counted here and none on the other panes, sub-panes included.
  EXPECT_EQ(posePane(w)->TabControlCount(), 19);
  for (const auto& [name, pane] : allPanes(w)) {
    if (pane != posePane(w)) {
      EXPECT_EQ(pane->TabControlCount(), 0) << name;
    }
  }

  // The control that holds the focus: the pane's child the focused field
  // belongs to.
  auto focused = [w]() -> qrWindow* {
    // The focus may lie in an edit field inside a slider or scale, so the search climbs until the
    // parent is a pane. It gives null when nothing has the focus or no pane is met on the way up.
    qrWindow* f = w->GetFocusWindow();
    while (f && !dynamic_cast<TorvaAnimPane*>(f->GetParentWindow())) f = f->GetParentWindow();
    return f;
  };
  // Tab from the Bunch/Spread slider round to it again; each control once,
  // however many fields it has.
  auto walk = [&]() {
    qrControl* start = control<qrControl>(posePane(w), 10180);
    start->ActivateNext();
    // The start is entered by hand; the loop adds only what a tab moves to.
    std::vector<long> order{10180};
    // The limit ends a walk that never comes back to 10180, so a broken chain fails the comparison
    // instead of hanging the test.
    for (int step = 0; step < 100; ++step) {
      auto* at = dynamic_cast<qrControl*>(focused());
      if (!at) break;
      qrEvent tab(at, nullptr, Point{0, 0}, 0, eEventCommand);
      tab.m_SenderID = at->GetCommandID();
      tab.m_Message = qrControl::eMsgTab;
      // The tab is sent to the control's own parent, as if the control had reported it. From 10226
      // to 10244 and back the focus therefore crosses between the pose pane and its sub-pane.
      at->GetParentWindow()->OnCommand(tab);
      // If the tab loses the focus, -1 is added to the list and the next round stops, so the
      // failed comparison shows where the chain broke.
      const long now = focused() ? dynamic_cast<qrControl*>(focused())->GetCommandID() : -1;
      if (now == 10180) break;
      // A scale or rotation has several fields and takes several tabs; its identifier is noted
      // once while the focus stays within it.
      if (now != order.back()) order.push_back(now);
    }
    return order;
  };
  // Eight of the nineteen take the focus at the start. The others are hidden or disabled, and
  // 10257 sits on a sub-pane that is not shown.
  EXPECT_EQ(walk(), (std::vector<long>{10180, 10209, 10212, 10211, 10217, 10225, 10226, 10244}));

  // Shown and enabled, every control of the chain takes its turn.
  for (long id : {10202L, 10203L, 10204L}) control<qrControl>(posePane(w), id)->EnableControl();
  for (long id : {10214L, 10215L, 10216L}) control<qrEditField>(posePane(w), id)->ShowWindow();
  // The two kinds of obstacle are lifted separately: the disabled controls are enabled, the hidden
  // ones shown. For 10257 it is the sub-pane that has to be shown.
  for (long id : {10245L, 10246L}) control<qrControl>(actionPane(w), id)->EnableControl();
  for (long id : {10247L, 10248L}) control<qrControl>(actionPane(w), id)->ShowWindow();
  visibilityPane(w)->ShowWindow();
  // The order is not that of the identifiers: 10248 comes before 10247 and 10246, as these stand
  // from top to bottom at 98, 126 and 154.
  EXPECT_EQ(walk(), (std::vector<long>{10180, 10209, 10202, 10203, 10204, 10212, 10211, 10214, 10215, 10216, 10217,
                                       10225, 10226, 10244, 10245, 10248, 10247, 10246, 10257}));
}

TEST_F(PosePanesTest, ControlReportsReachTheWindowThroughThePanes) {
  RecordingWindow* w = window.get();
  struct Case {
    TorvaAnimPane* pane;
    long id;
    long message;
  };
  // The action Timing slider reports before the Distribute menu, whose
  // choice sets the action controls up for "Hold Still" and so disables it.
  const Case cases[] = {
      {easyConvertPane(w), 10070, 0},   {convertPane(w), 10070, 0},        {easyPosePane(w), 10072, 0},
      {easyPosePane(w), 10181, -12345}, {easyPosePane(w), 10183, 10189},   {easyPosePane(w), 10224, 1},
      {posePane(w), 10266, 10270},      {actionPane(w), 10244, 0},         {posePane(w), 10190, 10201},
      {posePane(w), 10213, 0},          {posePane(w), 10219, 0},           {actionPane(w), 10088, 10096},
      {actionPane(w), 10229, 0},        {visibilityPane(w), 10252, 10254}, {visibilityPane(w), 10250, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Emptied for each row, so that the first entry is the command under test and not a leftover
    // of the row before.
    w->commands.clear();
    report(control<qrControl>(c.pane, c.id), c.message);
    // The easy pane's duplicates then pass the command on as their
    // advanced twin's; what the handlers then do may send more (a grouping
    // choice moves the time marker, whose ruler reports).
    const long twin = c.id == 10181 ? 10180 : c.id == 10183 ? 10182 : c.id == 10224 ? 10219 : 0;
    // At least this many, not exactly, since the handlers may send further commands after the ones
    // checked. The assertion also guards the two indexes below.
    ASSERT_GE(w->commands.size(), twin ? 2u : 1u);
    EXPECT_EQ(w->commands[0], std::make_pair(c.id, c.message));
    if (twin) {
      EXPECT_EQ(w->commands[1], std::make_pair(twin, c.message));
    }
  }

  // A click on a shown button goes the same way: the easy pane in the
  // segment pane's place, the track area at its place above them.
  qrRect trackArea(0, 68, 951, 177);
  w->GetTrackArea()->SetWindowRect(trackArea);
  w->ShowWindow();
  // The segment pane and the easy panes both begin at 177, so the segment pane is hidden to leave
  // the easy pane's button open to the click.
  segmentPane(w)->HideWindow();
  easyConvertPane(w)->ShowWindow();
  w->commands.clear();
  halvoren_test::clickControl(screen, control<qrControl>(easyConvertPane(w), 10070));
  // The click only queues its events on the screen; running until idle hands them to the
  // dispatcher, which finds the button.
  screen.runUntilIdle([](EventRecord& e) { qrEvent::HandleEvent(&e, true, false, nullptr, nullptr); });
  // Here the list must match exactly: one click gives one command with message 0, and nothing
  // before or after it.
  EXPECT_EQ(w->commands, (std::vector<std::pair<long, long>>{{10070, 0}}));
}

TEST_F(PosePanesTest, EachSpinButtonStepsItsOwnFieldAndReportsTheField) {
  RecordingWindow* w = window.get();
  struct Case {
    long id;
    int y;
    bool shift;
    const char* after;
  };
  // A press near the top steps up and one near the bottom steps down, by 1 or with shift by 10.
  // From 5 that gives 6, 4, 15 and -5, so the last row also shows that a field may go below zero.
  const Case cases[] = {
      {10214, 2, false, "6"},
      {10215, 14, false, "4"},
      {10216, 2, true, "15"},
      {10214, 14, true, "-5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The three fields start with the same text in each row, so a button that stepped a
    // neighbour's field as well would be noticed.
    for (long id : {10214L, 10215L, 10216L}) control<qrEditField>(posePane(w), id)->SetText("5");
    w->commands.clear();
    qrScrollButton* spin = control<qrScrollButton>(posePane(w), c.id);
    // The vertical place is the first member of Point and the horizontal one the second. With a
    // height of 17, a y of 2 falls in the upper half and 14 in the lower.
    qrEvent press(spin, nullptr, Point{static_cast<int16_t>(c.y), 7}, 0, eEventMouseDown);
    press.m_ShiftDown = c.shift;
    spin->OnMouseDown(press);
    for (long id : {10214L, 10215L, 10216L})
      EXPECT_EQ(control<qrEditField>(posePane(w), id)->Text(), id == c.id ? c.after : "5") << id;
    // One press gives a single report, sent as a change and under the identifier that the button
    // shares with its field.
    EXPECT_EQ(w->commands, (std::vector<std::pair<long, long>>{{c.id, qrControl::eMsgChanged}}));
  }
}

}  // namespace
