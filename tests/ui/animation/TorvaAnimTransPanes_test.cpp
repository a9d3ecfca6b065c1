// The animation window's easy transition pane and transition panes as the
// window makes them: where each pane sits and which shows, every control of
// them with its kind, identifier and place in creation order, labels by
// their interface text numbers, ranges and defaults, menus, the tab order,
// and commands that travel from a pane control up to the window.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/resources/DeliverableResources.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "tests/app/tracks/TrackTestSupport.h"
#include "tests/support/ClickControl.h"
#include "tests/support/TestPaths.h"
#include "ui/animation/TorvaAnimPane.h"
#include "ui/animation/TorvaAnimWindow.h"
#include "ui/animation/TorvaMultiTrackControl.h"
#include "ui/toolkit/qrAppString.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrOffscreenDevice.h"
#include "ui/toolkit/qrStringTable.h"

#include "tests/ui/animation/NotingAnimWindow.h"

namespace {

using HearingWindow = NotingAnimWindow;

// The first window under root (root itself excluded), depth first, that
// reports the identifier.
qrWindow* findControl(qrWindow* root, long id) {
  // A child is tested before its own children, and the search goes down through sub-panes.
  // Searching from the transition pane therefore also finds the controls of its action and
  // visibility sub-panes, which the tab order tests rely on.
  for (int i = 0; i < root->ChildCount(); ++i) {
    qrWindow* child = root->ChildAt(i);
    if (child->GetCommandID() == id) return child;
    if (qrWindow* inner = findControl(child, id)) return inner;
  }
  return nullptr;
}

std::string kindOf(qrWindow* w) {
  // The order of these tests matters, because a dynamic_cast also succeeds for a base class. A
  // choice is a qrMenu too, so it has to be recognised before the plain menu or both would be
  // reported as "menu".
  if (dynamic_cast<TorvaAnimPane*>(w)) return "pane";
  if (dynamic_cast<TorvaSliderControl*>(w)) return "slider";
  if (dynamic_cast<TorvaDirectionKnobControl*>(w)) return "knob";
  if (dynamic_cast<TorvaCheckboxControl*>(w)) return "check";
  if (dynamic_cast<TorvaMenuControl*>(w)) return "choice";
  if (dynamic_cast<qrMenu*>(w)) return "menu";
  if (dynamic_cast<qrPictureButton*>(w)) return "picture";
  if (dynamic_cast<qrButton*>(w)) return "button";
  if (dynamic_cast<qrCaption*>(w)) return "caption";
  if (dynamic_cast<qrFill*>(w)) return "fill";
  return "other";
}

std::string rectOf(qrWindow* w) {
  qrRect r;
  // The position is relative to the parent: the action sub-pane lies at 604,31 within the
  // transition pane, while its own first tab is at 0,0.
  w->GetWindowRect(r);
  char text[64];
  std::snprintf(text, sizeof text, "%ld,%ld,%ld,%ld", r.Left(), r.Top(), r.Width(), r.Height());
  return text;
}

// The text a control shows as its label.
std::string labelOf(qrWindow* w) {
  // Check boxes and menus keep their label as a title, and other controls as the window name. A
  // missing name counts as an empty label, so it can be compared without a null check.
  if (auto* box = dynamic_cast<qrCheckbox*>(w)) return box->Title();
  if (auto* menu = dynamic_cast<qrMenu*>(w)) return menu->Title();
  return w->GetWindowName() ? w->GetWindowName() : "";
}

// One line a direct child of the pane: kind, identifier (controls) and
// rectangle, in creation order.
std::string childrenOf(qrWindow* pane) {
  std::string out;
  // Goes one level deep only. A sub-pane appears as a single "pane" line, and its own controls are
  // listed by calling this on the sub-pane.
  for (int i = 0; i < pane->ChildCount(); ++i) {
    qrWindow* c = pane->ChildAt(i);
    const std::string kind = kindOf(c);
    // Panes, captions and fills are listed without a number, so their lines rest on the kind, the
    // rectangle and the order alone.
    const bool hasID = kind != "pane" && kind != "caption" && kind != "fill";
    out += kind + (hasID ? " " + std::to_string(c->GetCommandID()) : "") + " " + rectOf(c) + "\n";
  }
  return out;
}

// A menu's items as "text=id", a sub-menu as "text>[...]".
std::string itemsOf(qrMenu* menu) {
  std::string out;
  char text[qrMenu::kItemTextSize];
  for (long i = 0; i < menu->ItemCount(); ++i) {
    // Cleared for each item, so an item that writes no text cannot show the text of the one before
    // it.
    text[0] = 0;
    menu->GetItemTextByIndex(i, text);
    if (i) out += "|";
    // A sub-menu is written by calling this function again. One without items gives "text>[]", as
    // the preset lists do when there are no presets.
    if (qrMenu* sub = menu->SubMenuAt(i))
      out += std::string(text) + ">[" + itemsOf(sub) + "]";
    else
      out += std::string(text) + "=" + std::to_string(menu->GetMenuInfoByIndex(i)->id);
  }
  return out;
}

// The text the pop-up's face shows.
std::string faceOf(qrMenu* menu) {
  // The face text is worked out against a drawing device, so an offscreen one made for the menu
  // stands in for the screen.
  qrOffscreenDevice device(menu);
  char text[qrMenu::kLabelSize];
  menu->LabelText(text, 1000, device);
  return text;
}

class TransPanesTest : public tracktest::TrackTest {
 protected:
  void SetUp() override {
    // The dispatcher's state is shared by the whole process, so it is reset before and after each
    // test to keep focus or pending events from passing between tests.
    qrEvent::ResetDispatcherState();
    TrackTest::SetUp();
    app.SetQuiet(true);
    // The tabs' pictures.
    SetDeliverableResourceFolder(std::string(HALVOREN_FIXTURES) + "/../../resources");
  }
  void TearDown() override {
    // The window was given the track manager of the application, so it has to go before the base
    // class takes that down.
    window.reset();
    SetDeliverableResourceFolder("");
    TrackTest::TearDown();
    qrEvent::ResetDispatcherState();
  }
  // Not part of SetUp, because the label test must install its own string table before the window
  // is built.
  void open() {
    // Left, top, right and bottom: 970 - 20 gives the width of 950 that the easy pane is expected
    // to fill.
    qrRect frame(20, 40, 970, 460);
    window = std::make_unique<HearingWindow>(frame, "Animation", app.trackManager);
    window->ShowWindow();
  }
  // The panes, each found through a control only it holds.
  qrWindow* holderOf(long id) {
    // The identifier must belong to one pane only, because the first match decides. A missing
    // control is reported but does not stop the test, so callers must be ready for null.
    qrWindow* control = findControl(window.get(), id);
    EXPECT_NE(control, nullptr) << id;
    return control ? control->GetParentWindow() : nullptr;
  }
  qrWindow* easyPane() { return holderOf(10138); }
  qrWindow* transPane() { return holderOf(10268); }
  qrWindow* actionPane() { return holderOf(10142); }
  qrWindow* visibilityPane() { return holderOf(10171); }
  qrWindow* cameraPane() { return holderOf(10139); }
  template <class T>
  T* control(qrWindow* pane, long id) {
    // Returns null both when no control has the identifier and when the one found is of another
    // type. The check names the identifier in either case, and callers assert before using the
    // pointer.
    auto* found = dynamic_cast<T*>(findControl(pane, id));
    EXPECT_NE(found, nullptr) << id;
    return found;
  }

