// The animation window's easy transition pane and transition panes, with
// their controls.
#include <initializer_list>

#include "app/AppStrings.h"
#include "ui/animation/TorvaAnimColors.h"
#include "ui/animation/TorvaAnimPane.h"
#include "ui/animation/TorvaAnimWindow.h"
#include "ui/animation/TorvaTrackSegmentControl.h"
#include "ui/controls/TorvaMakeControl.h"

namespace {

// Turns a position and size into the edges that qrRect takes: Box(110, 0, 835, 240) has its right
// edge at 945 and its bottom at 240.
qrRect Box(long left, long top, long width, long height) { return qrRect(left, top, left + width, top + height); }

// A label: an interface text (number above 0) or a literal of the window.
struct Label {
  long number;
  const char* text;
};
// Number 0 selects the literal alone, as for {0, "Offset Y"}. With a positive number the literal
// is still passed along to GetAppText.
const char* LabelText(const Label& label) {
  return label.number > 0 ? GetAppText(label.number, label.text) : label.text;
}

// A menu entry; a divider has no label.
struct Item {
  long id;
  Label label;
};
// Its text is null, which works because AddItems tests the identifier first and never asks for a
// divider's label.
constexpr Item kDivider{qrMenu::kDividerID, {0, nullptr}};

// Entries are added in list order, so a menu built from several calls and sub-menus reads in the
// order of those calls.
void AddItems(qrMenu& menu, std::initializer_list<Item> items) {
  for (const Item& item : items) {
    if (item.id == qrMenu::kDividerID)
      menu.AddDivider();
    else
      menu.AddMenuItem(LabelText(item.label), item.id);
  }
}

// Shared by the easy pane's and the full pane's order menus. The chosen identifier is stored as
// the launch type, and three of them are also constants in the commands file. Being a constant at
// namespace scope, the list keeps its array alive for the whole run, so passing it by value copies
// no items.
const std::initializer_list<Item> kCascadeOrders = {
    {10106, {435, "Birth Order"}},     {10107, {436, "Reverse Birth"}},     {10108, {437, "Random"}},
    {10109, {438, "Selection Order"}}, {10110, {439, "Reverse Selection"}}, {10111, {440, "Top to Bottom"}},
    {10112, {441, "Bottom to Top"}},   {10113, {442, "Left to Right"}},     {10114, {443, "Right to Left"}},
};
// The arch and direction styles: plain values, not command identifiers.
const std::initializer_list<Item> kSpreadStyles = {
    {1, {489, "Same For All"}},     {2, {490, "Even Spread"}},        {3, {491, "Reverse Spread"}},
    {4, {492, "Two Point Spread"}}, {5, {493, "Three Point Spread"}}, {6, {494, "Random Spread"}},
};

// Labels above the bar, no decimals. A second knob is shown (kTwo) or only
// prepared (kPrepared: the transition's settings switch it on later).
enum class Knobs { kOne, kTwo, kPrepared };
// Filled by position, so the order of the fields matters: swapping two neighbouring numbers still
// compiles. In {10122, {455, "Arch"}, 0, 100, 0, Knobs::kPrepared, 100, true, 288, 49, 139, 28}
// the range is 0 to 100, the first knob starts at 0, the second is prepared at 100, and the box is
// 139 by 28 at 288, 49.
struct Slider {
  long id;
  Label label;
  double minimum, maximum, value;
  Knobs knobs;
  int value2;
  bool middleBar;
  long left, top, width, height;
};

// Builds a slider from its specification as a child of the pane and hands it to the unique_ptr,
// which replaces whatever it held. The full panes pass true for withEdit and the easy pane passes
// false.
void MakeSlider(std::unique_ptr<TorvaSliderControl>& slider, qrWindow* pane, const Slider& s, bool withEdit) {
  qrRect r = Box(s.left, s.top, s.width, s.height);
  // A second knob made ready beforehand may pass the first.
  const bool crossover = s.knobs == Knobs::kPrepared;
  // Only kTwo turns the second knob on at once. kPrepared starts with one knob but already carries
  // its value2 and permission to cross over, so SetDoubleSlider can switch it on later.
  slider.reset(TorvaMakeControl<TorvaSliderControl>("transition slider", LabelText(s.label), r, pane, s.id, s.minimum,
                                                    s.maximum, s.value, 0L, qrSlider::eTextAbove, withEdit, false,
                                                    s.knobs == Knobs::kTwo, crossover, s.value2, s.middleBar));
}

// A pop-up of 9-point items that marks the current one with a bullet.
void MakeChoiceMenu(std::unique_ptr<TorvaMenuControl>& menu, qrWindow* pane, long id, qrRect r, const Label& title,
                    bool labelShowsChoice, std::initializer_list<Item> items) {
  menu.reset(TorvaMakeControl<TorvaMenuControl>("transition menu", r, pane, id, false, false, false, nullptr));
  // A title with null text becomes an empty string here, which lets the visibility menu be made
  // without a title.
  menu->MakeCommandMenu(title.text ? LabelText(title) : "", true, labelShowsChoice);
  AddItems(*menu, items);
}

// A menu of commands whose label is always its title; the sub-menu last
// chosen from is not marked.
void MakeCommandMenu(std::unique_ptr<qrMenu>& menu, qrWindow* pane, long id, qrRect r, const Label& title,
                     const qrColor* colour) {
  // The cast only satisfies a parameter that is not const. The pointer leads to the caller's own
  // colour object rather than a copy, and it may be null, as for the grouping menu.
  menu.reset(TorvaMakeControl<qrMenu>("transition menu", r, pane, id, false, false, false, const_cast<qrColor*>(colour),
                                      true));
  menu->MakeCommandMenu(LabelText(title), false, false);
  menu->SetMarkLastSelectedSubMenu(false);
}

// A sub-menu of the menu, which owns it once added.
qrMenu* MakeSubMenu(qrMenu& holder) {
  // The rectangle is 143 by 18 and ends above and mostly to the left of the holder's origin, so it
  // takes up no visible place in the holder.
  qrRect off(-100, -100, 43, -82);
  // The sub-menu shares its holder's command identifier. It comes back as a raw pointer, so each
  // caller has to pass it to AddSubMenu; until then nothing owns it.
  return TorvaMakeControl<qrMenu>("transition sub-menu", off, &holder, holder.GetCommandID(), false, false, true,
                                  nullptr, true);
}

// The presets menus' fixed part; the presets themselves come later.
void MakePresetsMenu(std::unique_ptr<qrMenu>& menu, qrWindow* pane, long id, qrRect r, const Label& title) {
  // Both presets menus contain the same item identifier, 10270, for saving. They are told apart by
  // the menu's own identifier: 10268 leads to OnTransPresetsMenu and 10269 to
  // OnPathActionPresetsMenu.
  MakeCommandMenu(menu, pane, id, r, title, &TorvaTrackSegmentControl::Color_Transition);
  AddItems(*menu, {{10270, {328, "Save Preset..."}}});
  // The rename and delete sub-menus are created empty; only their place in the menu is fixed here.
  menu->AddSubMenu(GetAppText(329, "Rename Preset..."), MakeSubMenu(*menu));
  menu->AddSubMenu(GetAppText(330, "Delete Preset"), MakeSubMenu(*menu));
  menu->AddDivider();
}

// A pane's heading: 12-point text centred up and down on a coloured strip.
void MakeHeading(std::unique_ptr<qrCaption>& caption, qrWindow* pane, qrRect r, const Label& text,
                 const qrColor& colour) {
  // A local copy is handed over because the control takes a pointer that is not const, which keeps
  // the shared colour out of its reach.
  qrColor fill = colour;
  caption.reset(TorvaMakeControl<qrCaption>("transition heading", r, pane, LabelText(text), qrCaption::eLargeFont,
                                            qrCaption::kCentreDown, &fill, true, 0, 0));
}

void MakeFill(std::unique_ptr<qrFill>& fill, qrWindow* pane, qrRect r, const qrColor& colour, bool frameOnly) {
  qrColor c = colour;
  fill.reset(TorvaMakeControl<qrFill>("transition frame", r, pane, c, frameOnly));
}

void MakeCheckbox(std::unique_ptr<TorvaCheckboxControl>& box, qrWindow* pane, long id, qrRect r, const Label& label,
                  const qrColor* colour) {
  box.reset(TorvaMakeControl<TorvaCheckboxControl>("transition check box", r, pane, LabelText(label), id, true, false,
                                                   const_cast<qrColor*>(colour)));
}

// The sub-panes' two tabs: the action tab, then the visibility tab.
void MakeTabButtons(std::unique_ptr<qrPictureButton>& action, std::unique_ptr<qrPictureButton>& visibility,
                    qrWindow* pane, long actionID, bool actionOn) {
  // The visibility tab's identifier is the action tab's plus one, so 10142 gives 10142 and 10143,
  // and 10171 gives 10171 and 10172. OnCommandTransEvents relies on this when it switches panes.
  // Exactly one tab starts as on, and the second begins at 24, right where the first ends.
  const struct {
    std::unique_ptr<qrPictureButton>& button;
    long id, off, on, left;
    bool isOn;
  } tabs[] = {{action, actionID, 20445, 20444, 0, actionOn}, {visibility, actionID + 1, 20447, 20446, 24, !actionOn}};
  for (const auto& t : tabs) {
    qrRect r = Box(t.left, 0, 24, 24);
    t.button.reset(TorvaMakeControl<qrPictureButton>("transition tab", r, pane, t.id, qrDragCtl::eDragNothing));
    t.button->SetOffPictureID(t.off);
    t.button->SetOnPictureID(t.on);
    t.isOn ? t.button->SetButtonOn() : t.button->SetButtonOff();
  }
}

// The list order is the order of adding. The raw pointers come from the members as they are at the
// call, so the controls must have been made before.
void AddToTabOrder(qrTabbedWindow& pane, std::initializer_list<qrControl*> controls) {
  for (qrControl* control : controls) pane.AddTabControl(control);
}

}  // namespace

