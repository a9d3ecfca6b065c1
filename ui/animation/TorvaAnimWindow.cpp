/*
 * Builds the animation window, keeps its controls in step with the track manager and routes its
 * commands and keys. The constructor creates the platform window, then the top bar, track area and
 * panes; SetupInterface copies frames, rates and work area from m_Tracks into them. OnCommand
 * sorts a command by identifier to a group handler and may pass the rest to the parent window,
 * while keys move the frame, reach the selected segment or start play. The motion blur, shutter
 * and frame rate controls exist in the standalone build alone, so their users ask IsStandalone or
 * test the pointer.
 */
#include "app/AppStrings.h"
#include "ui/animation/TorvaAnimWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "animation/AnimPose.h"
#include "animation/AnimTrack.h"
#include "animation/AnimTrackSegment.h"
#include "app/TorvaApp.h"
#include "app/TorvaAppAE.h"
#include "app/TorvaOptionsWindow.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "render/driver/TorvaRenderer.h"
#include "app/tracks/TorvaTrackManager.h"
#include "app/undo/VeskUndo.h"
#include "core/CString.h"
#include "scene/Camera.h"
#include "scene/SceneX.h"
#include "scene/TimingMember.h"
#include "platform/quickdraw/QDState.h"
#include "platform/quickdraw/Regions.h"
#include "platform/toolbox/EventManager.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/Windows.h"
#include "ui/animation/TorvaAnimColors.h"
#include "ui/animation/TorvaAnimPane.h"
#include "ui/animation/TorvaAnimWindowLink.h"
#include "ui/animation/TorvaMultiTrackControl.h"
#include "ui/animation/TorvaTrackControl.h"
#include "ui/animation/TorvaTrackSegmentControl.h"
#include "ui/animation/qrTimeline.h"
#include "ui/controls/TorvaMakeControl.h"
#include "ui/panels/TorvaHelpDialog.h"
#include "ui/panels/TorvaValueDialog.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrCaption.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrFill.h"
#include "ui/toolkit/qrMenu.h"
#include "ui/toolkit/qrPaintDevice.h"
#include "ui/toolkit/qrPictureButton.h"
#include "ui/toolkit/qrSlider.h"

namespace {

constexpr long kBackgroundPicture = 28086;

// qrRect takes edges, not a size: Box(15, 7, 43, 15) gives left 15, top 7, right 58 and bottom 22.
qrRect Box(int left, int top, int width, int height) { return qrRect(left, top, left + width, top + height); }

// Without a fill the caption gets a null colour and a false flag, and the background colour put
// into the local is not used. With a fill, the address of the local copy is passed.
std::unique_ptr<qrCaption> MakeCaption(const char* what, qrRect rect, qrWindow* parent, const char* text,
                                       qrCaption::eFontSpecs font, int layout, const qrColor* fill = nullptr,
                                       int dx = 0, int dy = 0) {
  qrColor colour = fill ? *fill : qrColor(qrColor::eUIWindowBackground);
  return std::unique_ptr<qrCaption>(TorvaMakeControl<qrCaption>(what, rect, parent, text, font, layout,
                                                                fill ? &colour : nullptr, fill != nullptr, dx, dy));
}

std::unique_ptr<qrEditField> MakeField(const char* what, qrRect rect, qrWindow* parent, long id, int value) {
  std::unique_ptr<qrEditField> field(TorvaMakeControl<qrEditField>(what, rect, parent, id, true));
  field->SetInt(value);
  return field;
}

// The large menus of whole-animation presets: the label is always the title.
std::unique_ptr<qrMenu> MakeAnimMenu(const char* what, qrRect rect, qrWindow* parent, long id, const char* title) {
  std::unique_ptr<qrMenu> menu(TorvaMakeControl<qrMenu>(what, rect, parent, id, true));
  menu->MakeCommandMenu(title, false, false);
  menu->SetMarkLastSelectedSubMenu(false);
  return menu;
}

std::unique_ptr<qrButton> MakeTryButton(const char* what, qrRect rect, qrWindow* parent, long id) {
  qrColor colour = tryColor;
  return std::unique_ptr<qrButton>(
      TorvaMakeControl<qrButton>(what, rect, parent, GetAppText(333, "TRY"), id, true, &colour));
}

// Called after a menu's own items are in, so that the preset entries follow them. Both sub-menus
// are made with the menu's own command identifier, while saving has an identifier of its own in
// saveID.
void AddPresetItems(qrMenu& menu, long saveID) {
  menu.AddDivider();
  menu.AddMenuItem(GetAppText(328, "Save Preset..."), saveID);
  // The menu owns its sub-menus; they start empty.
  qrRect none;
  const long id = menu.GetCommandID();
  menu.AddSubMenu(GetAppText(329, "Rename Preset..."),
                  TorvaMakeControl<qrMenu>("preset sub-menu", none, &menu, id, false, false, true));
  menu.AddSubMenu(GetAppText(330, "Delete Preset"),
                  TorvaMakeControl<qrMenu>("preset sub-menu", none, &menu, id, false, false, true));
  menu.AddDivider();
}

// Arrow keys, Backspace, forward delete, Home and space.
enum : long {
  kHomeKey = 1,
  kBackspaceKey = 8,
  // The four arrows must stay consecutive: OnKeyDown tests them as one range, 28 to 31.
  kLeftKey = 28,
  kRightKey = 29,
  kUpKey = 30,
  kDownKey = 31,
  kSpaceKey = 32,
  kDeleteKey = 127
};

}  // namespace

