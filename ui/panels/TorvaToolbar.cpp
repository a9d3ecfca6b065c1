/*
 * Runs a row of picture buttons that choose the viewer's mode, tool and display style. A table
 * gives each mode and tool button its place, pictures and value. Clicks arrive in OnCommand, and
 * the handlers light one button per group and pass its value to the viewer link; SetToolbarState
 * and RefreshSettings reach the same handlers from program state. currentMode and currentTool
 * point at the lit buttons, and a mode change also decides which tools are enabled, so mode is
 * handled before tool.
 */
#include "ui/panels/TorvaToolbar.h"

#include "app/TorvaApp.h"
#include "app/TorvaOptionsWindow.h"
#include "app/cameras/TorvaCameraManager.h"
#include "render/driver/TorvaRenderer.h"
#include "render/driver/ViewerParams.h"
#include "ui/panels/TorvaViewerLink.h"
#include "ui/panels/TorvaViewerServices.h"
#include "ui/panels/TorvaWindow.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrFont.h"
#include "ui/toolkit/qrPaintDevice.h"
#include "ui/toolkit/qrPictureButton.h"

namespace {

enum eMode { kObjects = 0, kCamera = 1, kLight = 2 };

// One button of the row: its place, pictures, help text and the viewer's
// mode or tool it stands for.
struct Spec {
  long id;
  int x;
  long off, on, disabled;
  const char* help;
  // A mode for the mode buttons, a TorvaViewerLink tool for the rest. A search by value must
  // therefore check the kind of button too, as toolButton does.
  int value;
};

// The mode buttons, then the tools, in the order of the row.
const Spec kSpecs[] = {
    {TorvaToolbar::kCameraModeID, 0, 20201, 20202, 20275, "Camera Mode", kCamera},
    {TorvaToolbar::kLightModeID, 24, 20203, 20204, 20273, "Light Mode", kLight},
    {TorvaToolbar::kObjectModeID, 48, 20205, 20206, 0, "Object Mode", kObjects},
    {TorvaToolbar::kTumbleID, 122, 20223, 20224, 20225, "Tweak Objects By Tumbling", TorvaViewerLink::kTumble},
    {TorvaToolbar::kRollID, 146, 20217, 20218, 20219, "Tweak Objects By Rolling", TorvaViewerLink::kRoll},
    {TorvaToolbar::kTrackID, 170, 20211, 20212, 20213, "Tweak Objects By Tracking", TorvaViewerLink::kTrack},
    {TorvaToolbar::kDollyID, 194, 20214, 20215, 20216, "Tweak Objects By Dollying", TorvaViewerLink::kDolly},
    {TorvaToolbar::kScaleID, 218, 20220, 20221, 20222, "Tweak Objects By Scaling", TorvaViewerLink::kScale},
    {TorvaToolbar::kSelectionID, 255, 20209, 20210, 20265, "Selection Tool", TorvaViewerLink::kSelection},
    {TorvaToolbar::kZoomID, 279, 20226, 20227, 20266, "Zoom Tool", TorvaViewerLink::kZoom},
};
constexpr int kSpecCount = sizeof kSpecs / sizeof kSpecs[0];
constexpr int kDisplayStyleX = 85;
constexpr const char* kDisplayStyleHelp = "3D Display Style";

// The index serves both kSpecs and buttons, which share one order. The display style button is not
// in the table and gives -1.
int indexOf(long id) {
  for (int i = 0; i < kSpecCount; ++i)
    if (kSpecs[i].id == id) return i;
  return -1;
}

// Both tests are range checks, so a new button's ID must lie between the end IDs of its own group
// and outside the other.
bool isMode(long id) { return id >= TorvaToolbar::kCameraModeID && id <= TorvaToolbar::kObjectModeID; }
bool isTool(long id) { return id >= TorvaToolbar::kTumbleID && id <= TorvaToolbar::kZoomID; }

// The tool button of a viewer tool (tumble for any unknown tool).
long toolButton(int tool) {
  for (const Spec& s : kSpecs)
    if (isTool(s.id) && s.value == tool) return s.id;
  return TorvaToolbar::kTumbleID;
}

const Spec* SpecOf(long id) {
  const int i = indexOf(id);
  return i < 0 ? nullptr : &kSpecs[i];
}

}  // namespace

