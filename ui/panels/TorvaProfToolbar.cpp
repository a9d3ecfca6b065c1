/*
 * Turns menu choices and tool buttons into calls on the viewer link, the object manager and the
 * material manager. Control runs both ways: OnCommand lights a button and sets the viewer's mode,
 * while SetToolbarState only shows a mode that is already set. stateButton remembers the lit tool,
 * and SetStateButtonOn moves the light so that one tool is on at a time. The display toggle stands
 * apart from the tools, but choosing splits forces it on together with the viewer's display bits.
 * The viewer link is borrowed and must outlive the toolbar.
 */
#include "app/AppStrings.h"
#include "ui/panels/TorvaProfToolbar.h"

#include "app/TorvaApp.h"
#include "app/styles/TorvaMaterialManager.h"
#include "ui/panels/TorvaViewerLink.h"
#include "ui/panels/TorvaViewerServices.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrMenu.h"
#include "ui/toolkit/qrPictureButton.h"

namespace {

// One row for each button: its command, its left edge, and the pictures for off and on. The on
// picture also serves while the button is held down.
struct Spec {
  long id;
  int x;
  long off, on;
};

const Spec kSpecs[] = {
    {TorvaProfToolbar::kDisplayToggleID, 149, 20230, 20231}, {TorvaProfToolbar::kSplitToolID, 185, 20228, 20229},
    {TorvaProfToolbar::kTrackToolID, 221, 20234, 20235},     {TorvaProfToolbar::kDollyToolID, 245, 20214, 20215},
    {TorvaProfToolbar::kZoomToolID, 269, 20226, 20227},
};
// Must not exceed 5, the length of the buttons array. buttons[i] belongs to kSpecs[i], and
// Button() relies on that pairing.
constexpr int kSpecCount = sizeof kSpecs / sizeof kSpecs[0];

// The palette menu's items and their interface texts.
constexpr long kClearSplitsText = 59, kFitAllText = 61, kSwapText = 62, kDeleteText = 63;

}  // namespace

TorvaProfToolbar::TorvaProfToolbar(qrRect& rect, qrWindow* parent, TorvaViewerLink* link)
    : TorvaTabBase(rect, parent), viewer(link) {
  qrRect menuRect(12, 2, 12 + 120, 2 + 17);
  paletteMenu = std::make_unique<qrMenu>(menuRect, this, kPaletteMenuID);
  paletteMenu->MakeCommandMenu("Palette Commands...", false, false);
  paletteMenu->AddMenuItem(GetAppText(kClearSplitsText, "Clear all Splits"), kClearSplitsID);
  paletteMenu->AddMenuItem(GetAppText(kFitAllText, "Fit All"), kFitAllID);
  paletteMenu->AddDivider();
  paletteMenu->AddMenuItem(GetAppText(kSwapText, "Swap Materials"), kSwapMaterialsID);
  paletteMenu->AddMenuItem(GetAppText(kDeleteText, "Delete Selected Materials"), kDeleteMaterialsID);
  for (int i = 0; i < kSpecCount; ++i) {
    const Spec& s = kSpecs[i];
    qrRect r(s.x, 0, s.x + 24, 22);
    buttons[i] = std::make_unique<qrPictureButton>(r, this, s.id);
    buttons[i]->SetOffPictureID(s.off);
    buttons[i]->SetOnPictureID(s.on);
    buttons[i]->SetDownPictureID(s.on);
  }
  // Only the buttons are lit here; the viewer is told nothing.
  Button(kDisplayToggleID)->SetButtonOn();
  stateButton = Button(kSplitToolID);
  stateButton->SetButtonOn();
}

TorvaProfToolbar::~TorvaProfToolbar() = default;

qrPictureButton* TorvaProfToolbar::Button(long id) const {
  for (int i = 0; i < kSpecCount; ++i)
    if (kSpecs[i].id == id) return buttons[i].get();
  return nullptr;
}