// Makes a window without a parent and takes its final position from the frame's top left corner.
TorvaAnimWindow::TorvaAnimWindow(qrRect& frame, const char* title, TorvaTrackManager& tracks)
    : TorvaAnimWindow(frame, nullptr, title, static_cast<int>(frame.left), static_cast<int>(frame.top), tracks) {}

TorvaAnimWindow::TorvaAnimWindow(qrRect& rect, qrWindow* parent, const char* name, int x, int y,
                                 TorvaTrackManager& tracks)
    : qrTabbedWindow(rect, parent, const_cast<char*>(name ? name : ""), false, false, parent == nullptr, false,
                     parent == nullptr),
      m_Tracks(tracks) {
  Initialize();
  // The platform window takes the rectangle; the window's own rectangle is
  // then its client area, so that its children paint where they sit.
  DoWindowCreate();
  SetBGBitmapID(kBackgroundPicture);
  SetBGColor(qrColor(qrColor::eUIWindowBackground));

  // The top bar is laid out from the width of m_Rect, so it has to follow DoWindowCreate, which
  // settles that rectangle.
  CreateTopBar();
  CreateTransportButtons();
  if (IsStandalone()) CreateFrameRateMenu();
  CreateTrackArea();

  // The segment pane comes before the reset buttons, which take m_SegmentPane as their parent. The
  // preset and track menus are filled after all the panes are built.
  CreateSegmentPane();
  CreateEasyConvertAndPosePanes();
  CreateSegmentResetButtons();
  CreatePosePanes();
  CreateEasyTransPane();
  CreateTransPane();
  CreateResetTransitionButton();
  CreateTransPaneContents();

  ReloadPresetsLists();
  SetupTrackMenu();
  m_SegmentPane->ShowWindow();
  MoveWindow(x, y);
  SetFocusWindow(this);
}

// The base's reset is not repeated: it would forget the window's rectangle
// and parent.
void TorvaAnimWindow::Initialize() {
  // Zero means that no press of the space key is pending; OnKeyDown and OnKeyUp both rely on it.
  m_SpaceDownTick = 0;
  m_Playing = false;
  m_Interacting = false;
  m_LastObjectPreset.clear();
  m_LastCameraPreset.clear();
}

// The buffer must hold at least 16 characters, 15 for the name and one for the terminator.
void TorvaAnimWindow::GetWinTypeName(char* buf) { std::strcpy(buf, "TorvaAnimWindow"); }

// Without an application object the answer is false, so the window then behaves as the plug-in's
// does.
bool TorvaAnimWindow::IsStandalone() const {
  const TorvaApp* app = GetApp();
  return app && app->Deliverable() == eDeliverable::kStandalone;
}