TorvaToolbar::TorvaToolbar(qrRect& rect, qrWindow* parent, TorvaViewerLink* link, qrColor* colour)
    : TorvaTabBase(rect, parent), viewer(link), background(colour ? *colour : qrColor(qrColor::eUIPanelBackground)) {
  SetBGColor(background);
  for (int i = 0; i < kSpecCount; ++i) {
    const Spec& s = kSpecs[i];
    qrRect r(s.x, kButtonTop, s.x + kButtonWidth, kButtonTop + kButtonHeight);
    buttons[i] = std::make_unique<qrPictureButton>(r, this, s.id);
    qrPictureButton& b = *buttons[i];
    b.SetOffPictureID(s.off);
    b.SetOnPictureID(s.on);
    b.SetDownPictureID(s.on);
    b.SetDisabledPictureID(s.disabled);
    b.SetToolTipText(s.help);
  }
  qrRect r(kDisplayStyleX, kButtonTop, kDisplayStyleX + kButtonWidth, kButtonTop + kButtonHeight);
  displayStyle = std::make_unique<qrTriPictureButton>(r, this, kDisplayStyleID);
  displayStyle->SetOffPictureID(20207);
  displayStyle->SetState1PictureID(20311);
  displayStyle->SetState2PictureID(20256);
  displayStyle->SetToolTipText(kDisplayStyleHelp);
  // Only the buttons are lit here. The viewer is not called, so it keeps its own mode and tool
  // until a handler runs.
  currentMode = Button(kCameraModeID);
  currentMode->SetButtonOn();
  currentTool = Button(kTumbleID);
  currentTool->SetButtonOn();
}

// Defined here, where qrPictureButton is a complete type, as the unique_ptr members need to delete
// their buttons.
TorvaToolbar::~TorvaToolbar() = default;

qrPictureButton* TorvaToolbar::Button(long id) const {
  const int i = indexOf(id);
  return i < 0 ? nullptr : buttons[i].get();
}

namespace {

// The one button of a group that is on.
bool makeCurrent(qrPictureButton*& current, qrPictureButton* button, bool force) {
  // The button must not be null. False means it was already current and nothing was touched.
  // Turning the old one off first also leaves a forced repeat of the same button on.
  if (!force && button == current) return false;
  if (current) current->SetButtonOff();
  current = button;
  current->SetButtonOn();
  return true;
}

}  // namespace

bool TorvaToolbar::SetModeButton(qrPictureButton* button, bool force) {
  return makeCurrent(currentMode, button, force);
}

bool TorvaToolbar::SetManipulatorButton(qrPictureButton* button, bool force) {
  return makeCurrent(currentTool, button, force);
}