void TorvaAnimWindow::CreateEasyTransPane() {
  // The easy panes lie where the segment pane does, below the track area.
  qrRect segment;
  // Only the top edge is used, but it means the segment pane has to exist before this method runs.
  m_SegmentPane->GetWindowRect(segment);
  qrRect r = Box(0, segment.Top(), 950, 55);
  m_EasyTransPane.reset(TorvaMakeControl<TorvaAnimPane>("easy transition pane", r, this));
  TorvaAnimPane* pane = m_EasyTransPane.get();

  r = Box(35, 20, 84, 17);
  m_EasyTransResetButton.reset(TorvaMakeControl<qrButton>("easy transition button", r, pane,
                                                          GetAppText(307, "Reset Transition"), 10073L, false, nullptr));
  // The easy controls have identifiers of their own, such as 10138 here against 10137 in the full
  // pane. OnCommandTransEvents has cases only for the full pane's value controls, so a control
  // moved between the panes needs its identifier changed too.
  MakeSlider(m_EasyTransEaseSlider, pane, {10138, {450, "Ease"}, 0, 100, 0, Knobs::kTwo, 100, false, 158, 20, 143, 28},
             false);
  MakeSlider(m_EasyTransCascadeSlider, pane,
             {10133, {446, "Cascade"}, 0, 100, 100, Knobs::kOne, 0, false, 320, 20, 143, 28}, false);
  MakeChoiceMenu(m_EasyTransCascadeOrderMenu, pane, 10105, Box(486, 20, 128, 17), {434, "Cascade Order"}, true,
                 kCascadeOrders);
  MakeSlider(m_EasyTransArchSlider, pane,
             {10123, {455, "Arch"}, 0, 100, 0, Knobs::kPrepared, 100, false, 650, 20, 139, 28}, false);
  r = Box(810, 10, 128, 40);
  m_EasyTransArchDirectionKnob.reset(TorvaMakeControl<TorvaDirectionKnobControl>(
      "easy transition knob", GetAppText(457, "Arch Direction"), r, pane, 10126L, 0.0, 360.0, false, false));
  // The smoothing sliders lie over the arch controls: this one has the same box as the arch
  // slider, and the next spans 805 to 944, across the direction knob at 810 to 938. Only one of
  // the two pairs can be seen properly at a time.
  MakeSlider(m_EasyTransStartSmoothingSlider, pane,
             {10117, {453, "Start Smoothing"}, 0, 100, 100, Knobs::kPrepared, 100, false, 650, 20, 139, 28}, false);
  MakeSlider(m_EasyTransEndSmoothingSlider, pane,
             {10120, {454, "End Smoothing"}, 0, 100, 100, Knobs::kPrepared, 100, false, 805, 20, 139, 28}, false);
  // Each entry is the left edge of a divider made of two lines, one pixel wide, in different
  // colours. Entry 1 fills m_EasyTransLines[2] at 311 and m_EasyTransLines[3] at 312, so the array
  // needs two places for each entry.
  const long pairs[] = {150, 311, 632};
  for (int i = 0; i < 3; ++i) {
    MakeFill(m_EasyTransLines[2 * i], pane, Box(pairs[i], 2, 1, 46), easyFillerColor1, true);
    MakeFill(m_EasyTransLines[2 * i + 1], pane, Box(pairs[i] + 1, 2, 1, 46), easyFillerColor2, true);
  }
}