// Controls on the right are placed from the window's width, and SetupUI repeats the same offsets
// when the width changes. A position changed here has to be changed there as well.
void TorvaAnimWindow::CreateTopBar() {
  const int w = static_cast<int>(m_Rect.Width());
  qrRect r = Box(15, 7, 43, 15);
  m_EasyRadio.reset(TorvaMakeControl<qrCheckbox>("Easy radio", r, this, GetAppText(261, "Easy"), kEasyID, true, true));
  r = Box(79, 7, 65, 15);
  m_AdvancedRadio.reset(
      TorvaMakeControl<qrCheckbox>("Advanced radio", r, this, GetAppText(262, "Advanced"), kAdvancedID, true, true));
  const TorvaApp* app = GetApp();
  // Both radios are made unchecked by this method's own logic until here, where exactly one is
  // set: Advanced if the scene manager asks for it, and Easy otherwise, also when there is no
  // scene manager.
  const TorvaSceneManager* scenes = app ? app->GetSceneManager() : nullptr;
  (scenes && scenes->GetIsAnimAdvanced() ? m_AdvancedRadio : m_EasyRadio)->SetCheckOn();

  r = Box(10, 39, 130, 17);
  m_TrackMenu.reset(TorvaMakeControl<qrMenu>("Track Commands menu", r, this, kTrackMenuID));
  m_TrackMenu->MakeCommandMenu(GetAppText(272, "Track Commands"), false, false);
  m_TrackMenu->SetMarkLastSelectedSubMenu(false);

  m_ObjectAnimMenu = MakeAnimMenu("Object Animations menu", Box(200, 7, 160, 25), this, kObjectAnimMenuID,
                                  GetAppText(258, "Object Animations"));
  m_ObjectAnimMenu->AddMenuItem(GetAppText(293, "Add Object Pose"), kAddPose);
  m_ObjectAnimMenu->AddMenuItem(GetAppText(296, "Set As Starting Position"), 10051);
  m_ObjectAnimMenu->AddMenuItem(GetAppText(297, "Reverse Arch Direction"), 10052);
  AddPresetItems(*m_ObjectAnimMenu, 10270);
  m_ObjectTryButton = MakeTryButton("object TRY button", Box(370, 7, 35, 25), this, kObjectTryID);

  m_CameraAnimMenu = MakeAnimMenu("Camera Animations menu", Box(429, 7, 160, 25), this, kCameraAnimMenuID,
                                  GetAppText(259, "Camera Animations"));
  m_CameraAnimMenu->AddMenuItem(GetAppText(295, "Add Camera Pose"), 10049);
  AddPresetItems(*m_CameraAnimMenu, 10273);
  m_CameraTryButton = MakeTryButton("camera TRY button", Box(599, 7, 35, 25), this, kCameraTryID);

  if (IsStandalone()) {
    r = Box(w - 298, 7, 150, 17);
    m_MotionBlurMenu.reset(TorvaMakeControl<qrMenu>("motion blur menu", r, this, kMotionBlurMenuID));
    // The item identifiers are the pass counts themselves, with 1 for Off and -1 for a custom
    // count. SetupStandaloneInterface selects the entry by that number.
    m_MotionBlurMenu->AddMenuItem("Off", 1);
    for (int passes : {4, 6, 8, 12, 16})
      m_MotionBlurMenu->AddMenuItem(("Motion Blur - " + std::to_string(passes) + " Passes").c_str(), passes);
    m_MotionBlurMenu->AddMenuItem("Custom Motion Blur...", -1);
    m_MotionBlurMenu->MakeCommandMenu("Motion Blur Off", true, true);
    r = Box(w - 138, 4, 140, 28);
    m_ShutterSlider.reset(TorvaMakeControl<qrSlider>("shutter angle slider", "Shutter Angle", r, this, kShutterID, 0.0,
                                                     360.0, 180.0, 0L, qrSlider::eTextAbove, true));
    // The angle has no use while blur is off; SetupStandaloneInterface enables the slider once
    // there is more than one pass.
    m_ShutterSlider->DisableControl();
  }

  m_StartCaption =
      MakeCaption("Start caption", Box(w - 320, 39, 23, 12), this, GetAppText(301, "Start"), qrCaption::eSmallFont, 1);
  m_StartField = MakeField("Start field", Box(w - 290, 37, 60, 17), this, kStartID, 0);
  AddTabControl(m_StartField.get());
  m_DurationCaption = MakeCaption("Duration caption", Box(w - 218, 39, 40, 12), this, GetAppText(303, "Duration"),
                                  qrCaption::eSmallFont, 1);
  m_DurationField = MakeField("Duration field", Box(w - 174, 37, 60, 17), this, kDurationID, 300);
  // The plug-in's duration follows the host's composition.
  if (IsStandalone())
    AddTabControl(m_DurationField.get());
  else
    m_DurationField->DisableControl();
}

void TorvaAnimWindow::CreateFrameRateMenu() {
  qrRect r = Box(static_cast<int>(m_Rect.Width()) - 100, 37, 75, 17);
  m_FrameRateMenu.reset(TorvaMakeControl<qrMenu>("frame rate menu", r, this, kFrameRateMenuID));
  m_FrameRateMenu->AddMenuItem("Show Time Code", 10058);
  m_FrameRateMenu->AddMenuItem("Show Frames", 10059);
  m_FrameRateMenu->AddDivider();
  static const char* const kRates[] = {"15 FPS", "24 FPS", "25 FPS", "29.97 FPS", "30 FPS", "Custom..."};
  // The divider takes up position 2, so the rates stand at positions 3 to 7 and Custom at 8. For
  // 29.97 FPS, i is 3, which gives identifier 10063 at position 6.
  for (long i = 0; i < 6; ++i) m_FrameRateMenu->AddMenuItem(kRates[i], 10060 + i);
  // The rates are chosen apart from the time display.
  m_FrameRateMenu->SetBottomGroupStartIndex(3);
  m_FrameRateMenu->MakeCommandMenu("", true, true);
  // Two selections, one for each group: time code at position 0 above the divider and 30 FPS at
  // position 7 below it.
  m_FrameRateMenu->SetItemSelected(0);
  m_FrameRateMenu->SetItemSelected(7);
}

void TorvaAnimWindow::CreateTrackArea() {
  qrRect area = Box(0, kTrackAreaTop, kTrackAreaWidth, kTrackAreaHeight);
  // m_MultiTrack is a plain pointer that this window owns; the destructor deletes it.
  m_MultiTrack = TorvaMakeControl<TorvaMultiTrackControl>("track area", "Tracks", area, this, 0);
  m_Link = std::make_unique<TorvaAnimWindowLink>(*this);
  // The track manager is handed a plain pointer to the link, which the window goes on owning. The
  // destructor has to withdraw it before the link is destroyed.
  m_Tracks.SetTrackArea(m_Link.get());
  m_MultiTrack->EnableTwirly(false);
}

