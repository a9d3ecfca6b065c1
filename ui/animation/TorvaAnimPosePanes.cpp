// The animation window's conversion panes, easy pose pane and pose panes,
// with their controls.
#include "ui/animation/TorvaAnimWindow.h"

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "app/AppStrings.h"
#include "ui/animation/TorvaAnimColors.h"
#include "ui/animation/TorvaAnimPane.h"
#include "ui/animation/TorvaTrackSegmentControl.h"
#include "ui/controls/TorvaDirectionControl.h"
#include "ui/controls/TorvaInteractionControls.h"
#include "ui/controls/TorvaMakeControl.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrCaption.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrFill.h"
#include "ui/toolkit/qrMenu.h"
#include "ui/toolkit/qrPictureButton.h"
#include "ui/toolkit/qrScrollButton.h"

namespace {

using Parts = std::vector<std::unique_ptr<qrWindow>>;

// The panes inside the segment pane and their place there.
constexpr long kInnerLeft = 110, kInnerWidth = 835, kInnerHeight = 240;
// The easy panes' strip below the track area.
constexpr long kEasyWidth = 950, kEasyHeight = 55;
// The two sub-panes of the pose pane share one place.
constexpr long kSubLeft = 604, kSubTop = 31, kSubWidth = 229, kSubHeight = 192;

// The easy convert, advanced convert and easy pose panes' captions.
constexpr const char* kConvertText =
    "This track needs to be converted to the new animation format in order to edit it.\r"
    "Conversion may cause slight changes in position.";

qrRect Box(long left, long top, long width, long height) { return qrRect(left, top, left + width, top + height); }

// Makes a part of a pane, hands it to the window's list of owned parts and
// answers it; a failed allocation escapes as the allocation failure.
template <class T, class... Args>
T* Make(Parts& parts, const char* what, Args&&... args) {
  std::unique_ptr<qrWindow> held(TorvaMakeControl<T>(what, std::forward<Args>(args)...));
  T* made = static_cast<T*>(held.get());
  parts.push_back(std::move(held));
  return made;
}

TorvaAnimPane* MakePane(std::unique_ptr<TorvaAnimPane>& member, qrRect rect, qrWindow* parent, const char* what) {
  member.reset(TorvaMakeControl<TorvaAnimPane>(what, rect, parent));
  return member.get();
}

// A one-pixel outline (a frame, or a line of one pixel's width or height)
// or a filled bar.
void Frame(Parts& parts, qrWindow* pane, qrRect rect, const qrColor& colour) {
  qrColor copy(colour);
  Make<qrFill>(parts, "frame", rect, pane, copy, true);
}
void Bar(Parts& parts, qrWindow* pane, qrRect rect, const qrColor& colour) {
  qrColor copy(colour);
  Make<qrFill>(parts, "bar", rect, pane, copy, false);
}
// Two one-pixel lines that part the groups of an easy pane.
void LinePair(Parts& parts, qrWindow* pane, long x) {
  Frame(parts, pane, Box(x, 2, 1, 46), easyFillerColor1);
  Frame(parts, pane, Box(x + 1, 2, 1, 46), easyFillerColor2);
}
// The two grey bars that close the left-hand part of an advanced pane.
void PaneDivider(Parts& parts, qrWindow* pane) {
  Bar(parts, pane, Box(591, 5, 2, 210), aMedGrayColor);
  Bar(parts, pane, Box(596, 5, 2, 210), aMedGrayColor);
}

// A heading or message: 12-point, centred up and down, filled with the
// colour (the window colour when none).
qrCaption* Heading(Parts& parts, qrWindow* pane, qrRect rect, const char* text, const qrColor* fill) {
  qrColor colour = fill ? *fill : qrColor(qrColor::eUIWindowBackground);
  return Make<qrCaption>(parts, "heading", rect, pane, text, qrCaption::eLargeFont, qrCaption::kCentreDown, &colour,
                         true);
}
// A 9-point label, left aligned on the pane.
qrCaption* Label(Parts& parts, qrWindow* pane, qrRect rect, const char* text) {
  return Make<qrCaption>(parts, "label", rect, pane, text, qrCaption::eSmallFont, 1, nullptr, false);
}
// A 9-point label centred across and filled with the window colour.
qrCaption* FilledLabel(Parts& parts, qrWindow* pane, qrRect rect, const char* text) {
  qrColor colour(qrColor::eUIWindowBackground);
  return Make<qrCaption>(parts, "label", rect, pane, text, qrCaption::eSmallFont, qrCaption::kCentreAcross, &colour,
                         true);
}

qrButton* Button(Parts& parts, qrWindow* pane, qrRect rect, long id, const char* title) {
  return Make<qrButton>(parts, "button", rect, pane, title, id, false, nullptr);
}

// The settings of a slider beyond its range: no decimals and the label
// above the bar everywhere.
struct SliderLook {
  bool edit = true;
  bool logScale = false;
  bool secondKnob = false;
  int second = 0;
  bool middleBar = false;
};
TorvaSliderControl* Slider(Parts& parts, qrWindow* pane, qrRect rect, long id, const char* label, double low,
                           double high, double value, const SliderLook& look) {
  return Make<TorvaSliderControl>(parts, "slider", label, rect, pane, id, low, high, value, 0L, qrSlider::eTextAbove,
                                  look.edit, look.logScale, look.secondKnob, false, look.second, look.middleBar);
}

// The rotation ball with 35 pixels kept for its label, and the scale cube.
TorvaRotationControl* Rotation(Parts& parts, qrWindow* pane, qrRect rect, long id, const char* label, bool edit) {
  return Make<TorvaRotationControl>(parts, "rotation", label, rect, pane, id, 0.0, 0.0, 0.0, 35, false, edit);
}
TorvaScaleControl* Scale(Parts& parts, qrWindow* pane, qrRect rect, long id, const char* label) {
  return Make<TorvaScaleControl>(parts, "scale", label, rect, pane, id, 100.0, 100.0, 100.0, false, true);
}

TorvaCheckboxControl* Checkbox(Parts& parts, qrWindow* pane, qrRect rect, long id, const char* label, bool on) {
  auto* box = Make<TorvaCheckboxControl>(parts, "check box", rect, pane, label, id, true, false, nullptr);
  if (on) box->SetCheckOn();
  return box;
}

struct Item {
  long id;
  long text;
  const char* fallback;
};
// The shuffle menus' items, on the easy pose pane and the pose pane.
std::vector<Item> ShuffleItems() {
  return {{10184, 341, "None"},  {10185, 342, "Mix 2"}, {10186, 343, "Mix 3"},
          {10187, 344, "Mix 4"}, {10188, 345, "Mix 5"}, {10189, 346, "Mix It Up"}};
}

// A 9-point choice menu with a bullet on the current item; with a title
// the label shows the title until another item than the first is chosen,
// without one always the current item.
TorvaMenuControl* ChoiceMenu(Parts& parts, qrWindow* pane, qrRect rect, long id, const char* title,
                             const std::vector<Item>& items) {
  auto* menu = Make<TorvaMenuControl>(parts, "menu", rect, pane, id, false, false, false, nullptr);
  if (title) menu->MakeCommandMenu(title, true, true);
  for (const Item& item : items) menu->AddMenuItem(GetAppText(item.text, item.fallback), item.id);
  return menu;
}

// A sub-menu of a command menu, owned by the menu it is added to.
qrMenu* AddSubMenu(qrMenu* menu, const char* text) {
  qrRect off(-100, -100, -57, -82);
  std::unique_ptr<qrMenu> sub(
      TorvaMakeControl<qrMenu>("sub-menu", off, menu, menu->GetCommandID(), false, false, true, nullptr, true));
  qrMenu* made = sub.get();
  menu->AddSubMenu(text, sub.release());
  return made;
}

// A 9-point command menu whose label is always its title, filled with the
// colour behind the label.
qrMenu* CommandMenu(Parts& parts, qrWindow* pane, qrRect rect, long id, const char* title, const qrColor* fill) {
  qrColor colour = fill ? *fill : qrColor(qrColor::eUIWindowBackground);
  auto* menu = Make<qrMenu>(parts, "menu", rect, pane, id, false, false, false, fill ? &colour : nullptr, true);
  menu->MakeCommandMenu(title, false, false);
  menu->SetMarkLastSelectedSubMenu(false);
  return menu;
}
// A presets menu: save, then rename and delete sub-menus that the presets
// fill, then a divider after which the presets are listed.
qrMenu* PresetsMenu(Parts& parts, qrWindow* pane, qrRect rect, long id, const char* title) {
  qrMenu* menu = CommandMenu(parts, pane, rect, id, title, &TorvaTrackSegmentControl::Color_Pose);
  menu->AddMenuItem(GetAppText(328, "Save Preset..."), 10270);
  AddSubMenu(menu, GetAppText(329, "Rename Preset..."));
  AddSubMenu(menu, GetAppText(330, "Delete Preset"));
  menu->AddDivider();
  return menu;
}

// A picture button; the easy pose pane's show the off picture when the
// pointer is over them and the on picture while pressed.
qrPictureButton* PictureButton(Parts& parts, qrWindow* pane, qrRect rect, long id, long off, long on, bool hover,
                               bool pressed) {
  auto* button = Make<qrPictureButton>(parts, "picture button", rect, pane, id, qrDragCtl::eDragNothing);
  button->SetOffPictureID(off);
  button->SetOnPictureID(on);
  if (hover) {
    button->SetOverPictureID(off);
    button->SetDownPictureID(on);
  }
  if (pressed) button->SetButtonOn();
  return button;
}

// The two tab buttons that switch the pose pane's sub-panes; the one of
// the sub-pane they sit in shows pressed.
void SubPaneTabs(Parts& parts, qrWindow* pane, long actionID, long visID, bool actionPane, qrPictureButton** actionTab,
                 qrPictureButton** visTab) {
  *actionTab = PictureButton(parts, pane, Box(0, 0, 24, 24), actionID, 20441, 20440, false, actionPane);
  *visTab = PictureButton(parts, pane, Box(24, 0, 24, 24), visID, 20443, 20442, false, !actionPane);
}

// One of the typed move fields: its letter above it, the field and its
// spin button beside it, all hidden until "XYZ" is on.
void MoveField(Parts& parts, qrWindow* pane, long x, long id, const char* letter, qrCaption** caption,
               qrEditField** field, qrScrollButton** spin) {
  *caption = Label(parts, pane, Box(x + 21, 53, 8, 10), letter);
  (*caption)->HideWindow();
  qrRect fieldRect = Box(x, 65, 44, 17), spinRect = Box(x + 44, 65, 14, 17);
  *field = Make<qrEditField>(parts, "field", fieldRect, pane, id, true, false, false, false, true);
  (*field)->HideWindow();
  *spin = Make<qrScrollButton>(parts, "spin button", spinRect, pane, id, *field, 1.0, -1.0, 10.0, -10.0);
  (*spin)->SetOffPictureID(20306);
  (*spin)->SetTopOnPictureID(20307);
  (*spin)->SetBottomOnPictureID(20308);
  (*spin)->HideWindow();
}

}  // namespace