// Makes only the empty pane, as a child of the segment pane, which must already exist.
// CreateTransPaneContents fills it and has to come after.
void TorvaAnimWindow::CreateTransPane() {
  qrRect r = Box(110, 0, 835, 240);
  m_TransPane.reset(TorvaMakeControl<TorvaAnimPane>("transition pane", r, m_SegmentPane.get()));
}

// Fills the transition pane from left to right: timing, paths, then path actions. The two
// sub-panes are created before their contents, because those controls take them as parents, and
// their value controls can join the tab order only once they exist. The camera's pane is built
// last.
void TorvaAnimWindow::CreateTransPaneContents() {
  CreateTransTimingControls();
  CreateTransPathControls();
  TorvaAnimPane* pane = m_TransPane.get();
  MakeFill(m_TransPathBars[0], pane, Box(591, 5, 2, 210), aMedGrayColor, false);
  MakeFill(m_TransPathBars[1], pane, Box(596, 5, 2, 210), aMedGrayColor, false);
  // The menu sits inside the heading strip made next: it spans 706 to 829 across and 9 to 26 down,
  // within a strip of 604 to 833 by 5 to 31. Moving one means moving the other.
  MakePresetsMenu(m_PathActionPresetsMenu, pane, 10269, Box(706, 9, 123, 17), {463, "Path Action Presets"});
  MakeHeading(m_PathActionsCaption, pane, Box(604, 5, 229, 26), {464, "   Path Actions"},
              TorvaTrackSegmentControl::Color_Transition);
  // One rectangle serves both sub-panes. Only the path action pane is shown here, and the tabs
  // exchange them later.
  qrRect r = Box(604, 31, 229, 192);
  m_PathActionPane.reset(TorvaMakeControl<TorvaAnimPane>("path action pane", r, pane));
  m_PathActionPane->ShowWindow();
  m_TransVisPane.reset(TorvaMakeControl<TorvaAnimPane>("transition visibility pane", r, pane));
  CreatePathActionPane();
  CreateTransVisPane();
  // The sub-panes' value controls join the transition pane's order.
  AddToTabOrder(*pane, {m_PathActionTimingSlider.get(), m_PathActionRotationKnob.get(), m_PathActionOffsetXSlider.get(),
                        m_PathActionOffsetYSlider.get(), m_PathActionValueSlider.get(), m_TransVisTimingSlider.get()});
  CreateCamTransPane();
}