  // Declared before the window, so it is destroyed after it if the window is still open at that
  // point.
  platform::HeadlessScreen screen{1024, 768};
  std::unique_ptr<HearingWindow> window;
};

TEST_F(TransPanesTest, ThePanesHangInTheirPlacesHiddenExceptTheActionSubPane) {
  open();
  qrWindow* easy = easyPane();
  qrWindow* trans = transPane();
  qrWindow* cameraTrans = cameraPane();
  qrWindow* action = actionPane();
  qrWindow* visibility = visibilityPane();
  ASSERT_TRUE(easy && trans && cameraTrans && action && visibility);
  // The segment pane is reached as the transition pane's parent, since the fixture has no control
  // that marks it directly.
  qrWindow* segment = trans->GetParentWindow();
  ASSERT_NE(segment, nullptr);
  EXPECT_EQ(segment->GetParentWindow(), window.get());
  EXPECT_EQ(easy->GetParentWindow(), window.get());
  EXPECT_EQ(cameraTrans->GetParentWindow(), segment);
  EXPECT_EQ(action->GetParentWindow(), trans);
  EXPECT_EQ(visibility->GetParentWindow(), trans);
  for (qrWindow* pane : {easy, trans, cameraTrans, action, visibility}) EXPECT_EQ(kindOf(pane), "pane");

  // The easy pane lies where the segment pane does, below the track area.
  qrRect segmentRect;
  segment->GetWindowRect(segmentRect);
  // The top is taken from the segment pane and not written as a number, so the check follows the
  // layout if the area above changes height.
  EXPECT_EQ(rectOf(easy), "0," + std::to_string(segmentRect.Top()) + ",950,55");
  EXPECT_EQ(rectOf(trans), "110,0,835,240");
  EXPECT_EQ(rectOf(cameraTrans), "110,0,835,240");
  EXPECT_EQ(rectOf(action), "604,31,229,192");
  EXPECT_EQ(rectOf(visibility), "604,31,229,192");

  EXPECT_FALSE(segment->IsHidden());
  EXPECT_TRUE(easy->IsHidden());
  EXPECT_TRUE(trans->IsHidden());
  EXPECT_TRUE(cameraTrans->IsHidden());
  // IsHidden also counts a hidden parent. Showing the transition pane alone makes the action
  // sub-pane visible, which proves that its own state was already set to show, while the
  // visibility sub-pane needs a ShowWindow of its own.
  EXPECT_TRUE(action->IsHidden()) << "hidden with its pane";
  // The action sub-pane comes with its pane; the visibility sub-pane waits.
  trans->ShowWindow();
  EXPECT_FALSE(action->IsHidden());
  EXPECT_TRUE(visibility->IsHidden());
}

TEST_F(TransPanesTest, EachPaneHoldsItsControlsInCreationOrder) {
  open();
  // Several controls share one place, such as 10123 and 10117 in the easy pane or 10116 and 10124
  // in the transition pane. Rectangles alone could not tell them apart, so kind, identifier and
  // order are compared too. A control added to or moved within a pane must be entered here at the
  // same position.
  const struct {
    qrWindow* pane;
    const char* name;
    const char* children;
  } cases[] = {
      {easyPane(), "easy transition",
       "button 10073 35,20,84,17\nslider 10138 158,20,143,28\nslider 10133 320,20,143,28\n"
       "choice 10105 486,20,128,17\nslider 10123 650,20,139,28\nknob 10126 810,10,128,40\n"
       "slider 10117 650,20,139,28\nslider 10120 805,20,139,28\n"
       "fill 150,2,1,46\nfill 151,2,1,46\nfill 311,2,1,46\nfill 312,2,1,46\nfill 632,2,1,46\nfill 633,2,1,46\n"},
      {transPane(), "transition",
       "menu 10268 129,9,130,17\ncaption 3,5,269,26\ncheck 10103 142,43,127,17\nmenu 10088 4,43,130,17\n"
       "choice 10104 4,65,130,17\nslider 10132 -6,97,143,28\nslider 10137 -6,137,143,28\n"
       "slider 10140 -6,177,143,28\nslider 10134 132,97,143,28\nslider 10135 132,137,143,28\n"
       "slider 10136 132,177,143,28\ncheck 10115 450,10,100,17\nfill 278,5,2,210\ncaption 286,5,299,26\n"
       "slider 10116 287,114,143,28\nslider 10119 443,114,143,28\nslider 10122 288,49,139,28\n"
       "choice 10258 294,85,128,17\nfill 287,41,142,69\nslider 10124 287,114,143,28\n"
       "slider 10127 287,146,143,28\nslider 10129 287,178,143,28\nknob 10125 450,43,128,40\n"
       "choice 10259 450,85,128,17\nfill 443,41,142,69\nslider 10131 443,114,143,28\n"
       "slider 10128 443,146,143,28\nslider 10130 443,178,143,28\nfill 591,5,2,210\nfill 596,5,2,210\n"
       "menu 10269 706,9,123,17\ncaption 604,5,229,26\npane 604,31,229,192\npane 604,31,229,192\n"},
      {actionPane(), "path action",
       "picture 10142 0,0,24,24\npicture 10143 24,0,24,24\nchoice 10144 60,10,128,17\nchoice 10160 92,35,64,17\n"
       "slider 10154 50,64,144,28\nknob 10155 61,104,124,40\nfill 60,99,126,50\nslider 10156 50,154,144,28\n"
       "slider 10157 50,126,144,28\nslider 10158 50,98,144,28\ncheck 10159 50,154,144,28\n"},
      {visibilityPane(), "transition visibility",
       "picture 10171 0,0,24,24\npicture 10172 24,0,24,24\nchoice 10173 60,35,128,17\nslider 10178 50,64,143,28\n"},
      {cameraPane(), "camera transition",
       "caption 3,5,269,26\nslider 10139 4,41,130,28\nslider 10141 139,41,130,28\nfill 278,5,2,210\n"
       "caption 286,5,299,26\nslider 10118 287,41,143,28\nslider 10121 443,41,143,28\nfill 591,5,2,210\n"
       "fill 596,5,2,210\ncaption 604,5,229,26\n"},
  };
  for (const auto& c : cases) {
    // Checked before childrenOf, which would read through a null pane.
    ASSERT_NE(c.pane, nullptr) << c.name;
    EXPECT_EQ(childrenOf(c.pane), c.children) << c.name;
  }
  // The transition pane's two sub-panes are the action pane, then the
  // visibility pane.
  qrWindow* trans = transPane();
  // The last two lines of the transition pane's list are the same text, because both sub-panes
  // have the same rectangle and no identifier. Their order has to be checked by the windows
  // themselves.
  EXPECT_EQ(trans->ChildAt(trans->ChildCount() - 2), actionPane());
  EXPECT_EQ(trans->ChildAt(trans->ChildCount() - 1), visibilityPane());
}

// A string table whose text number n reads "#n", so that each label shows
// the number it was fetched by.
class NumberedTexts : public qrStringTable {
 public:
  NumberedTexts() {
    // Fills numbers 0 to 599, enough for the highest one expected below, 498. A label that needs a
    // larger number would require a longer table.
    for (long n = 0; n < 600; ++n) {
      std::string text = "#" + std::to_string(n);
      AddStringToTable(n, text.data());
    }
  }
};

TEST_F(TransPanesTest, LabelsComeFromTheInterfaceTextsByNumber) {
  NumberedTexts texts;
  qrStringTable* before = GetAppStringTable();
  // In place only while the window is built. The checks run after the former table is back and
  // still see the numbers, so the labels are fetched during creation and not when they are read.
  SetAppStringTable(&texts);
  open();
  SetAppStringTable(before);
  // Controls that are twins in different panes share a text, such as 10105 and 10104 with #434.
  // Offset X, Offset Y and Use Common Center read the same under the numbered table because they
  // do not come from it, and the visibility menu has no label at all.
  const struct {
    qrWindow* pane;
    long id;
    const char* label;
  } cases[] = {
      {easyPane(), 10073, "#307"},       {easyPane(), 10138, "#450"},
      {easyPane(), 10133, "#446"},       {easyPane(), 10105, "#434"},
      {easyPane(), 10123, "#455"},       {easyPane(), 10126, "#457"},
      {easyPane(), 10117, "#453"},       {easyPane(), 10120, "#454"},
      {transPane(), 10268, "#432"},      {transPane(), 10103, "#433"},
      {transPane(), 10088, "#413"},      {transPane(), 10104, "#434"},
      {transPane(), 10132, "#446"},      {transPane(), 10137, "#450"},
      {transPane(), 10140, "#451"},      {transPane(), 10134, "#447"},
      {transPane(), 10135, "#448"},      {transPane(), 10136, "#449"},
      {transPane(), 10115, "#452"},      {transPane(), 10116, "#453"},
      {transPane(), 10119, "#454"},      {transPane(), 10122, "#455"},
      {transPane(), 10258, "#487"},      {transPane(), 10124, "#456"},
      {transPane(), 10127, "#458"},      {transPane(), 10129, "#460"},
      {transPane(), 10125, "#457"},      {transPane(), 10259, "#488"},
      {transPane(), 10131, "#462"},      {transPane(), 10128, "#459"},
      {transPane(), 10130, "#461"},      {transPane(), 10269, "#463"},
      {actionPane(), 10144, "#465"},     {actionPane(), 10160, "#480"},
      {actionPane(), 10154, "#304"},     {actionPane(), 10155, "#403"},
      {actionPane(), 10156, "#476"},     {actionPane(), 10157, "Offset Y"},
      {actionPane(), 10158, "Offset X"}, {actionPane(), 10159, "Use Common Center"},
      {visibilityPane(), 10173, ""},     {visibilityPane(), 10178, "#304"},
      {cameraPane(), 10139, "#450"},     {cameraPane(), 10141, "#451"},
      {cameraPane(), 10118, "#453"},     {cameraPane(), 10121, "#454"},
  };
  for (const auto& c : cases) {
    qrWindow* w = findControl(c.pane, c.id);
    ASSERT_NE(w, nullptr) << c.id;
    EXPECT_EQ(labelOf(w), c.label) << c.id;
  }
  // The headings, in creation order, and a menu's items and sub-menus.
  std::vector<std::string> headings;
  // Each of the two panes gives three captions. The camera pane's last one is empty but still
  // counts, so the list has six entries.
  for (qrWindow* pane : {transPane(), cameraPane()})
    for (int i = 0; i < pane->ChildCount(); ++i)
      if (kindOf(pane->ChildAt(i)) == "caption") headings.push_back(labelOf(pane->ChildAt(i)));
  EXPECT_EQ(headings, (std::vector<std::string>{"#409", "#445", "#464", "#410", "#411", ""}));
  // The separator reads "---" with the identifier 9999 even under the numbered table, and the
  // rename and delete sub-menus are empty because no presets are loaded.
  EXPECT_EQ(itemsOf(control<qrMenu>(transPane(), 10268)), "#328=10270|#329>[]|#330>[]|---=9999");
  EXPECT_EQ(itemsOf(control<qrMenu>(visibilityPane(), 10173)), "#495=10174|#496=10175|#497=10176|#498=10177");
}

TEST_F(TransPanesTest, SlidersStartWithTheirRangesDefaultsAndKnobs) {
  open();
  // kPrepared marks a slider that shows one knob but already holds a value for a second. 10122 is
  // such a slider: the arch style menu can later turn it into a two-knob one.
  enum Second { kNone, kShown, kPrepared };
  const struct {
    qrWindow* pane;
    long id;
    double minimum, maximum, value;
    Second second;
    double value2;
    bool edit;
  } cases[] = {
      {easyPane(), 10138, 0, 100, 0, kShown, 100, false},      {easyPane(), 10133, 0, 100, 100, kNone, 0, false},
      {easyPane(), 10123, 0, 100, 0, kPrepared, 100, false},   {easyPane(), 10117, 0, 100, 100, kPrepared, 100, false},
      {easyPane(), 10120, 0, 100, 100, kPrepared, 100, false}, {transPane(), 10132, 0, 100, 100, kNone, 0, true},
      {transPane(), 10137, 0, 100, 0, kShown, 100, true},      {transPane(), 10140, 0, 100, 0, kNone, 0, true},
      {transPane(), 10134, 0, 100, 0, kNone, 0, true},         {transPane(), 10135, 0, 100, 0, kNone, 0, true},
      {transPane(), 10136, 0, 25, 0, kNone, 0, true},          {transPane(), 10116, 0, 100, 100, kNone, 0, true},
      {transPane(), 10119, 0, 100, 100, kNone, 0, true},       {transPane(), 10122, 0, 100, 0, kPrepared, 100, true},
      {transPane(), 10124, -100, 100, 0, kNone, 0, true},      {transPane(), 10127, 0, 360, 0, kNone, 0, true},
      {transPane(), 10129, 0, 200, 0, kNone, 0, true},         {transPane(), 10131, 0, 360, 0, kNone, 0, true},
      {transPane(), 10128, 0, 360, 0, kNone, 0, true},         {transPane(), 10130, 0, 200, 0, kNone, 0, true},
      {actionPane(), 10154, 0, 100, 0, kShown, 100, true},     {actionPane(), 10156, 0, 100, 0, kNone, 0, true},
      {actionPane(), 10157, -500, 500, 0, kNone, 0, true},     {actionPane(), 10158, -500, 500, 0, kNone, 0, true},
      {visibilityPane(), 10178, 0, 100, 0, kShown, 100, true}, {cameraPane(), 10139, 0, 100, 0, kShown, 100, true},
      {cameraPane(), 10141, 0, 100, 0, kNone, 0, true},        {cameraPane(), 10118, 0, 100, 100, kNone, 0, true},
      {cameraPane(), 10121, 0, 100, 100, kNone, 0, true},
  };
  for (const auto& c : cases) {
    auto* s = control<qrSlider>(c.pane, c.id);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetMin(), c.minimum) << c.id;
    EXPECT_EQ(s->GetMax(), c.maximum) << c.id;
    EXPECT_EQ(s->GetValue(), c.value) << c.id;
    EXPECT_EQ(s->GetDoubleSlider(), c.second == kShown) << c.id;
    // A prepared second knob may pass the first once it shows.
    EXPECT_EQ(s->GetAllowCrossover(), c.second == kPrepared) << c.id;
    // The 0 in the table is only a filler for sliders without a second knob, so their second value
    // is not compared.
    if (c.second != kNone) {
      EXPECT_EQ(s->GetValue2(), c.value2) << c.id;
    }
    EXPECT_EQ(s->Field(true) != nullptr, c.edit) << c.id;
    // The second field goes with a visible second knob. 10137 has both fields, while 10122 is only
    // prepared and has just the first.
    EXPECT_EQ(s->Field(false) != nullptr, c.edit && c.second == kShown) << c.id;
  }
  // The knobs: one knob over 0 to 360, with a field outside the easy pane.
  const struct {
    qrWindow* pane;
    long id;
    bool edit;
  } knobs[] = {{easyPane(), 10126, false}, {transPane(), 10125, true}, {actionPane(), 10155, true}};
  for (const auto& k : knobs) {
    auto* knob = control<qrDirectionKnob>(k.pane, k.id);
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->GetStartValue(), 0) << k.id;
    // The end value is already 360 although only one pointer shows, so it cannot be used to tell
    // whether the knob is double.
    EXPECT_EQ(knob->GetEndValue(), 360) << k.id;
    EXPECT_FALSE(knob->GetDoubleKnob()) << k.id;
    EXPECT_EQ(knob->Field(0) != nullptr, k.edit) << k.id;
  }
}