void TorvaAnimWindow::CreateSegmentPane() {
  qrRect rect(0, kPanesTop, 950, kPanesTop + 225);
  m_SegmentPane.reset(TorvaMakeControl<TorvaAnimPane>("segment pane", rect, this));
  qrWindow* pane = m_SegmentPane.get();
  m_SegmentCaption =
      MakeCaption("segment time caption", Box(8, 6, 85, 45), pane, GetAppText(323, "Segment\rTime"),
                  qrCaption::eLargeFont, qrCaption::kCentreAcross | qrCaption::kCentreDown, &bkColor, 0, 1);
  m_SegStartCaption = MakeCaption("segment Start caption", Box(15, 61, 70, 12), pane, GetAppText(301, "Start"),
                                  qrCaption::eSmallFont, qrCaption::kCentreAcross, &bkColor);
  m_SegStartField = MakeField("segment Start field", Box(11, 77, 77, 17), pane, kSegStartID, 0);
  // The segment fields are registered with their own pane, while the Start and Duration fields are
  // registered with the window.
  m_SegmentPane->AddTabControl(m_SegStartField.get());
  m_SegEndCaption = MakeCaption("segment End caption", Box(15, 100, 70, 12), pane, GetAppText(302, "End"),
                                qrCaption::eSmallFont, qrCaption::kCentreAcross, &bkColor);
  m_SegEndField = MakeField("segment End field", Box(11, 116, 77, 17), pane, kSegEndID, 50);
  m_SegmentPane->AddTabControl(m_SegEndField.get());
  qrColor grey = aMedGrayColor;
  qrRect r = Box(99, 5, 2, 210);
  m_SegmentBar1.reset(TorvaMakeControl<qrFill>("segment pane bar", r, pane, grey));
  r = Box(104, 5, 2, 210);
  m_SegmentBar2.reset(TorvaMakeControl<qrFill>("segment pane bar", r, pane, grey));
}

void TorvaAnimWindow::CreateSegmentResetButtons() {
  qrWindow* pane = m_SegmentPane.get();
  const struct {
    // A reference to the member, so that the loop below stores each new button in the window
    // itself and not in the table.
    std::unique_ptr<qrButton>& button;
    long text;
    const char* fallback;
    long id;
    int top;
  } buttons[] = {{m_ResetTweaksButton, 306, "Reset Tweaks", kResetTweaksID, 154},
                 {m_ResetPoseButton, 308, "Reset Pose", kResetPoseID, 176},
                 {m_ResetAllButton, 309, "Reset All", kResetAllID, 198}};
  for (const auto& b : buttons) {
    qrRect r = Box(8, b.top, 84, 17);
    b.button.reset(TorvaMakeControl<qrButton>("segment reset button", r, pane, GetAppText(b.text, b.fallback), b.id));
  }
}

void TorvaAnimWindow::CreateResetTransitionButton() {
  // This is the same rectangle as Reset Pose has in CreateSegmentResetButtons, so the two must not
  // be visible together; ShowTransitionPane hides the one when it shows the other.
  qrRect r = Box(8, 176, 84, 17);
  m_ResetTransButton.reset(TorvaMakeControl<qrButton>("Reset Transition button", r, m_SegmentPane.get(),
                                                      GetAppText(307, "Reset Transition"), kResetTransID));
}

TorvaAnimWindow::~TorvaAnimWindow() {
  // The track manager lets go of the link while the link still exists, since members are destroyed
  // after this body. The event code then forgets the window before the track area is deleted.
  m_Tracks.ForgetTrackArea(m_Link.get());
  qrEvent::ForgetWindow(this);
  delete m_MultiTrack;
}

bool TorvaAnimWindow::OnCommand(qrEvent& event) {
  // The base class has the first choice; a command it handles does not reach the groups below.
  if (qrTabbedWindow::OnCommand(event)) return true;
  using Handler = bool (TorvaAnimWindow::*)(qrEvent&);
  // Each group's identifiers as pairs of first and last.
  static constexpr long kTop[] = {10001, 10001, 10012, 10017, 10019, 10020, 10023, 10023, 10029,
                                  10029, 10042, 10042, 10047, 10048, 10051, 10052, 10055, 10057,
                                  10067, 10067, 10069, 10070, 10075, 10085, 10260, 10263};
  // A single identifier is written twice: 10074, 10074 matches just that one, while 10202, 10206
  // matches the five from 10202 to 10206. An entry left without its partner would shift the pairs
  // after it.
  static constexpr long kPose[] = {10071, 10072, 10074, 10074, 10088, 10088, 10179, 10180, 10182, 10182, 10190,
                                   10190, 10202, 10206, 10209, 10209, 10211, 10217, 10219, 10219, 10225, 10226,
                                   10229, 10230, 10244, 10250, 10252, 10252, 10257, 10257, 10266, 10267};
  static constexpr long kTrans[] = {10073, 10073, 10103, 10104, 10115, 10116, 10119, 10119, 10122, 10122, 10124,
                                    10125, 10127, 10132, 10134, 10137, 10140, 10140, 10143, 10144, 10154, 10160,
                                    10171, 10171, 10173, 10173, 10178, 10178, 10258, 10259, 10268, 10269};
  static constexpr long kEasy[] = {10105, 10105, 10117, 10117, 10120, 10120, 10123, 10123, 10126,
                                   10126, 10133, 10133, 10138, 10138, 10181, 10181, 10183, 10183,
                                   10210, 10210, 10218, 10218, 10220, 10224, 10227, 10227};
  static constexpr long kCam[] = {10118, 10118, 10121, 10121, 10139, 10139, 10141, 10141};
  const struct {
    const long* ids;
    size_t count;
    Handler handler;
  } groups[] = {{kTop, std::size(kTop), &TorvaAnimWindow::OnCommandTopEvents},
                {kPose, std::size(kPose), &TorvaAnimWindow::OnCommandPoseEvents},
                {kTrans, std::size(kTrans), &TorvaAnimWindow::OnCommandTransEvents},
                {kEasy, std::size(kEasy), &TorvaAnimWindow::OnCommandEasyEvents},
                {kCam, std::size(kCam), &TorvaAnimWindow::OnCommandCamEvents}};
  const long id = event.m_SenderID;
  // The first matching range wins, so the groups must not overlap. 10073 falls between the pose
  // pairs 10071 to 10072 and 10074, and so reaches the transition handler. The handler's answer is
  // returned as it is.
  for (const auto& group : groups)
    for (size_t i = 0; i + 1 < group.count; i += 2)
      if (id >= group.ids[i] && id <= group.ids[i + 1]) return (this->*group.handler)(event);
  // A drag under way reports negative codes: it stays here.
  if (event.m_Message < 0) return false;
  // The parent sees the command, but its answer is dropped and the command is still reported as
  // not handled.
  if (qrWindow* parent = GetParentWindow()) parent->OnCommand(event);
  return false;
}