void TorvaAnimWindow::CreateTransTimingControls() {
  TorvaAnimPane* pane = m_TransPane.get();
  const qrColor& transition = TorvaTrackSegmentControl::Color_Transition;
  MakePresetsMenu(m_TransPresetsMenu, pane, 10268, Box(129, 9, 130, 17), {432, "Transition Presets"});
  MakeHeading(m_TransTimingCaption, pane, Box(3, 5, 269, 26), {409, "   Timing"}, transition);
  MakeCheckbox(m_TransMinimizeRotationsCheckbox, pane, 10103, Box(142, 43, 127, 17), {433, "Minimize Rotations"},
               nullptr);

  MakeCommandMenu(m_TransGroupingMenu, pane, 10088, Box(4, 43, 130, 17), {413, "Transition Grouping"}, nullptr);
  qrMenu& grouping = *m_TransGroupingMenu;
  AddItems(grouping, {{10095, {414, "Make Group..."}}, {10096, {415, "Make Hard Group..."}}});
  // The sub-menu is filled through the raw pointer before AddSubMenu passes it to the grouping
  // menu.
  qrMenu* textBy = MakeSubMenu(grouping);
  AddItems(*textBy, {{10090, {417, "Text Block"}},
                     {10091, {418, "Paragraph"}},
                     {10092, {419, "Line"}},
                     {10093, {420, "Word"}},
                     {10094, {421, "Character"}}});
  grouping.AddSubMenu(GetAppText(416, "Group Text By"), textBy);
  AddItems(grouping, {{10097, {422, "Make Independent"}},
                      kDivider,
                      {10099, {424, "Animation On"}},
                      {10098, {423, "Animation Off"}},
                      kDivider});
  // This sub-menu and the two after it are added without entries, unlike "Group Text By", whose
  // entries are fixed.
  grouping.AddSubMenu(GetAppText(428, "Add To Group"), MakeSubMenu(grouping));
  grouping.AddSubMenu(GetAppText(430, "Rename Group..."), MakeSubMenu(grouping));
  grouping.AddDivider();
  grouping.AddSubMenu(GetAppText(431, "Select \\ Structure"), MakeSubMenu(grouping));
  AddItems(grouping, {{10102, {427, "Select All"}}});

  MakeChoiceMenu(m_TransCascadeOrderMenu, pane, 10104, Box(4, 65, 130, 17), {434, "Cascade Order"}, true,
                 kCascadeOrders);
  // Each row ties a member to its specification by reference, so the loop creates the controls
  // directly in the members. The boxes form two columns, at -6 and 132, with rows 40 apart. Ease
  // starts with its knobs at 0 and 100, which ApplyTransitionTimingAndPath stores as a start ease
  // of 0 and an end ease of 100 - 100 = 0.
  const struct {
    std::unique_ptr<TorvaSliderControl>& slider;
    Slider spec;
  } sliders[] = {
      {m_TransCascadeSlider, {10132, {446, "Cascade"}, 0, 100, 100, Knobs::kOne, 0, false, -6, 97, 143, 28}},
      {m_TransEaseSlider, {10137, {450, "Ease"}, 0, 100, 0, Knobs::kTwo, 100, false, -6, 137, 143, 28}},
      {m_TransEaseAmountSlider, {10140, {451, "Ease Amount"}, 0, 100, 0, Knobs::kOne, 0, false, -6, 177, 143, 28}},
      {m_TransStartGapsSlider, {10134, {447, "Start Gaps"}, 0, 100, 0, Knobs::kOne, 0, false, 132, 97, 143, 28}},
      {m_TransEndGapsSlider, {10135, {448, "End Gaps"}, 0, 100, 0, Knobs::kOne, 0, false, 132, 137, 143, 28}},
      {m_TransClumpSizeSlider, {10136, {449, "Clump Size"}, 0, 25, 0, Knobs::kOne, 0, false, 132, 177, 143, 28}},
  };
  for (const auto& s : sliders) MakeSlider(s.slider, pane, s.spec, true);
  // Although made with the timing controls, this box lies on the strip of the "Paths" heading,
  // which covers 286 to 585 across and 5 to 31 down. That is why it is given the heading's colour.
  MakeCheckbox(m_TransKeyframeBasedCheckbox, pane, 10115, Box(450, 10, 100, 17), {452, "Keyframe-Based"}, &transition);
  MakeFill(m_TransTimingBar, pane, Box(278, 5, 2, 210), aMedGrayColor, false);
}