void TorvaToolbar::HandleTabButton(long id, bool force, bool notify) {
  qrPictureButton* button = isMode(id) ? Button(id) : nullptr;
  if (!button) return;
  // Read before SetModeButton moves currentMode; the rest of the method needs to know which mode
  // is being left.
  const bool wasLight = currentMode && currentMode->GetCommandID() == kLightModeID;
  // An unchanged mode ends here unless force is set, which replays the steps below for the same
  // mode.
  if (!SetModeButton(button, false) && !force) return;

  // The Set-Up window shows the mode's controls; the flag swaps its
  // right-hand tabs between the light tabs and the object tabs.
  qrWindow* holder = GetParentWindow() ? GetParentWindow()->GetParentWindow() : nullptr;
  // The last argument is true just when the change enters or leaves light mode; camera to object
  // passes false, as both use the object tabs.
  if (auto* window = dynamic_cast<TorvaWindow*>(holder)) {
    if (id == kCameraModeID) window->ActivateCameraControls(notify, wasLight);
    if (id == kLightModeID) window->ActivateLightControls(notify, !wasLight);
    if (id == kObjectModeID) window->ActivateObjectControls(notify, wasLight);
  }

  const int mode = SpecOf(id)->value;
  viewer->SetManipulatorMode(mode);
  for (int i = 0; i < kSpecCount; ++i) {
    const Spec& s = kSpecs[i];
    if (!isTool(s.id)) continue;
    // Object mode enables every tool, camera mode all but scale, and light mode tumble alone.
    const bool enabled = mode == kObjects || (mode == kCamera && s.id != kScaleID) || s.id == kTumbleID;
    if (enabled)
      buttons[i]->EnableControl();
    else
      buttons[i]->DisableControl();
  }
  if (mode == kLight) {
    // Light mode turns the light one way only; the tool it replaces comes
    // back when the mode ends.
    if (!wasLight) toolBeforeLight = viewer->GetTool();
    SetManipulatorButton(Button(kTumbleID), false);
    viewer->SetManipulatorTool(TorvaViewerLink::kTumble);
    return;
  }
  // The viewer gets its tool back first, because the next call reads it from the viewer to light
  // the matching button. Mode -1 there keeps that call from coming back into this method.
  if (wasLight && toolBeforeLight >= 0) viewer->SetManipulatorTool(toolBeforeLight);
  toolBeforeLight = -1;
  SetToolbarState(-1, viewer->GetTool(), false, false);
  if (wasLight) {
    TorvaApp* app = GetApp();
    if (!app) return;
    app->objectManager.ObjectSelectionChanged();
    if (!app->objectManager.primaryObject()) app->objectManager.ProfileChanged();
  }
}

void TorvaToolbar::HandleManipulatorButton(long id, bool force) {
  qrPictureButton* button = isTool(id) ? Button(id) : nullptr;
  if (!button) return;
  // With force, the current tool is sent to the viewer again although its button is already lit.
  if (!SetManipulatorButton(button, false) && !force) return;
  viewer->SetManipulatorTool(SpecOf(id)->value);
}

// A value of -1 leaves that half alone, and any mode other than object or light counts as camera.
// The mode goes first since it sets which tools are enabled: light mode with roll and
// onlyIfEnabled finds roll disabled and keeps tumble.
void TorvaToolbar::SetToolbarState(int mode, int tool, bool onlyIfEnabled, bool force) {
  if (mode == kObjects)
    HandleTabButton(kObjectModeID, force, false);
  else if (mode == kLight)
    HandleTabButton(kLightModeID, force, false);
  else if (mode != -1)
    HandleTabButton(kCameraModeID, force, false);
  if (tool != -1) {
    const long id = toolButton(tool);
    if (onlyIfEnabled && Button(id)->IsDisabled()) return;
    HandleManipulatorButton(id, false);
  }
  UpdateDisplayStyle();
}

void TorvaToolbar::RefreshSettings() {
  // It reads the Set-Up window's state: nothing to refresh without one.
  if (!ViewerSetupWindow()) return;
  // The mode is replayed before the tool because it may change currentTool, for instance to tumble
  // in light mode.
  if (currentMode) HandleTabButton(currentMode->GetCommandID(), true, false);
  if (currentTool) HandleManipulatorButton(currentTool->GetCommandID(), true);
  UpdateDisplayStyle();
}

// Textures win over the draw mode: state 1 means textures are shown, state 2 means draw mode 0,
// and off covers any other draw mode or no renderer.
void TorvaToolbar::UpdateDisplayStyle() {
  TorvaApp* app = GetApp();
  TorvaRenderer* renderer = ViewerSceneRenderer();
  if (ViewerSetupWindow() && app->prefs.ShowTexturesSetup)
    displayStyle->SetState(qrTriPictureButton::eState1);
  else if (!renderer || renderer->GetViewerParams().drawMode != 0)
    displayStyle->SetState(qrTriPictureButton::eStateOff);
  else
    displayStyle->SetState(qrTriPictureButton::eState2);
}