TEST_F(TransPanesTest, SomeControlsStartDisabledOrHiddenAndTheTabsShowTheirPane) {
  open();
  // Both panes have to be showing first. IsHidden includes hidden parents, so otherwise every
  // control in them would read as hidden and the table could not show each control's own state.
  transPane()->ShowWindow();
  visibilityPane()->ShowWindow();
  const struct {
    qrWindow* pane;
    long id;
    bool disabled, hidden;
  } cases[] = {
      {actionPane(), 10160, true, false},  {actionPane(), 10155, true, false},  {actionPane(), 10156, true, false},
      {actionPane(), 10157, false, true},  {actionPane(), 10158, false, true},  {actionPane(), 10159, false, true},
      {actionPane(), 10144, false, false}, {actionPane(), 10154, false, false}, {transPane(), 10122, false, false},
      {transPane(), 10116, false, false},  {transPane(), 10124, false, false},  {visibilityPane(), 10178, false, false},
  };
  // Disabled and hidden are separate states. 10160, 10155 and 10156 stay in view but cannot be
  // used, while 10157, 10158 and 10159 are out of view yet not disabled.
  for (const auto& c : cases) {
    auto* w = control<qrControl>(c.pane, c.id);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->IsDisabled(), c.disabled) << c.id;
    EXPECT_EQ(w->IsHidden(), c.hidden) << c.id;
  }
  for (long id : {10103L, 10115L}) EXPECT_FALSE(control<qrCheckbox>(transPane(), id)->IsCheckOn()) << id;
  EXPECT_FALSE(control<qrCheckbox>(actionPane(), 10159)->IsCheckOn());

  // Each sub-pane's own tab is on; every tab has both its pictures.
  const struct {
    qrWindow* pane;
    long id;
    bool on;
  } tabs[] = {{actionPane(), 10142, true},
              {actionPane(), 10143, false},
              {visibilityPane(), 10171, false},
              {visibilityPane(), 10172, true}};
  // The two tab pairs are different buttons with fixed states: 10142 is on in the action sub-pane
  // and 10172 in the visibility sub-pane. Switching tabs exchanges the sub-panes, so each pair
  // always has to match the pane it sits on.
  for (const auto& t : tabs) {
    auto* tab = control<qrPictureButton>(t.pane, t.id);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->IsButtonOn(), t.on) << t.id;
    // Both pictures must match the button's 24 by 24 rectangle. A null picture here usually means
    // the resource folder set in SetUp was not found.
    for (qrPicture* picture : {tab->GetOffPicture(), tab->GetOnPicture()}) {
      ASSERT_NE(picture, nullptr) << t.id;
      EXPECT_EQ(picture->GetWidth(), 24) << t.id;
      EXPECT_EQ(picture->GetHeight(), 24) << t.id;
    }
  }
}