void TorvaAnimWindow::CreateTransPathControls() {
  TorvaAnimPane* pane = m_TransPane.get();
  MakeHeading(m_TransPathsCaption, pane, Box(286, 5, 299, 26), {445, "   Paths"},
              TorvaTrackSegmentControl::Color_Transition);
  // The two smoothing sliders have the same boxes as Arch Center and Twist further down. The pane
  // thus has two sets of path controls for one space, and a change to either box affects both
  // sets.
  MakeSlider(m_TransStartSmoothingSlider, pane,
             {10116, {453, "Start Smoothing"}, 0, 100, 100, Knobs::kOne, 0, false, 287, 114, 143, 28}, true);
  MakeSlider(m_TransEndSmoothingSlider, pane,
             {10119, {454, "End Smoothing"}, 0, 100, 100, Knobs::kOne, 0, false, 443, 114, 143, 28}, true);
  // Starts with one knob. ApplyTransitionTimingAndPath turns on the second when an arch style
  // beyond "Same For All" is chosen, and turns it off again on the way back.
  MakeSlider(m_TransArchSlider, pane, {10122, {455, "Arch"}, 0, 100, 0, Knobs::kPrepared, 100, true, 288, 49, 139, 28},
             true);
  MakeChoiceMenu(m_TransArchStylesMenu, pane, 10258, Box(294, 85, 128, 17), {487, "Arch Styles"}, true, kSpreadStyles);
  // The frame spans 287 to 429 and 41 to 110, enclosing the arch slider and its style menu. The
  // direction knob and its menu get a frame of equal size starting at 443.
  MakeFill(m_TransArchFrame, pane, Box(287, 41, 142, 69), frameColor, true);
  // The left column, with rows 32 apart at 114, 146 and 178; the right column below uses the same
  // rows, so Overshoot Start and End, and Flatten Start and End, stand side by side.
  const struct {
    std::unique_ptr<TorvaSliderControl>& slider;
    Slider spec;
  } archColumn[] = {
      {m_TransArchCenterSlider, {10124, {456, "Arch Center"}, -100, 100, 0, Knobs::kOne, 0, false, 287, 114, 143, 28}},
      {m_TransOvershootStartSlider,
       {10127, {458, "Overshoot Start"}, 0, 360, 0, Knobs::kOne, 0, false, 287, 146, 143, 28}},
      {m_TransFlattenStartSlider, {10129, {460, "Flatten Start"}, 0, 200, 0, Knobs::kOne, 0, false, 287, 178, 143, 28}},
  };
  for (const auto& s : archColumn) MakeSlider(s.slider, pane, s.spec, true);
  qrRect r = Box(450, 43, 128, 40);
  m_TransArchDirectionKnob.reset(TorvaMakeControl<TorvaDirectionKnobControl>(
      "transition knob", GetAppText(457, "Arch Direction"), r, pane, 10125L, 0.0, 360.0, false, true));
  // Uses the same values 1 to 6 as the arch styles, but the two menus are read separately, so the
  // arch and the direction may spread in different ways.
  MakeChoiceMenu(m_TransDirectionStylesMenu, pane, 10259, Box(450, 85, 128, 17), {488, "Direction Styles"}, true,
                 kSpreadStyles);
  MakeFill(m_TransDirectionFrame, pane, Box(443, 41, 142, 69), frameColor, true);
  const struct {
    std::unique_ptr<TorvaSliderControl>& slider;
    Slider spec;
  } directionColumn[] = {
      {m_TransTwistSlider, {10131, {462, "Twist"}, 0, 360, 0, Knobs::kOne, 0, false, 443, 114, 143, 28}},
      {m_TransOvershootEndSlider, {10128, {459, "Overshoot End"}, 0, 360, 0, Knobs::kOne, 0, false, 443, 146, 143, 28}},
      {m_TransFlattenEndSlider, {10130, {461, "Flatten End"}, 0, 200, 0, Knobs::kOne, 0, false, 443, 178, 143, 28}},
  };
  for (const auto& s : directionColumn) MakeSlider(s.slider, pane, s.spec, true);
  // Done here rather than with the timing controls because the list also names path controls, and
  // all of them must exist by now. The sub-panes' controls are added after these by
  // CreateTransPaneContents.
  AddToTabOrder(*pane, {m_TransCascadeSlider.get(), m_TransEaseSlider.get(), m_TransEaseAmountSlider.get(),
                        m_TransStartGapsSlider.get(), m_TransEndGapsSlider.get(), m_TransClumpSizeSlider.get(),
                        m_TransStartSmoothingSlider.get(), m_TransEndSmoothingSlider.get(), m_TransArchSlider.get(),
                        m_TransArchCenterSlider.get(), m_TransOvershootStartSlider.get(),
                        m_TransFlattenStartSlider.get(), m_TransArchDirectionKnob.get(), m_TransTwistSlider.get(),
                        m_TransOvershootEndSlider.get(), m_TransFlattenEndSlider.get()});
}