void TorvaAnimWindow::CreateEasyConvertAndPosePanes() {
  Parts& parts = m_PosePaneParts.made;
  qrRect segment;
  m_SegmentPane->GetWindowRect(segment);
  const long top = segment.Top();

  TorvaAnimPane* easyConvert = MakePane(m_EasyConvertPane, Box(0, top, kEasyWidth, kEasyHeight), this, "easy convert");
  m_EasyConvertButton = Button(parts, easyConvert, Box(35, 20, 84, 17), 10070, GetAppText(305, "Convert Track"));
  LinePair(parts, easyConvert, 150);
  Heading(parts, easyConvert, Box(170, 5, 582, 40), kConvertText, nullptr);

  TorvaAnimPane* convert =
      MakePane(m_ConvertPane, Box(kInnerLeft, 0, kInnerWidth, kInnerHeight), m_SegmentPane.get(), "advanced convert");
  Heading(parts, convert, Box(20, 5, 582, 40), kConvertText, nullptr);
  m_ConvertButton = Button(parts, convert, Box(20, 47, 84, 17), 10070, GetAppText(305, "Convert Track"));

  TorvaAnimPane* easy = MakePane(m_EasyPosePane, Box(0, top, kEasyWidth, kEasyHeight), this, "easy pose");
  m_EasyResetPoseButton = Button(parts, easy, Box(35, 20, 84, 17), 10072, GetAppText(308, "Reset Pose"));
  SliderLook plain;
  plain.edit = false;
  m_EasySpreadSlider =
      Slider(parts, easy, Box(158, 20, 143, 28), 10181, GetAppText(339, "Bunch/Spread"), -200, 300, 0, plain);
  m_EasyRandomizeSlider =
      Slider(parts, easy, Box(320, 20, 143, 28), 10210, GetAppText(374, "Randomize"), 0, 100, 0, plain);
  m_EasyShuffleMenu = ChoiceMenu(parts, easy, Box(486, 20, 128, 17), 10183, GetAppText(340, "Shuffle"), ShuffleItems());
  m_EasyLocalRotation =
      Rotation(parts, easy, Box(650, 2, 83, 105), 10227, GetAppText(383, "Rotate\rAround\rLocal\rCenters"), false);
  SliderLook edit;
  m_EasyMoveSlider = Slider(parts, easy, Box(758, 20, 141, 28), 10218, GetAppText(381, "Move"), 0, 2000, 0, edit);
  m_EasyMoveUpButton = PictureButton(parts, easy, Box(916, 5, 14, 14), 10220, 20434, 20429, true, false);
  m_EasyMoveLeftButton = PictureButton(parts, easy, Box(902, 19, 14, 14), 10221, 20435, 20430, true, false);
  m_EasyMoveDownButton = PictureButton(parts, easy, Box(916, 33, 14, 14), 10222, 20436, 20431, true, false);
  m_EasyMoveRightButton = PictureButton(parts, easy, Box(930, 19, 14, 14), 10223, 20437, 20432, true, false);
  m_EasyMoveCentreButton = PictureButton(parts, easy, Box(916, 19, 14, 14), 10224, 20438, 20439, true, true);
  for (long x : {150, 311, 471, 632, 748}) LinePair(parts, easy, x);
  m_EasyCameraPoseCaption =
      Heading(parts, easy, Box(150, 15, 582, 26),
              GetAppText(336, "     Use the tools in the Scene Preview window to set camera poses."), nullptr);
}