TEST_F(TransPanesTest, MenusHoldTheirItemsAndShowTheirTitleOrChoice) {
  open();
  // The easy pane's menu 10105 and its twin 10104 must offer the same orders with the same item
  // numbers, so one text checks both. The numbers are also what the transition stores as its
  // launch type.
  const std::string orders =
      "Birth Order=10106|Reverse Birth=10107|Random=10108|Selection Order=10109|Reverse Selection=10110|"
      "Top to Bottom=10111|Bottom to Top=10112|Left to Right=10113|Right to Left=10114";
  // The item numbers 1 to 6 are the style values themselves, stored in the path without
  // translation, so renumbering the items would change what a transition holds.
  const std::string styles =
      "Same For All=1|Even Spread=2|Reverse Spread=3|Two Point Spread=4|Three Point Spread=5|Random Spread=6";
  const std::string presets = "Save Preset...=10270|Rename Preset...>[]|Delete Preset>[]|---=9999";
  const struct {
    qrWindow* pane;
    long id;
    std::string items;
  } cases[] = {
      {easyPane(), 10105, orders},
      {transPane(), 10104, orders},
      {transPane(), 10258, styles},
      {transPane(), 10259, styles},
      {transPane(), 10268, presets},
      {transPane(), 10269, presets},
      {transPane(), 10088,
       "Make Group...=10095|Make Hard Group...=10096|Group Text By>[Text Block=10090|Paragraph=10091|Line=10092|"
       "Word=10093|Character=10094]|Make Independent=10097|---=9999|Animation On=10099|Animation Off=10098|"
       "---=9999|Add To Group>[]|Rename Group...>[]|---=9999|Select \\ Structure>[]|Select All=10102"},
      {actionPane(), 10144,
       "None=10145|Pitch X=10146|Spin Y=10147|Roll Z=10148|Free Tumble=10149|Follow 2D=10150|Follow 3D=10151|"
       "Follow 3D w/ Roll Z=10152|Face Camera=10153|Offset=10167|Free Offset=10168|Free Offset w/ Tumble=10169"},
      {actionPane(), 10160, "Front=10161|Back=10162|Top=10163|Bottom=10164|Left=10165|Right=10166"},
      {visibilityPane(), 10173, "Visible=10174|Invisible=10175|Fade On=10176|Fade Off=10177"},
  };
  for (const auto& c : cases) {
    auto* menu = control<qrMenu>(c.pane, c.id);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(itemsOf(menu), c.items) << c.id;
  }
  // The command menus do not mark the sub-menu last chosen from.
  for (long id : {10268L, 10269L, 10088L}) EXPECT_FALSE(control<qrMenu>(transPane(), id)->GetMarkLastSelectedSubMenu());
  EXPECT_EQ(control<qrMenu>(visibilityPane(), 10173)->GetItemSelected(nullptr), 10174) << "Visible";

  // What each face shows once an item other than the first is chosen.
  const struct {
    qrWindow* pane;
    long id, chosen;
    const char* face;
  } faces[] = {
      {actionPane(), 10160, 10163, "Face"},
      {actionPane(), 10144, 10147, "Spin Y"},
      {transPane(), 10104, 10108, "Random"},
      {transPane(), 10258, 4, "Two Point Spread"},
      {easyPane(), 10105, 10114, "Right to Left"},
      {visibilityPane(), 10173, 10176, "Fade On"},
      {transPane(), 10268, 10270, "Transition Presets"},
      {transPane(), 10088, 10102, "Transition Grouping"},
  };
  for (const auto& f : faces) {
    auto* menu = control<qrMenu>(f.pane, f.id);
    ASSERT_NE(menu, nullptr);
    // Only the selection changes here and no command is sent, so the face has to follow from the
    // menu's own state.
    menu->SelectItemByID(f.chosen);
    EXPECT_EQ(faceOf(menu), f.face) << f.id;
  }
}