bool TorvaAnimWindow::OnPaint(qrEvent&) {
  qrPaintDevice device(this);
  DrawTopParentBGToChild(&device);
  return true;
}

void TorvaAnimWindow::Activate() { SetFocusWindow(this); }

bool TorvaAnimWindow::OnMouseDown(qrEvent&) {
  SetFocusWindow(this);
  return true;
}

bool TorvaAnimWindow::OnDestroy(qrEvent& event) {
  if (TorvaApp* app = GetApp(); app && app->optionsWindow) app->optionsWindow->AnimWindowDestroyed(event);
  return false;
}

// With Command held, arrows move the current frame; without it they go to the selected segment, as
// Backspace and Delete do. The order of the tests makes that split. A held space key keeps the
// tick of its first press, because a pending tick is not replaced.
bool TorvaAnimWindow::OnKeyDown(qrEvent& event) {
  const long key = event.m_Key;
  const bool arrow = key >= kLeftKey && key <= kDownKey;
  if (arrow && event.m_CommandDown) {
    const int now = m_Tracks.GetCurrFrame();
    const int step = event.m_ShiftDown ? 10 : 1;
    int frame = 0;
    // A step that would pass the end stops on it: from frame 95 with Shift and a last frame of
    // 100, the result is 100 and not 105. The other direction stops at the first frame in the same
    // way.
    if (key == kRightKey || key == kDownKey) {
      const int last = m_Tracks.GetFrameEnd();
      frame = now + step < last ? now + step : last;
    } else {
      const int first = m_Tracks.GetFrameStart();
      frame = now - step >= first ? now - step : first;
    }
    SetFrame(frame, false);
  } else if (arrow || key == kBackspaceKey || key == kDeleteKey) {
    // The row and index are needed for the call and not used afterwards. With no segment selected
    // the key has no effect and is not passed on to the options window.
    int row = -1, index = -1;
    if (TorvaTrackSegmentControl* bar = m_Tracks.GetFirstSelectedSegment(&row, &index)) bar->OnKeyDown(event);
  } else if (key == kHomeKey) {
    SetFrame(event.m_ShiftDown ? m_Tracks.GetWorkFrameStart() : m_Tracks.GetFrameStart(), false);
  } else if (key == kSpaceKey) {
    // 0 means none pending: a press in the clock's first tick counts from
    // the next.
    if (m_SpaceDownTick == 0) m_SpaceDownTick = std::max<uint32_t>(TickCount(), 1);
  } else if (TorvaApp* app = GetApp(); app && app->optionsWindow) {
    app->optionsWindow->AnimWindowKeyDown(event);
  }
  return false;
}

bool TorvaAnimWindow::OnKeyUp(qrEvent& event) {
  if (event.m_Key != kSpaceKey) return false;
  // Only a short tap counts; a longer hold just clears the tick below. A tap sends kPlayRangeID
  // while the window plays something other than the work area, and kPlayWorkAreaID in the other
  // cases.
  if (m_SpaceDownTick != 0 && TickCount() - m_SpaceDownTick < kSpaceTapTicks)
    SendMessage(AmIPlaying() && !AmIPlayingWorkspace() ? kPlayRangeID : kPlayWorkAreaID, 0, eEventCommand);
  m_SpaceDownTick = 0;
  return false;
}

void TorvaAnimWindow::OnMenuSelect(long result) {
  // Zero means that no menu item was chosen.
  if (result == 0) return;
  TorvaAppAE::HandleMenuResult(result);
  // The menu title stays highlighted after a choice until this call clears it.
  HiliteMenu(0);
}