void TorvaAnimWindow::CreatePosePanes() {
  Parts& parts = m_PosePaneParts.made;
  const qrColor& poseColour = TorvaTrackSegmentControl::Color_Pose;
  TorvaAnimPane* pose =
      MakePane(m_PosePane, Box(kInnerLeft, 0, kInnerWidth, kInnerHeight), m_SegmentPane.get(), "pose pane");
  SliderLook edit;

  // Start position and spread.
  m_PosePresetsMenu = PresetsMenu(parts, pose, Box(397, 9, 147, 17), 10266, GetAppText(337, "Pose Presets"));
  Heading(parts, pose, Box(3, 5, 582, 26), GetAppText(334, "     Pose Positioning"), &poseColour);
  m_StartAtCenterCheckbox =
      Checkbox(parts, pose, Box(17, 40, 107, 17), 10179, GetAppText(338, "Start At Center"), false);
  Frame(parts, pose, Box(4, 35, 128, 28), frameColor);
  m_PoseSpreadSlider =
      Slider(parts, pose, Box(6, 78, 125, 28), 10180, GetAppText(339, "Bunch/Spread"), -200, 300, 0, edit);
  Frame(parts, pose, Box(4, 71, 128, 40), frameColor);
  m_PoseRandomizeSlider =
      Slider(parts, pose, Box(6, 131, 125, 28), 10209, GetAppText(374, "Randomize"), 0, 100, 0, edit);
  Frame(parts, pose, Box(4, 124, 128, 42), frameColor);
  m_PoseShuffleMenu = ChoiceMenu(parts, pose, Box(15, 187, 105, 17), 10182, GetAppText(340, "Shuffle"), ShuffleItems());
  Frame(parts, pose, Box(4, 178, 128, 34), frameColor);

  // Distribution shape. The item identifiers are the shape codes of the
  // animation model, which has none for 10198 to 10200.
  m_DistributeMenu = ChoiceMenu(parts, pose, Box(154, 51, 105, 17), 10190, GetAppText(347, "Distribute"),
                                {{10191, 341, "None"},
                                 {10192, 349, "Horizontal Line"},
                                 {10193, 350, "Vertical Line"},
                                 {10194, 351, "Circle X"},
                                 {10195, 352, "Circle Y"},
                                 {10196, 353, "Circle Z"},
                                 {10197, 354, "Square"},
                                 {10201, 358, "Cylinder Wrap"}});
  SliderLook logarithmic;
  logarithmic.logScale = true;
  m_ShapeSlider1 = Slider(parts, pose, Box(145, 88, 124, 28), 10202, GetAppText(348, ""), 100, 1000, 100, logarithmic);
  m_ShapeSlider1->DisableControl();
  m_ShapeSlider2 = Slider(parts, pose, Box(145, 130, 124, 28), 10203, GetAppText(348, ""), 0, 100, 50, edit);
  m_ShapeSlider2->DisableControl();
  m_BendMenu = ChoiceMenu(parts, pose, Box(150, 130, 114, 17), 10205, nullptr, {});
  m_BendMenu->AddMenuItem("Horizontal Bend", 10208);
  m_BendMenu->AddMenuItem("Vertical Bend", 10207);
  m_BendMenu->HideWindow();
  m_BendCheckbox = Checkbox(parts, pose, Box(197, 156, 20, 17), 10206, "", true);
  m_BendCheckbox->HideWindow();
  m_RotateAroundCaption = FilledLabel(parts, pose, Box(150, 173, 114, 17), GetAppText(372, "Rotate Around"));
  m_RotateAroundCaption->HideWindow();
  m_CylinderCenterCaption = FilledLabel(parts, pose, Box(150, 188, 114, 17), GetAppText(373, "Cylinder Center"));
  m_CylinderCenterCaption->HideWindow();
  SliderLook middle;
  middle.middleBar = true;
  m_ShapeSlider3 = Slider(parts, pose, Box(145, 171, 124, 28), 10204, GetAppText(348, ""), 1, 10, 1, middle);
  m_ShapeSlider3->DisableControl();
  Frame(parts, pose, Box(144, 35, 126, 177), frameColor);

  // Scale.
  m_GlobalScale = Scale(parts, pose, Box(288, 41, 86, 77), 10212, GetAppText(376, "Global Scale"));
  Frame(parts, pose, Box(287, 124, 87, 1), frameColor);
  m_LocalScale = Scale(parts, pose, Box(288, 130, 86, 77), 10211, GetAppText(375, "Local Scale"));
  Frame(parts, pose, Box(282, 35, 98, 177), frameColor);

  // Move.
  Label(parts, pose, Box(400, 40, 25, 17), GetAppText(381, "Move"));
  m_MoveXYZCheckbox = Checkbox(parts, pose, Box(439, 38, 40, 17), 10213, GetAppText(377, "XYZ"), false);
  MoveField(parts, pose, 394, 10214, GetAppText(378, "X"), &m_MoveXCaption, &m_MoveXField, &m_MoveXSpin);
  MoveField(parts, pose, 457, 10215, GetAppText(379, "Y"), &m_MoveYCaption, &m_MoveYField, &m_MoveYSpin);
  MoveField(parts, pose, 520, 10216, GetAppText(380, "Z"), &m_MoveZCaption, &m_MoveZField, &m_MoveZSpin);
  m_PoseMoveSlider = Slider(parts, pose, Box(391, 55, 141, 28), 10217, "", 0, 2000, 0, edit);
  qrRect sphere = Box(533, 39, 45, 45);
  m_PoseMoveDirection = Make<TorvaDirectionControl>(parts, "direction", "", sphere, pose, 10219, 0.0, 0.0, true);
  Frame(parts, pose, Box(390, 35, 192, 53), frameColor);

  // Rotation.
  m_CommonCenterRotation =
      Rotation(parts, pose, Box(398, 103, 83, 105), 10225, GetAppText(382, "Rotate\rAround\rCommon\rCenter"), true);
  m_LocalCentersRotation =
      Rotation(parts, pose, Box(493, 103, 83, 105), 10226, GetAppText(383, "Rotate\rAround\rLocal\rCenters"), true);
  Frame(parts, pose, Box(390, 96, 192, 116), frameColor);
  PaneDivider(parts, pose);

  // The actions, with their two sub-panes in one place.
  m_PoseActionPresetsMenu =
      PresetsMenu(parts, pose, Box(706, 9, 123, 17), 10267, GetAppText(384, "Pose Action Presets"));
  Heading(parts, pose, Box(604, 5, 229, 26), GetAppText(385, "   Pose Actions"), &poseColour);
  TorvaAnimPane* action =
      MakePane(m_PoseActionPane, Box(kSubLeft, kSubTop, kSubWidth, kSubHeight), pose, "pose action sub-pane");
  action->ShowWindow();
  TorvaAnimPane* vis =
      MakePane(m_PoseVisPane, Box(kSubLeft, kSubTop, kSubWidth, kSubHeight), pose, "pose visibility sub-pane");

  SubPaneTabs(parts, action, 10228, 10229, true, &m_ActionPaneActionTab, &m_ActionPaneVisTab);
  m_PoseGroupingMenu =
      CommandMenu(parts, action, Box(60, 10, 128, 17), 10088, GetAppText(412, "Pose Grouping"), nullptr);
  // "Make Group..." reports what the transition pane's "Make Hard Group..."
  // reports.
  m_PoseGroupingMenu->AddMenuItem(GetAppText(414, "Make Group..."), 10096);
  qrMenu* byText = AddSubMenu(m_PoseGroupingMenu, GetAppText(416, "Group Text By"));
  byText->AddMenuItem(GetAppText(417, "Text Block"), 10090);
  byText->AddMenuItem(GetAppText(418, "Paragraph"), 10091);
  byText->AddMenuItem(GetAppText(419, "Line"), 10092);
  byText->AddMenuItem(GetAppText(420, "Word"), 10093);
  byText->AddMenuItem(GetAppText(421, "Character"), 10094);
  m_PoseGroupingMenu->AddMenuItem(GetAppText(422, "Make Independent"), 10097);
  m_PoseGroupingMenu->AddDivider();
  m_PoseGroupingMenu->AddMenuItem(GetAppText(424, "Animation On"), 10099);
  m_PoseGroupingMenu->AddMenuItem(GetAppText(423, "Animation Off"), 10098);
  m_PoseGroupingMenu->AddDivider();
  AddSubMenu(m_PoseGroupingMenu, GetAppText(428, "Add To Group"));
  AddSubMenu(m_PoseGroupingMenu, GetAppText(430, "Rename Group..."));
  m_PoseGroupingMenu->AddDivider();
  AddSubMenu(m_PoseGroupingMenu, GetAppText(431, "Select \\ Structure"));
  m_PoseGroupingMenu->AddMenuItem(GetAppText(427, "Select All"), 10102);
  m_PoseActionMenu = ChoiceMenu(parts, action, Box(60, 35, 128, 17), 10230, GetAppText(386, "Action"),
                                {{10231, 387, "Hold Still"},
                                 {10232, 388, "Title Roll Up"},
                                 {10233, 389, "Title Roll Down"},
                                 {10234, 390, "Title Crawl Right"},
                                 {10235, 391, "Title Crawl Left"},
                                 {10236, 392, "Pitch X"},
                                 {10237, 393, "Spin Y"},
                                 {10238, 394, "Roll Z"},
                                 {10239, 395, "Free Tumble"},
                                 {10240, 396, "Offset"},
                                 {10241, 397, "Free Offset"},
                                 {10242, 398, "Free Offset w/ Tumble"},
                                 {10243, 399, "Free Arches"}});
  SliderLook timing;
  timing.secondKnob = true;
  timing.second = 100;
  timing.middleBar = true;
  m_PoseActionTimingSlider =
      Slider(parts, action, Box(50, 64, 144, 28), 10244, GetAppText(304, "Timing"), 0, 100, 100, timing);
  m_PoseActionTimingSlider->SetHardLimits(0, 100);
  qrRect dial = Box(61, 104, 124, 40);
  m_PoseActionRotationKnob = Make<TorvaDirectionKnobControl>(parts, "knob", GetAppText(403, "Rotation"), dial, action,
                                                             10245, 0.0, 360.0, false, true);
  m_PoseActionRotationKnob->DisableControl();
  Frame(parts, action, Box(60, 99, 126, 50), frameColor);
  m_PoseActionValueSlider = Slider(parts, action, Box(50, 154, 144, 28), 10246, GetAppText(476, ""), 0, 100, 0, edit);
  m_PoseActionValueSlider->DisableControl();
  m_PoseOffsetYSlider = Slider(parts, action, Box(50, 126, 144, 28), 10247, "Offset Y", -500, 500, 0, edit);
  m_PoseOffsetYSlider->HideWindow();
  m_PoseOffsetXSlider = Slider(parts, action, Box(50, 98, 144, 28), 10248, "Offset X", -500, 500, 0, edit);
  m_PoseOffsetXSlider->HideWindow();
  m_UseCommonCenterCheckbox = Checkbox(parts, action, Box(50, 154, 144, 28), 10249, "Use Common Center", false);
  m_UseCommonCenterCheckbox->HideWindow();

  SubPaneTabs(parts, vis, 10250, 10251, false, &m_VisPaneActionTab, &m_VisPaneVisTab);
  m_PoseVisibilityMenu = ChoiceMenu(
      parts, vis, Box(60, 35, 128, 17), 10252, nullptr,
      {{10253, 495, "Visible"}, {10254, 496, "Invisible"}, {10255, 497, "Fade On"}, {10256, 498, "Fade Off"}});
  m_PoseVisibilityMenu->SelectItemByID(10253);
  SliderLook visTiming;
  visTiming.secondKnob = true;
  visTiming.second = 100;
  m_PoseVisTimingSlider =
      Slider(parts, vis, Box(50, 64, 143, 28), 10257, GetAppText(304, "Timing"), 0, 100, 0, visTiming);
  m_PoseVisTimingSlider->SetHardLimits(0, 100);

  // Hidden and disabled controls stay in the chain: the Tab key skips them
  // while they are.
  for (qrControl* control : std::initializer_list<qrControl*>{
           m_PoseSpreadSlider, m_PoseRandomizeSlider, m_ShapeSlider1, m_ShapeSlider2, m_ShapeSlider3, m_GlobalScale,
           m_LocalScale, m_MoveXField, m_MoveYField, m_MoveZField, m_PoseMoveSlider, m_CommonCenterRotation,
           m_LocalCentersRotation, m_PoseActionTimingSlider, m_PoseActionRotationKnob, m_PoseOffsetXSlider,
           m_PoseOffsetYSlider, m_PoseActionValueSlider, m_PoseVisTimingSlider})
    pose->AddTabControl(control);

  // The camera pose pane: headings and a message only.
  const qrColor& cameraColour = TorvaTrackSegmentControl::Color_Camera_Pose;
  TorvaAnimPane* camera =
      MakePane(m_CamPosePane, Box(kInnerLeft, 0, kInnerWidth, kInnerHeight), m_SegmentPane.get(), "camera pose pane");
  Heading(parts, camera, Box(3, 5, 582, 26), GetAppText(335, "     Pose Positioning"), &cameraColour);
  Heading(parts, camera, Box(3, 45, 582, 26),
          GetAppText(336, "     Use the tools in the Scene Preview window to set camera poses."), nullptr);
  PaneDivider(parts, camera);
  Heading(parts, camera, Box(604, 5, 229, 26), "", &cameraColour);
}