TEST_F(TransPanesTest, TheTimingSlidersOfTheSubPanesKeepBothKnobsWithinTheirRange) {
  open();
  const struct {
    qrWindow* pane;
    long id;
    double low, high;
  } cases[] = {
      {actionPane(), 10154, 0, 100},
      {visibilityPane(), 10178, 0, 100},
      // Ease has no such limits: typed values pass its range.
      {transPane(), 10137, -20, 150},
  };
  for (const auto& c : cases) {
    auto* slider = control<qrSlider>(c.pane, c.id);
    ASSERT_NE(slider, nullptr);
    // Both fields are filled before one commit from the second, and that commit must apply the two
    // together. For the timing sliders -20 becomes 0 and 150 becomes 100, while Ease takes both as
    // typed.
    slider->Field(true)->SetText("-20");
    slider->Field(false)->SetText("150");
    slider->Field(false)->SendControlMessage(qrControl::eMsgCommit, eEventCommand);
    EXPECT_EQ(slider->GetValue(), c.low) << c.id;
    EXPECT_EQ(slider->GetValue2(), c.high) << c.id;
  }
}

class TabOrderTest : public TransPanesTest {
 protected:
  // From the control's first field, Tab by Tab until the focus comes back
  // to it: the control holding the focus after each step, a control with
  // two fields counted once.
  std::vector<long> walk(qrControl* first, int steps) {
    // The focus starts in the first control's own field, and the list already holds that control,
    // so what is added below is where Tab leads.
    first->Activate(false);
    std::vector<long> order{first->GetCommandID()};
    // The limit only stops a chain that never comes back, and it has to allow for every field. The
    // first walk below crosses 17 controls, two of them with two fields, so it takes 19 steps of
    // its 24.
    for (int i = 0; i < steps; ++i) {
      auto* field = dynamic_cast<qrControl*>(window->GetFocusWindow());
      // Ends the walk if the focus is lost, so the caller sees a short list and not a crash.
      if (!field) break;
      field->SendControlMessage(qrControl::eMsgTab, eEventCommand);
      qrWindow* now = window->GetFocusWindow();
      // The focus lies in an edit field, and the control's identifier belongs to the field's
      // parent. A focus without a parent is listed as -1, which no expected order contains.
      const long id = now && now->GetParentWindow() ? now->GetParentWindow()->GetCommandID() : -1;
      // Tab went from the first to the second field of the same control, such as 10137, so nothing
      // new is listed.
      if (id == order.back()) continue;
      order.push_back(id);
      // Tested after the identifier is added, so a full round both begins and ends with the first
      // control.
      if (id == first->GetCommandID()) break;
    }
    return order;
  }
};