bool TorvaAnimWindow::OnMaximize(qrEvent&, qrRect&) {
  Rect screen = GetMainDevice()->gdRect;
  Rect available{};
  // The grey region is the desktop without the menu bar. If its bounds come back empty, the main
  // screen's rectangle is used instead.
  GetRegionBounds(GetGrayRgn(), &available);
  if (available.right <= available.left || available.bottom <= available.top) available = screen;
  // The track area is widened to the available width with its number of tracks unchanged.
  m_MultiTrack->ResizeTo(available.right, m_MultiTrack->GetNumTracks());
  long x = 0, y = 0;
  GetWindowPos(&x, &y);
  Rect outer{};
  // Moves the window up when its frame hangs below the desktop: with a frame bottom of 780 and an
  // available bottom of 768, y goes down by 13. If the frame cannot be read, y stays as it is.
  if (WindowRef platform = GetPlatformWindow();
      platform && GetWindowBounds(platform, kWindowStructureRgn, &outer) == 0 && available.bottom < outer.bottom)
    y -= outer.bottom - available.bottom + 1;
  MoveWindow(0, static_cast<int>(y));
  return false;
}

// Puts the controls on the right back at their offsets from the current client width. The offsets
// match those in CreateTopBar and CreateFrameRateMenu.
void TorvaAnimWindow::SetupUI() {
  qrRect client;
  GetClientRect(client);
  const int w = static_cast<int>(client.Width());
  m_MultiTrack->SetupUI();
  const struct {
    qrWindow* control;
    qrRect rect;
  } places[] = {{m_MotionBlurMenu.get(), Box(w - 298, 7, 150, 17)}, {m_ShutterSlider.get(), Box(w - 138, 4, 140, 28)},
                {m_FrameRateMenu.get(), Box(w - 100, 37, 75, 17)},  {m_StartCaption.get(), Box(w - 320, 39, 23, 15)},
                {m_StartField.get(), Box(w - 290, 37, 60, 17)},     {m_DurationCaption.get(), Box(w - 218, 39, 40, 15)},
                {m_DurationField.get(), Box(w - 174, 37, 60, 17)}};
  // In the plug-in the blur, shutter and frame rate entries are null and are skipped.
  for (auto place : places)
    if (place.control) place.control->SetWindowRect(place.rect);
}

// Copies the track manager's state into the window. The ruler is set before the Start and Duration
// fields, because those are read back from the ruler.
void TorvaAnimWindow::SetupInterface() {
  log.push_back("SetupInterface");
  // The host camera drives a camera track locked in state 2: no camera
  // animations then.
  const bool hostCamera = m_Tracks.GetNumTracks() > 0 && m_Tracks.GetTrack(0)->lock == 2;
  for (qrControl* control :
       {static_cast<qrControl*>(m_CameraAnimMenu.get()), static_cast<qrControl*>(m_CameraTryButton.get())})
    hostCamera ? control->DisableControl() : control->EnableControl();
  const TorvaApp* app = GetApp();
  const TorvaSceneManager* scenes = app ? app->GetSceneManager() : nullptr;
  const TorvaRenderer* renderer = scenes ? scenes->GetRenderer() : nullptr;
  // The window looks the path button up by type and command identifier. Without a renderer the
  // button is set off.
  for (int i = 0; i < ChildCount(); ++i)
    if (auto* paths = dynamic_cast<qrPictureButton*>(ChildAt(i)); paths && paths->GetCommandID() == kShowPathsID) {
      // Type 4 hides the paths.
      renderer && renderer->GetPathDisplayType() != 4 ? paths->SetButtonOn() : paths->SetButtonOff();
    }
  if (IsStandalone()) SetupStandaloneInterface();

  qrTimeline* ruler = m_MultiTrack->GetTimeline();
  const bool asFrames = m_Tracks.GetDisplayAsFrames();
  SetTimeMarker(m_Tracks.GetCurrFrame());
  ruler->SetDisplayAsFrames(asFrames);
  ruler->SetFPS(m_Tracks.GetFrameRate());
  ruler->SetFrameStart(m_Tracks.GetFrameStart());
  ruler->SetFrameEnd(m_Tracks.GetFrameEnd());
  ruler->SetVisibleStart(m_Tracks.GetVisibleFrameStart());
  ruler->SetVisibleEnd(m_Tracks.GetVisibleFrameEnd());
  ruler->SetWorkspaceStart(m_Tracks.GetWorkFrameStart());
  ruler->SetWorkspaceEnd(m_Tracks.GetWorkFrameEnd());

  const int start = ruler->GetFrameStart();
  // The duration is the distance between the ends and does not count the last frame again: a start
  // of 30 and an end of 330 give 300.
  const int duration = ruler->GetFrameEnd() - start;
  if (asFrames) {
    m_StartField->SetInt(start);
    m_DurationField->SetInt(duration);
  } else {
    char text[64];
    m_Tracks.FramesToTimecode(start, text, true);
    m_StartField->SetText(text);
    m_Tracks.FramesToTimecode(duration, text, true);
    m_DurationField->SetText(text);
  }
  if (IsStandalone()) {
    m_SegStartField->SetText("");
    m_SegEndField->SetText("");
  }

  m_MultiTrack->SetupInterface();
  m_MultiTrack->ShowWindow();
  m_Tracks.RedrawTracks(nullptr);
  // A stored -1 differs from every frame, so the ruler's frame is evaluated
  // even when it did not move.
  m_Tracks.SetCurrFrame(-1);
  SetFrame(m_Tracks.GetCurrFrame(), false);
}