// Several controls here share space and serve different actions. The offset sliders cover the
// rotation knob's area, and the common center box has exactly the value slider's rectangle. The
// pane therefore starts with the offset set hidden, and with the knob, value slider and face menu
// visible but disabled.
void TorvaAnimWindow::CreatePathActionPane() {
  TorvaAnimPane* pane = m_PathActionPane.get();
  MakeTabButtons(m_PathActionTabButton, m_PathActionVisTabButton, pane, 10142, true);
  // The identifiers jump from 10153 to 10167 because 10154 to 10166 belong to other controls and
  // to the face menu's items. They are stored as the action type, so a new action needs an unused
  // number and not the next one in the list.
  MakeChoiceMenu(m_PathActionMenu, pane, 10144, Box(60, 10, 128, 17), {465, "Action"}, true,
                 {{10145, {466, "None"}},
                  {10146, {467, "Pitch X"}},
                  {10147, {468, "Spin Y"}},
                  {10148, {469, "Roll Z"}},
                  {10149, {470, "Free Tumble"}},
                  {10150, {471, "Follow 2D"}},
                  {10151, {472, "Follow 3D"}},
                  {10152, {473, "Follow 3D w/ Roll Z"}},
                  {10153, {474, "Face Camera"}},
                  {10167, {396, "Offset"}},
                  {10168, {397, "Free Offset"}},
                  {10169, {398, "Free Offset w/ Tumble"}}});
  // The only choice menu here that passes false for labelShowsChoice. Its item identifiers are
  // stored unchanged as the face value.
  MakeChoiceMenu(m_PathActionFaceMenu, pane, 10160, Box(92, 35, 64, 17), {480, "Face"}, false,
                 {{10161, {481, "Front"}},
                  {10162, {482, "Back"}},
                  {10163, {483, "Top"}},
                  {10164, {484, "Bottom"}},
                  {10165, {485, "Left"}},
                  {10166, {486, "Right"}}});
  m_PathActionFaceMenu->DisableControl();
  // The two knobs become the action's start and end times, so the initial 0 and 100 cover the full
  // range.
  MakeSlider(m_PathActionTimingSlider, pane,
             {10154, {304, "Timing"}, 0, 100, 0, Knobs::kTwo, 100, true, 50, 64, 144, 28}, true);
  m_PathActionTimingSlider->SetHardLimits(0, 100);
  qrRect r = Box(61, 104, 124, 40);
  m_PathActionRotationKnob.reset(TorvaMakeControl<TorvaDirectionKnobControl>(
      "path action knob", GetAppText(403, "Rotation"), r, pane, 10155L, 0.0, 360.0, false, true));
  m_PathActionRotationKnob->DisableControl();
  // The frame leaves a margin round the knob: 60 to 186 across and 99 to 149 down, against the
  // knob's 61 to 185 and 104 to 144.
  MakeFill(m_PathActionRotationFrame, pane, Box(60, 99, 126, 50), frameColor, true);
  // Its label is the chosen action's, given when an action is shown.
  MakeSlider(m_PathActionValueSlider, pane, {10156, {476, ""}, 0, 100, 0, Knobs::kOne, 0, false, 50, 154, 144, 28},
             true);
  m_PathActionValueSlider->DisableControl();
  // The offset actions' controls, shown only for those actions.
  MakeSlider(m_PathActionOffsetYSlider, pane,
             {10157, {0, "Offset Y"}, -500, 500, 0, Knobs::kOne, 0, false, 50, 126, 144, 28}, true);
  // Hiding does not take the slider out of use for CollectPathAction, which still reads its value,
  // 0 unless something has changed it.
  m_PathActionOffsetYSlider->HideWindow();
  MakeSlider(m_PathActionOffsetXSlider, pane,
             {10158, {0, "Offset X"}, -500, 500, 0, Knobs::kOne, 0, false, 50, 98, 144, 28}, true);
  m_PathActionOffsetXSlider->HideWindow();
  MakeCheckbox(m_PathActionCommonCenterCheckbox, pane, 10159, Box(50, 154, 144, 28), {0, "Use Common Center"}, nullptr);
  m_PathActionCommonCenterCheckbox->HideWindow();
}