TEST_F(TabOrderTest, TabRunsThroughTheTransitionPaneAndItsSubPanesInOrder) {
  open();
  qrWindow* trans = transPane();
  trans->ShowWindow();
  auto* order = dynamic_cast<qrTabbedWindow*>(trans);
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->TabControlCount(), 22) << "hidden and disabled controls stay in the chain";
  // The sub-panes have no chain of their own: their fields are counted in the transition pane's
  // 22, which lets Tab pass into them and back. The easy pane's controls have no fields, so its
  // count is 0 as well.
  EXPECT_EQ(dynamic_cast<qrTabbedWindow*>(actionPane())->TabControlCount(), 0);
  EXPECT_EQ(dynamic_cast<qrTabbedWindow*>(easyPane())->TabControlCount(), 0);

  // As built, Tab passes over the disabled and hidden controls.
  const std::vector<long> shown = {10132, 10137, 10140, 10134, 10135, 10136, 10116, 10119, 10122,
                                   10124, 10127, 10129, 10125, 10131, 10128, 10130, 10154, 10132};
  EXPECT_EQ(walk(control<qrControl>(trans, 10132), 24), shown);

  // With every one of them showing and enabled, the whole chain.
  visibilityPane()->ShowWindow();
  for (long id : {10157L, 10158L}) control<qrControl>(trans, id)->ShowWindow();
  for (long id : {10155L, 10156L}) control<qrControl>(trans, id)->EnableControl();
  // Within the action sub-pane the chain does not follow creation order: 10158, Offset X, comes
  // before 10157, Offset Y, and 10156 comes last. With three controls of two fields, the round
  // takes 25 steps of the 30 allowed.
  const std::vector<long> all = {10132, 10137, 10140, 10134, 10135, 10136, 10116, 10119, 10122, 10124, 10127, 10129,
                                 10125, 10131, 10128, 10130, 10154, 10155, 10158, 10157, 10156, 10178, 10132};
  EXPECT_EQ(walk(control<qrControl>(trans, 10132), 30), all);
}