void TorvaAnimWindow::SetupStandaloneInterface() {
  const bool asFrames = m_Tracks.GetDisplayAsFrames();
  m_FrameRateMenu->SetItemSelected(asFrames ? 1 : 0);
  const double rate = m_Tracks.GetFrameRate();
  const struct {
    double rate;
    const char* text;
  } rates[] = {{15, "15 FPS"}, {24, "24 FPS"}, {25, "25 FPS"}, {29.97, "29.97 FPS"}, {30, "30 FPS"}};
  // Position 8 is Custom in the menu that CreateFrameRateMenu builds, and it stays chosen unless a
  // listed rate matches. The table's order must follow that menu, since a match at i selects
  // position i + 3.
  long item = 8;
  std::string title;
  for (size_t i = 0; i < std::size(rates); ++i) {
    // 29.97 is compared with a tolerance because such a rate may be stored as 30000/1001, about
    // 29.97003. The whole rates are compared exactly.
    const bool match = rates[i].rate == 29.97 ? std::fabs(rate - 29.97) < 0.01 : rate == rates[i].rate;
    if (match) {
      item = static_cast<long>(i) + 3;
      title = rates[i].text;
    }
  }
  if (item == 8) {
    // A custom rate is shown with two decimals, so 23.976 becomes 23.98 FPS in the title.
    char text[32];
    std::snprintf(text, sizeof text, "%.2f FPS", rate);
    title = text;
  }
  m_FrameRateMenu->SetItemSelected(item);
  m_FrameRateMenu->MakeCommandMenu(title.c_str(), true, true);

  const int passes = m_Tracks.GetMotionBlurPasses();
  // A count without an entry of its own, such as 10, selects the custom item, whose identifier is
  // -1.
  const bool listed = passes == 1 || passes == 4 || passes == 6 || passes == 8 || passes == 12 || passes == 16;
  m_MotionBlurMenu->SelectItemByID(listed ? passes : -1);
  m_ShutterSlider->SetValue(m_Tracks.GetMotionBlurShutter());
  passes == 1 ? m_ShutterSlider->DisableControl() : m_ShutterSlider->EnableControl();
}

void TorvaAnimWindow::SetupToCurrentWindowSize() {
  const TorvaApp* app = GetApp();
  const TorvaSceneManager* scenes = app ? app->GetSceneManager() : nullptr;
  const bool advancedRequested = scenes && scenes->animWindowAdvancedRead;
  // The two answers can differ: the height follows the scene manager's request alone, while the
  // mode is also Advanced when that radio is already on.
  FitToWindowSize(advancedRequested, advancedRequested || (m_AdvancedRadio && m_AdvancedRadio->IsCheckOn()));
}

void TorvaAnimWindow::SetupToCurrentWindowSize(bool advanced) { FitToWindowSize(advanced, advanced); }

void TorvaAnimWindow::FitToWindowSize(bool advancedHeight, bool advancedOn) {
  qrRect client, area, easy, advanced;
  GetClientRect(client);
  m_MultiTrack->GetWindowRect(area);
  if (m_EasyPosePane) m_EasyPosePane->GetClientRect(easy);
  if (m_PosePane) m_PosePane->GetClientRect(advanced);
  const long paneHeight = advancedHeight ? advanced.Height() : easy.Height();
  const long width = client.Width() - area.left;
  // The track area gets what is left above the pane, plus 15. With a client height of 700, a top
  // of 80 and a pane of 225 it becomes 410 high.
  const long height = client.Height() - area.top - paneHeight + 15;
  area.right = area.left + width;
  area.bottom = area.top + height;
  m_MultiTrack->SetWindowRect(area);
  m_MultiTrack->ResizeTo(static_cast<int>(width), m_MultiTrack->NumVisible(-1));
  // The mode is changed by sending the radio's own command, after the track area has its new size.
  SendMessage(advancedOn ? kAdvancedID : kEasyID, 0, eEventCommand);
}

void TorvaAnimWindow::ShowBehind(qrWindow* front) {
  WindowRef platform = GetPlatformWindow();
  WindowRef ahead = front ? front->GetPlatformWindow() : nullptr;
  // Placing one window behind another needs a platform window for both. If either is lacking, the
  // window is shown in the ordinary way.
  if (!platform || !ahead) {
    ShowWindow();
    return;
  }
  // Placed before it shows, the window never comes to the front, and no
  // activation of its own is left waiting behind the front window's.
  SendBehind(platform, ahead);
  ::ShowWindow(platform);
  // The platform call above goes round this class's own ShowWindow, so the flag has to be cleared
  // by hand.
  m_Hidden = false;
}

void TorvaAnimWindow::CheckWindowPosition() {
  // A window in Advanced mode that has been twirled keeps its place.
  if (m_EasyRadio && !m_EasyRadio->IsCheckOn() && HaveITwirled()) return;
  const Rect screen = GetMainDevice()->gdRect;
  qrRect client;
  GetClientRect(client);
  long x = 0, y = 0;
  GetWindowPos(&x, &y);
  const long bottom = screen.bottom;
  // Nothing moves while the client area ends at least 5 above the bottom of the screen.
  if (y + client.Height() <= bottom - 5) return;
  Rect outer{};
  WindowRef platform = GetPlatformWindow();
  // y is the top of the client area, so its distance from the top of the frame is the title bar's
  // height. It counts as 0 if the frame cannot be read.
  const long titleHeight = platform && GetWindowBounds(platform, kWindowStructureRgn, &outer) == 0 ? y - outer.top : 0;
  Rect desk{};
  GetRegionBounds(GetGrayRgn(), &desk);
  const long menuBar = desk.top - screen.top;
  // On a screen 768 high a client height of 600 gives 163. A height of 750 would give 13, so with
  // a title bar of 22 and a menu bar of 20 the position becomes 42. The title bar stays in reach,
  // even if the bottom then runs off the screen.
  const long newY = std::max(titleHeight + menuBar, bottom - client.Height() - 5);
  MoveWindow(static_cast<int>(x), static_cast<int>(newY));
}