// The old button goes off before the new one comes on, so passing the lit button again leaves it
// lit. Null leaves no tool lit.
void TorvaProfToolbar::SetStateButtonOn(qrPictureButton* button) {
  if (stateButton) stateButton->SetButtonOff();
  stateButton = button;
  if (stateButton) stateButton->SetButtonOn();
}

void TorvaProfToolbar::setMarks(bool on) {
  // The other flag bits pass through unchanged: 12 becomes 15 with the marks on, and 15 goes back
  // to 12 with them off.
  const int flags = viewer->GetProfileDisplayFlags();
  viewer->SetProfileDisplayFlags(on ? flags | kDisplayBits : flags & ~kDisplayBits);
}

void TorvaProfToolbar::SetToolbarState(int mode) {
  long id = kSplitToolID;
  if (mode == TorvaViewerLink::kProfileDolly) id = kDollyToolID;
  if (mode == TorvaViewerLink::kProfileTrack) id = kTrackToolID;
  if (mode == TorvaViewerLink::kProfileZoom) id = kZoomToolID;
  qrPictureButton* toggle = Button(kDisplayToggleID);
  // The flags are touched only if the toggle was off. No mode is sent to the viewer, since the
  // mode came from outside.
  if (mode == TorvaViewerLink::kSplitMode && !toggle->IsButtonOn()) {
    toggle->SetButtonOn();
    setMarks(true);
  }
  SetStateButtonOn(Button(id));
}

void TorvaProfToolbar::RefreshSettings() { SetStateButtonOn(stateButton); }

void TorvaProfToolbar::HandlePaletteMenu(qrEvent& event) {
  TorvaApp* app = GetApp();
  switch (event.m_Message) {
    case kClearSplitsID:
      // The viewer is refreshed even when there is no application to clear splits in.
      if (app) app->objectManager.ClearAllSplits();
      viewer->RefreshViewer();
      break;
    case kFitAllID:
      viewer->CameraFitStyle();
      viewer->RefreshViewer();
      break;
    case kSwapMaterialsID:
      if (app && app->materialManager) app->materialManager->DoSwapMaterials();
      break;
    case kDeleteMaterialsID:
      if (app && app->materialManager) app->materialManager->DoClearSelectedDocks();
      break;
    default: break;
  }
}

bool TorvaProfToolbar::OnCommand(qrEvent& event) {
  const long id = event.m_SenderID;
  switch (id) {
    case kPaletteMenuID: HandlePaletteMenu(event); break;
    case kDisplayToggleID: {
      qrPictureButton* toggle = Button(kDisplayToggleID);
      // The toggle flips first, because the flags are then taken from its new state.
      toggle->ToggleOnOffState();
      setMarks(toggle->IsButtonOn());
      viewer->RefreshViewer();
      break;
    }
    case kTrackToolID:
      SetStateButtonOn(Button(id));
      viewer->SetProfileManipMode(TorvaViewerLink::kProfileTrack);
      break;
    case kZoomToolID:
      SetStateButtonOn(Button(id));
      viewer->SetProfileManipMode(TorvaViewerLink::kProfileZoom);
      // A message of 1 also fits the view to the style; any other only picks the tool.
      if (event.m_Message == 1) {
        viewer->CameraFitStyle();
        viewer->RefreshViewer();
      }
      break;
    case kDollyToolID:
      SetStateButtonOn(Button(id));
      viewer->SetProfileManipMode(TorvaViewerLink::kProfileDolly);
      break;
    case kSplitToolID:
      if (!Button(kDisplayToggleID)->IsButtonOn()) {
        Button(kDisplayToggleID)->SetButtonOn();
        setMarks(true);
      }
      SetStateButtonOn(Button(id));
      viewer->SetProfileManipMode(TorvaViewerLink::kSplitMode);
      viewer->RefreshViewer();
      break;
    default: break;
  }
  // False is returned for the commands handled above as well.
  return false;
}