void TorvaToolbar::CycleDisplayStyle() {
  displayStyle->ToggleState();
  TorvaApp* app = GetApp();
  TorvaRenderer* renderer = ViewerSceneRenderer();
  // Both settings go back to the off state's values first, so each state below changes just its
  // own one. UpdateDisplayStyle reads the same pair back into the same state.
  if (renderer) renderer->GetViewerParams().drawMode = 2;
  if (app) app->prefs.ShowTexturesSetup = false;
  const long state = displayStyle->GetState();
  if (state == qrTriPictureButton::eState1 && app) app->prefs.ShowTexturesSetup = true;
  if (state == qrTriPictureButton::eState2 && renderer) renderer->GetViewerParams().drawMode = 0;
  viewer->RefreshViewer();
}

bool TorvaToolbar::OnCommand(qrEvent& event) {
  const long id = event.m_SenderID;
  if (event.m_Message == 12345) {
    // The mouse entered or left a button: its help text shows or goes. The
    // buttons are painted again with the strip, which the background covers.
    InvalidateWindowRect();
    UpdateTopWindow(true);
    return false;
  }
  const bool doubleClick = event.m_Message == 1;
  if (isMode(id)) {
    HandleTabButton(id, doubleClick, doubleClick);
  } else if (id == kDisplayStyleID) {
    // The double-click cases for selection and zoom must precede the plain tool case, which would
    // otherwise take them. A double click on another tool acts like a single one.
    CycleDisplayStyle();
  } else if (isTool(id) && doubleClick && id == kSelectionID) {
    if (TorvaApp* app = GetApp()) {
      app->objectManager.SelectAll(true);
      app->objectManager.ObjectSelectionChanged();
    }
    viewer->RefreshViewer();
  } else if (isTool(id) && doubleClick && id == kZoomID) {
    if (TorvaApp* app = GetApp(); app && app->GetCameraManager()) app->GetCameraManager()->SetCameraFitAll(true);
    viewer->RefreshViewer();
  } else if (isTool(id)) {
    HandleManipulatorButton(id, false);
  } else {
    return false;
  }
  // Reached after a handled button only; an unknown ID has already returned.
  if (TorvaOptionsWindow* window = ViewerSetupWindow()) window->TakeFocus();
  return false;
}

// Gives the text for the button under the mouse, or null, and writes x only along with a text or
// for a manipulating tool. The display style button is asked first, then the row in table order.
const char* TorvaToolbar::HelpText(long* x) const {
  if (displayStyle->GetToolTipActive()) {
    *x = 62;
    return kDisplayStyleHelp;
  }
  const long mode = currentMode ? SpecOf(currentMode->GetCommandID())->value : kCamera;
  for (int i = 0; i < kSpecCount; ++i) {
    const Spec& s = kSpecs[i];
    if (!buttons[i]->GetToolTipActive()) continue;
    if (isMode(s.id)) {
      *x = 0;
      return s.help;
    }
    if (s.id == kSelectionID || s.id == kZoomID) {
      *x = s.id == kSelectionID ? 240 : 258;
      return s.help;
    }
    *x = 122;
    static const char* const kCameraHelp[] = {"Camera Tumble", "Camera Roll", "Camera Track", "Camera Dolly"};
    // The index needs the IDs from tumble to dolly to be consecutive: roll is one past tumble and
    // gives "Camera Roll". Scale has no entry, so it is answered with null before the array is
    // read.
    if (mode == kCamera) return s.id == kScaleID ? nullptr : kCameraHelp[s.id - kTumbleID];
    if (mode == kLight) return s.id == kTumbleID ? "Light Tumble" : nullptr;
    return s.help;
  }
  return nullptr;
}

bool TorvaToolbar::OnPaint(qrEvent&) {
  qrPaintDevice device(this);
  // Painting the background first also wipes the previous help text.
  DrawTopParentBGToChild(&device);
  long x = 0;
  if (const char* text = HelpText(&x)) {
    qrFont font(qrFont::eSmallFont);
    font.SelectIntoDevice(&device);
    qrRect client;
    GetClientRect(client);
    // The text line ends at kButtonTop, where the buttons begin, so the two do not overlap.
    qrRect line(x, client.Top(), client.Right(), client.Top() + kButtonTop);
    device.DeviceDrawTextTransparent(text, line, 0);
  }
  return false;
}