void TorvaAnimWindow::UpdateSegmentTimes() {
  int row = -1, index = -1;
  TorvaTrackSegmentControl* bar = m_Tracks.GetFirstSelectedSegment(&row, &index);
  AnimTrackSegment* segment = bar ? bar->GetSegment() : nullptr;
  // No selected bar, or a bar without a segment, empties both fields, so the times of an earlier
  // selection do not linger.
  if (!segment) {
    m_SegStartField->SetText("");
    m_SegEndField->SetText("");
    return;
  }
  ShowSegmentSpan(segment->getFrameStart(), segment->getFrameEnd());
}

// Both fields use the same display, frames or time code, as SetupInterface does for Start and
// Duration.
void TorvaAnimWindow::ShowSegmentSpan(int first, int last) {
  if (m_Tracks.GetDisplayAsFrames()) {
    m_SegStartField->SetInt(first);
    m_SegEndField->SetInt(last);
    return;
  }
  char text[64];
  m_Tracks.FramesToTimecode(first, text, true);
  m_SegStartField->SetText(text);
  m_Tracks.FramesToTimecode(last, text, true);
  m_SegEndField->SetText(text);
}

// The buffer is both the starting text and the place for the result, so it must hold a terminated
// string on entry.
bool TorvaAnimWindow::GetGroupName(char* buffer) {
  return GetTextValue("Group Name", "Enter Group Name:", 200, buffer, buffer, 121);
}

bool TorvaAnimWindow::GetPresetName(char* buffer) {
  return GetTextValue("Preset Name", "Enter Preset Name:", 200, buffer, buffer, 121);
}

// The value is read before the dialog opens, as the number to start from, so it must be set on
// entry.
bool TorvaAnimWindow::GetFps(double* value) { return GetFloatValue("Enter FPS", "FPS:", 40, *value, value); }

void TorvaAnimWindow::ShowHelpDialog() { TorvaHelpDialog::Run(); }

// Records the track list for undo; RecordTimingStep records the scene's timing settings, which are
// a separate member.
void TorvaAnimWindow::RecordTrackStep() { VeskUndoAddModify(m_Tracks.GetAnimTrackListAsSceneMembers(), false); }

void TorvaAnimWindow::RecordTimingStep() {
  TorvaApp* app = GetApp();
  SceneX* scene = app ? app->GetScene() : nullptr;
  // Without an application, a scene or timing settings no step is recorded.
  if (TimingMember* timing = scene ? scene->getAnimGlobals() : nullptr) VeskUndoAddModify(timing, false);
}

void TorvaAnimWindow::Alert(const char* message) { m_Tracks.Alert(message); }

long TorvaAnimWindow::Ask(const char* message, const char* button1, const char* button2) {
  return m_Tracks.Ask(this, message, button1, button2);
}

void TorvaAnimWindow::RefreshViewer() {
  if (TorvaApp* app = GetApp(); app && app->optionsWindow) app->optionsWindow->RefreshViewer();
}

// Finds a sub-menu by its exact title, so the caller must pass the same text as was used to add
// it. An item with that text but no sub-menu is passed over and the search goes on. The result is
// null when nothing matches.
qrMenu* TorvaAnimWindow::FindSubMenu(qrMenu* menu, const char* title) {
  if (!menu || !title) return nullptr;
  char text[qrMenu::kItemTextSize];
  for (long i = 0; i < menu->ItemCount(); ++i)
    if (menu->GetItemTextByIndex(i, text) && std::strcmp(text, title) == 0)
      if (qrMenu* sub = menu->SubMenuAt(i)) return sub;
  return nullptr;
}

void TorvaAnimWindow::LoadTrackPreset(long index) {
  TorvaTrackControl* lane = m_Tracks.GetFirstSelectedTrack(nullptr);
  AnimTrack* track = lane ? lane->GetTrack() : nullptr;
  // The first selected track chooses the folder. Without a selection, or with a track of another
  // type, the object presets are used.
  const char* folder = track && track->trackType == AnimTrack::kCameraTrack ? "Camera Animations" : "Object Animations";
  qrArrayClass<CString> names;
  m_Tracks.GetPresetsList(folder, names);
  // The index counts within the list just read from the folder. One that is out of range ends
  // here, before an undo step is added.
  if (index < 0 || index >= names.count) return;
  char name[256];
  names.data[index].dump(name, sizeof name);
  // The undo step comes before the load, so that it is taken while the tracks are still unchanged.
  m_Tracks.AddPresetLoadUndo();
  m_Tracks.LoadAnimPreset(name, folder);
}