void TorvaAnimWindow::CreateTransVisPane() {
  TorvaAnimPane* pane = m_TransVisPane.get();
  // Passing false lights the visibility tab instead of the action tab. The action tab gets 10171,
  // the identifier that brings the path action pane back.
  MakeTabButtons(m_TransVisActionTabButton, m_TransVisTabButton, pane, 10171, false);
  MakeChoiceMenu(
      m_TransVisMenu, pane, 10173, Box(60, 35, 128, 17), {0, nullptr}, true,
      {{10174, {495, "Visible"}}, {10175, {496, "Invisible"}}, {10176, {497, "Fade On"}}, {10177, {498, "Fade Off"}}});
  m_TransVisMenu->SetItemSelected(0);
  MakeSlider(m_TransVisTimingSlider, pane,
             {10178, {304, "Timing"}, 0, 100, 0, Knobs::kTwo, 100, false, 50, 64, 143, 28}, true);
  m_TransVisTimingSlider->SetHardLimits(0, 100);
}

// Has the same parent and rectangle as the transition pane and repeats its three columns, with
// headings at 3, 286 and 604 and bars at 278, 591 and 596. A change to the layout of one pane has
// to be repeated in the other to keep them aligned.
void TorvaAnimWindow::CreateCamTransPane() {
  qrRect r = Box(110, 0, 835, 240);
  m_CamTransPane.reset(TorvaMakeControl<TorvaAnimPane>("camera transition pane", r, m_SegmentPane.get()));
  TorvaAnimPane* pane = m_CamTransPane.get();
  const qrColor& camera = TorvaTrackSegmentControl::Color_Camera_Transition;
  MakeHeading(m_CamTransTimingCaption, pane, Box(3, 5, 269, 26), {410, "   Camera Timing"}, camera);
  // The camera's sliders have their own identifiers, 10139, 10141, 10118 and 10121, none of which
  // has a case in OnCommandTransEvents. They are separate controls from those of the ordinary
  // transition pane.
  MakeSlider(m_CamTransEaseSlider, pane, {10139, {450, "Ease"}, 0, 100, 0, Knobs::kTwo, 100, false, 4, 41, 130, 28},
             true);
  MakeSlider(m_CamTransEaseAmountSlider, pane,
             {10141, {451, "Ease Amount"}, 0, 100, 0, Knobs::kOne, 0, false, 139, 41, 130, 28}, true);
  MakeFill(m_CamTransTimingBar, pane, Box(278, 5, 2, 210), aMedGrayColor, false);
  MakeHeading(m_CamTransPathCaption, pane, Box(286, 5, 299, 26), {411, "   Camera Path"}, camera);
  // The smoothing sliders stand at 41 rather than 114, since this pane has no arch or direction
  // controls above them.
  MakeSlider(m_CamTransStartSmoothingSlider, pane,
             {10118, {453, "Start Smoothing"}, 0, 100, 100, Knobs::kOne, 0, false, 287, 41, 143, 28}, true);
  MakeSlider(m_CamTransEndSmoothingSlider, pane,
             {10121, {454, "End Smoothing"}, 0, 100, 100, Knobs::kOne, 0, false, 443, 41, 143, 28}, true);
  MakeFill(m_CamTransPathBars[0], pane, Box(591, 5, 2, 210), aMedGrayColor, false);
  MakeFill(m_CamTransPathBars[1], pane, Box(596, 5, 2, 210), aMedGrayColor, false);
  MakeHeading(m_CamTransActionsCaption, pane, Box(604, 5, 229, 26), {0, ""}, camera);
  // These controls go into the camera pane's own tab order, separate from the one built for the
  // transition pane.
  AddToTabOrder(*pane, {m_CamTransEaseSlider.get(), m_CamTransEaseAmountSlider.get(),
                        m_CamTransStartSmoothingSlider.get(), m_CamTransEndSmoothingSlider.get()});
}