TEST_F(TabOrderTest, TabRunsThroughTheCameraTransitionPane) {
  open();
  qrWindow* cameraTrans = cameraPane();
  cameraTrans->ShowWindow();
  // Four controls but five fields, since 10139 has two, so the round below needs five of its eight
  // steps.
  EXPECT_EQ(dynamic_cast<qrTabbedWindow*>(cameraTrans)->TabControlCount(), 4);
  EXPECT_EQ(walk(control<qrControl>(cameraTrans, 10139), 8), (std::vector<long>{10139, 10141, 10118, 10121, 10139}));
}

TEST_F(TransPanesTest, CommandsOfThePaneControlsReachTheWindow) {
  open();
  // One control of each pane, and the deepest: a sub-pane's.
  const struct {
    qrWindow* pane;
    long id;
    // The easy and camera panes' duplicates then pass the command on as
    // their advanced twin's (0: none).
    long twin;
  } cases[] = {{easyPane(), 10073, 0},   {easyPane(), 10105, 10104},   {transPane(), 10132, 0},
               {actionPane(), 10144, 0}, {visibilityPane(), 10172, 0}, {cameraPane(), 10121, 10119}};
  // A twin's command must arrive after the control's own, and both are compared in that order:
  // 10105 is followed by 10104, and 10121 by 10119. A control without a twin must give one command
  // only.
  for (const auto& c : cases) {
    auto* w = control<qrControl>(c.pane, c.id);
    ASSERT_NE(w, nullptr);
    // Cleared for each case, so commands from the case before cannot satisfy or upset the
    // comparison.
    window->commands.clear();
    w->SendControlMessage(0, eEventCommand);
    std::vector<std::pair<long, long>> expected{{c.id, 0}};
    if (c.twin) expected.emplace_back(c.twin, 0);
    EXPECT_EQ(window->commands, expected) << c.id;
  }
  // A click on a check box of the shown pane, as the user makes it, with
  // the track area in its place above the panes.
  qrRect tracksRect(0, 68, 951, 177);
  window->GetTrackArea()->SetWindowRect(tracksRect);
  // The pane starts hidden, and a click can reach only a control that is on screen.
  transPane()->ShowWindow();
  auto* box = control<qrCheckbox>(transPane(), 10103);
  window->commands.clear();
  halvoren_test::clickControl(screen, box);
  // Here the click passes through the event dispatcher, unlike the messages sent directly above.
  // It has to find the box by its place, turn it on and send its command exactly once.
  screen.runUntilIdle([](EventRecord& e) { qrEvent::HandleEvent(&e, true, false, nullptr, nullptr); });
  EXPECT_TRUE(box->IsCheckOn());
  EXPECT_EQ(window->commands, (std::vector<std::pair<long, long>>{{10103, 0}}));
}

}  // namespace
