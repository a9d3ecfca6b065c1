// The Set-Up window's commands and keys: the offline camera, the render and
// OK buttons, the help window, the viewer's radio pair, the swatch menus,
// and the keys no child took.
#include <GL/gl.h>

#include <string>
#include <vector>

#include "app/TorvaApp.h"
#include "app/TorvaAppAE.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "render/opengl/VeskGLContextCache.h"
#include "scene/Camera.h"
#include "scene/ObjectX.h"
#include "scene/SceneX.h"
#include "platform/toolbox/EventManager.h"
#include "ui/animation/TorvaAnimWindow.h"
#include "ui/panels/TorvaTabBase.h"
#include "ui/panels/TorvaHelpDialog.h"
#include "ui/setup/TorvaMaterialsTabR.h"
#include "ui/setup/TorvaSceneViewer.h"
#include "ui/setup/TorvaSetupWindow.h"
#include "ui/setup/manipulators/ProfileManip.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrFileSpec.h"
#include "ui/toolkit/qrMenu.h"
#include "ui/toolkit/qrPicture.h"
#include "ui/toolkit/qrTabs.h"

namespace {

// Null before the application object exists, so callers test the result before using it.
TorvaSceneManager* sceneManager() {
  TorvaApp* app = GetApp();
  return app ? app->GetSceneManager() : nullptr;
}

// Camera 0 of the scene, or null when there is no application, no scene, an empty scene, or an
// entry that is not a Camera.
Camera* firstCamera() {
  TorvaApp* app = GetApp();
  SceneX* scene = app ? app->GetScene() : nullptr;
  return scene && scene->cameraCount() > 0 ? dynamic_cast<Camera*>(scene->camera(0)) : nullptr;
}

// A swatch menu's items: a text and its command, or a divider (0).
struct SwatchItem {
  // Null marks a divider; LoadSwatchMenu tests this field and not the command.
  const char* text;
  long command;
};
struct SwatchMenuSpec {
  const char* title;
  std::vector<SwatchItem> items;
};

// By eSwatchMenu, up to the material tab's menu. The object style menu's names-and-notes item is written
// as the tab shows them.
const SwatchMenuSpec& swatchMenuSpec(int menu) {
  using W = TorvaSetupWindow;
  // Indexed by menu number, so the entries must stay in the enum's order. The table stops short of
  // kMaterialMenu: a caller has to deal with that menu first, as LoadSwatchMenu does, because the
  // index is not checked.
  static const SwatchMenuSpec specs[W::kMaterialMenu] = {
      {"Swatch...",
       {{"Apply Swatch to Light", W::kApplyItem},
        {nullptr, 0},
        {"Duplicate Light Swatch", W::kDuplicateItem},
        {"Delete Selected Swatches", W::kDeleteItem},
        {nullptr, 0},
        {"Clear Bin", W::kClearBinItem}}},
      {"Swatch...",
       {{"Save Lighting Style", W::kSaveStyleItem},
        {"Apply Lighting Style", W::kApplyItem},
        {nullptr, 0},
        {"Duplicate Lighting Style", W::kDuplicateItem},
        {"Delete Selected Lighting Styles", W::kDeleteItem},
        {nullptr, 0},
        {"Clear Bin", W::kClearBinItem}}},
      {"Swatch...",
       {{"Save Object Style", W::kSaveStyleItem},
        {"Apply Object Style", W::kApplyItem},
        {"Unlink Object Style", W::kUnlinkStyleItem},
        {"Remove Object Style", W::kRemoveStyleItem},
        {nullptr, 0},
        {"Duplicate Object Style", W::kDuplicateItem},
        {"Select All Unused", W::kSelectUnusedItem},
        {"Delete Selected Object Styles", W::kDeleteItem},
        {nullptr, 0},
        {"Show Names and Notes", W::kToggleNamesItem},
        {"Clear Bin", W::kClearBinItem}}},
  };
  return specs[menu];
}

// The text names what choosing the item will do, so it is the opposite of the present state: names
// shown gives "Hide".
const char* namesItemText(bool shown) { return shown ? "Hide Names and Notes" : "Show Names and Notes"; }

// Only a to z change; digits, punctuation and control codes pass through as they are.
int upperKey(long key) { return key >= 'a' && key <= 'z' ? int(key - 'a' + 'A') : int(key); }

}  // namespace

// ---- The offline camera ----

void TorvaSetupWindow::SetCameraOffline(bool offline, bool disableBox, bool force, bool redraw) {
  // Without the check box there is no state to switch, so the whole request is dropped, the
  // manager's flag included.
  if (!offlineCameraBox) return;
  TorvaSceneManager* manager = sceneManager();
  const long code = redraw ? 0 : kOfflineNoRedraw;
  // Each call enables the box again; only the last line of the online path can leave it disabled.
  offlineCameraBox->EnableControl();
  if (offline) {
    // The box is set before the message goes out because offlineCameraCommand reads the wanted
    // state from the box, not from an argument.
    offlineCameraBox->SetCheckOn();
    // Already offline and not forced: sending again would store the camera's placement a second
    // time.
    if (!force && manager && manager->GetCameraOffline()) return;
    SendMessage(kOfflineCameraID, code, eEventPlatform);
    // Set here as well, since offlineCameraCommand gives up before setting the flag when the scene
    // has no camera.
    if (manager) manager->SetCameraOffline(true);
    return;
  }
  offlineCameraBox->SetCheckOff();
  // Going online when already online sends nothing unless forced, so the stored placement is not
  // put back over the current one needlessly.
  if (force || (manager && manager->GetCameraOffline())) {
    SendMessage(kOfflineCameraID, code, eEventPlatform);
    if (manager) manager->SetCameraOffline(false);
  }
  if (disableBox) offlineCameraBox->DisableControl();
}

// Carries out a switch whose new state is already in the check box. All three of application,
// manager and camera are needed; if one is missing nothing is changed.
void TorvaSetupWindow::offlineCameraCommand(long code) {
  TorvaApp* app = GetApp();
  TorvaSceneManager* manager = sceneManager();
  Camera* camera = firstCamera();
  if (!app || !manager || !camera) return;
  const bool offline = offlineCameraBox->IsCheckOn();
  manager->SetCameraOffline(offline);
  // kOfflineNoRedraw lets a caller that switches twice, as renderCommand does, draw once at the
  // end.
  if (code != kOfflineNoRedraw) sceneViewer->RefreshViewer();
  // The camera keeps two placements: the animation's and the user's own
  // while offline; each switch stores one and puts the other back.
  if (offline)
    manager->SetSavedCameraCache(camera);
  else
    manager->GetSavedCameraCache(camera);
  // Sets the frame that is already current, so the time does not move.
  app->trackManager.SetFrame(app->trackManager.GetCurrFrame());
}

// Builds the label's texture on first use and returns the same name until ClearTextures. It needs
// a current OpenGL context. The name is returned even if the picture could not be read; the
// texture then has no image, and later calls do not try again.
unsigned int TorvaSetupWindow::GetOfflineTex() {
  if (offlineTexName != 0) return offlineTexName;
  qrPicture picture(kOfflinePicture);
  const long width = picture.GetWidth(), height = picture.GetHeight();
  // -1 marks a picture without a usable size, as distinct from the 0 that ClearTextures leaves for
  // "not built".
  offlineTexWidth = width > 0 ? int(width) : -1;
  offlineTexHeight = height > 0 ? int(height) : -1;
  glGenTextures(1, &offlineTexName);
  glBindTexture(GL_TEXTURE_2D, offlineTexName);
  // Rows are packed without padding. A picture 5 pixels wide has rows of 15 bytes; with OpenGL's
  // default alignment of 4 it would read 16 per row and the image would slant.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  if (width <= 0 || height <= 0 || !picture.LockQrPixels()) return offlineTexName;
  // The picture's pixels are x, red, green, blue, top row first; the label
  // is drawn bottom row first.
  std::vector<unsigned char> rgb;
  // The sizes are widened before multiplying, so the product is not formed in a narrower type.
  rgb.reserve(size_t(width) * size_t(height) * 3);
  // Rows are copied from last to first: for height 20, y runs from 19 down to 0, which puts the
  // bottom row first in the buffer.
  for (long y = height - 1; y >= 0; --y)
    for (long x = 0; x < width; ++x) {
      // Each pixel takes four bytes; p[0] is skipped and the other three go into the buffer.
      const unsigned char* p = picture.GetPtrToDIBBits(x, y);
      rgb.insert(rgb.end(), {p[1], p[2], p[3]});
    }
  picture.UnlockQrPixels();
  // This must come before the upload, because OpenGL makes the smaller levels when the base level
  // is specified.
  glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, GLsizei(width), GLsizei(height), 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  return offlineTexName;
}

// Zeroing the name is what makes the next GetOfflineTex build the texture again; keeping it would
// hand out a deleted name.
void TorvaSetupWindow::ClearTextures() {
  if (offlineTexName != 0) qrGlDeleteTextures(1, &offlineTexName);
  offlineTexName = 0;
  offlineTexWidth = offlineTexHeight = 0;
}

// Polls the modifier keys to keep the OK button's title in step. testLabel remembers which title
// is up, so SetName is called on a change and not on each pass. If Shift joins Command and Command
// is let go first, "Test" stays until Shift is up too.
void TorvaSetupWindow::OnIdle() {
  if (!ok) return;
  const bool command = qrEvent::IsCommandDown();
  if (command && !testLabel) {
    ok->SetName("Test");
    testLabel = true;
  } else if (!command && !qrEvent::IsShiftDown() && testLabel) {
    ok->SetName(okTitle());
    testLabel = false;
  }
}

// While a render runs this is the button that showRenderTitles turned into "Stop"; otherwise it is
// the OK button, which may be null.
qrWindow* TorvaSetupWindow::GetCancelRenderButton() const { return stopButton ? stopButton : ok.get(); }

// The box must exist already: createRightPaneControls makes it, and it is not tested for null
// here.
bool TorvaSetupWindow::IsMaterialSetUpEnabled() const { return !materialSetUpBox->IsDisabled(); }

void TorvaSetupWindow::SetMaterialSetUpEnabled(bool on) {
  if (on)
    materialSetUpBox->EnableControl();
  else
    materialSetUpBox->DisableControl();
}

// Null both when the viewer has no profile manipulator and when the manipulator has no style.
ObjectXStyle* TorvaSetupWindow::GetProfileEditorStyle() const {
  ProfileManip* manip = sceneViewer->GetProfileManipulator();
  return manip ? manip->getStyle() : nullptr;
}

void TorvaSetupWindow::SetProfileEditorStyle(ObjectXStyle* style) {
  if (ProfileManip* manip = sceneViewer->GetProfileManipulator()) manip->setStyle(style);
}

// ---- Render, OK and help ----

void TorvaSetupWindow::showRenderTitles(bool running, qrButton* clicked) {
  if (running) {
    // Remembered for GetCancelRenderButton. With no button given, the OK button takes the "Stop"
    // title.
    stopButton = clicked ? clicked : ok.get();
    if (stopButton) stopButton->SetName("Stop");
    return;
  }
  // Both buttons get their titles back, whichever one had been changed, so the caller need not
  // know which it was.
  stopButton = nullptr;
  if (ok) ok->SetName(okTitle());
  if (renderButton) renderButton->SetName("Render Frame");
}

// Works as a toggle: the first press starts a render, a press during the render clears the flag
// and restores the titles. An offline camera is switched off for the render, so the frame is taken
// from the animation's placement, and switched on again afterwards.
void TorvaSetupWindow::renderCommand() {
  TorvaSceneManager* manager = sceneManager();
  // Read before the switch below, which clears the manager's flag.
  const bool wasOffline = manager && manager->GetCameraOffline();
  if (wasOffline) SetCameraOffline(false, false, false, false);
  StopAnim();
  if (!rendering) {
    rendering = true;
    // Where no Render Frame button was made, the OK button shows "Stop" instead.
    showRenderTitles(true, renderButton ? renderButton.get() : ok.get());
    DoRenderScene(1, true);
  } else {
    rendering = false;
    showRenderTitles(false);
  }
  if (wasOffline) {
    SetCameraOffline(true, false, false, false);
    // Both switches were made without a redraw, so the viewer is refreshed once here.
    sceneViewer->RefreshViewer();
  }
}

// One button with four outcomes, tried in this order: stop a running render, render a test frame,
// render the movie in the standalone form, or accept and leave. The order matters: during a
// render, a press must stop it whatever keys are held.
void TorvaSetupWindow::okCommand() {
  TorvaSceneManager* manager = sceneManager();
  const bool wasOffline = manager && manager->GetCameraOffline();
  if (wasOffline) SetCameraOffline(false, false, false, false);
  StopAnim();
  // Command alone asks for a test; Command with Shift counts as a plain press.
  const bool test = qrEvent::IsCommandDown() && !qrEvent::IsShiftDown();
  if (rendering) {
    // A second press stops the render at its next check.
    rendering = false;
    showRenderTitles(false);
    if (wasOffline) {
      // The manager needs no test here, since wasOffline can only be true when there is one.
      if (Camera* camera = firstCamera()) manager->RestoreOfflineCamera(camera);
      // A plain press redraws the viewer with the switch; with Command held the redraw is left
      // out.
      SetCameraOffline(true, false, false, !test);
    }
    return;
  }
  if (test) {
    // A test frame into the preview; the offline camera stays off.
    rendering = true;
    showRenderTitles(true);
    DoRenderScene(0, false);
    return;
  }
  if (standaloneForm()) {
    // The standalone's window never closes through this button: it renders
    // the movie.
    rendering = true;
    showRenderTitles(true);
    DoRenderScene(1, false);
    if (wasOffline) {
      SetCameraOffline(true, false, false, false);
      sceneViewer->RefreshViewer();
    }
    return;
  }
  // Set before the quit is posted, so that the flag is already in place when the quit is taken up.
  wasOK = true;
  qrEvent::PostQuitMessage();
}

void TorvaSetupWindow::helpCommand() {
  // Drops a help command that arrives while the dialog from an earlier one is still up.
  if (helpOpen) return;
  helpOpen = true;
  ShowHelpDialog();
  // The dialog covered part of the window, so all of it is drawn again at once.
  InvalidateWindowRect();
  UpdateTopWindow(true);
  helpOpen = false;
}

void TorvaSetupWindow::ShowHelpDialog() {
  log("help");
  TorvaHelpDialog::Run();
}

// ---- Tabs, radio pair and swatch menus ----

void TorvaSetupWindow::showObjectKindTab(long code) {
  // Codes past the object group's tabs are ignored; SetRightTab would take them for light tabs.
  if (code < 0 || code > kPrimitiveObjectTab) return;
  // Extruded and primitive objects share the strip's first tab, so the primitive code is shown as
  // 0.
  objectStrip->SetCurrentTab(code == kPrimitiveObjectTab ? 0 : code);
  SetRightTab(int(code), false);
}

// Keeps the two radio boxes opposite by setting both, then sets the view and the palette. The
// profile view is used only if the primary selection is an ObjectX with a style; otherwise
// Material Set-Up still shows the scene.
void TorvaSetupWindow::HandleViewerRadioButton(bool materialSetUp) {
  TorvaApp* app = GetApp();
  auto* extruded = app ? dynamic_cast<ObjectX*>(app->objectManager.GetPrimarySelection()) : nullptr;
  const bool styled = extruded && extruded->getStyle();
  if (materialSetUp) {
    scenePreviewBox->SetCheckOff();
    materialSetUpBox->SetCheckOn();
    sceneViewer->SetViewerState(styled ? TorvaSceneViewer::kProfileView : TorvaSceneViewer::kSceneView, false);
    HandlePaletteCheck(true);
    return;
  }
  materialSetUpBox->SetCheckOff();
  scenePreviewBox->SetCheckOn();
  sceneViewer->SetViewerState(TorvaSceneViewer::kSceneView, false);
  HandlePaletteCheck(false);
}

void TorvaSetupWindow::LoadSwatchMenu(qrMenu* menu) {
  if (!menu) return;
  // The menu is known by its command ID: kFirstSwatchMenuID + 2 gives 2. Other IDs are left alone.
  const long id = menu->GetCommandID() - kFirstSwatchMenuID;
  if (id < 0 || id >= kSwatchMenuCount) return;
  // The material tab lists its own bin's items.
  if (id == kMaterialMenu) {
    TorvaMaterialsTabR::LoadSwatchMenu(*menu);
    return;
  }
  const SwatchMenuSpec& spec = swatchMenuSpec(int(id));
  // Emptied first, so that loading a menu again does not double its items.
  menu->ClearItems();
  menu->MakeCommandMenu(spec.title, false, false);
  for (const SwatchItem& item : spec.items) {
    if (!item.text)
      menu->AddDivider();
    else if (item.command == kToggleNamesItem)
      menu->AddMenuItem(namesItemText(GetShowObjectStyleNamesAndNotes()), item.command);
    else
      menu->AddMenuItem(item.text, item.command);
  }
  menu->SetItemSelected(0);
}

// The menu number indexes kBins unchecked, so it must be from 0 to kSwatchMenuCount - 1.
void TorvaSetupWindow::handleSwatchMenu(int menu, long item) {
  // The bins' tabs carry the items out.
  static const char* const kBins[kSwatchMenuCount] = {"lighting tab", "lighting styles tab", "object styles tab",
                                                      "materials tab"};
  log(std::string(kBins[menu]) + " swatch menu " + std::to_string(item));
  // Toggled before the text is rebuilt below; the other way round the item would name the state
  // just left.
  if (menu == kObjectStyleMenu && item == kToggleNamesItem) ToggleObjectStyleNamesAndNotes();
  if (menu == kObjectStyleMenu)
    swatchMenus[kObjectStyleMenu]->SetItemTextByIndex(kNamesItemIndex,
                                                      namesItemText(GetShowObjectStyleNamesAndNotes()));
}

// ---- Keys ----

void TorvaSetupWindow::stepFrames(int by) {
  // Moves by a signed count of frames and holds the result inside the range: with an end of 100,
  // frame 95 plus 10 gives 105 and is set to 100. The start is applied last, so it wins if the
  // range is reversed.
  TorvaApp* app = GetApp();
  if (!app || !animWindow) return;
  TorvaTrackManager& tracks = app->trackManager;
  int frame = tracks.GetCurrFrame() + by;
  frame = std::min(frame, tracks.GetFrameEnd());
  frame = std::max(frame, tracks.GetFrameStart());
  animWindow->SetFrame(frame, false);
}

// Returns true when the key is taken, even if the action found nothing to work on; false lets
// OnKeyDown offer it to the viewer.
bool TorvaSetupWindow::commandKey(qrEvent& event) {
  TorvaApp* app = GetApp();
  const bool shift = event.m_ShiftDown;
  switch (event.m_Key) {
    case 28:
    case 30: stepFrames(shift ? -10 : -1); return true;
    case 29:
    case 31: stepFrames(shift ? 10 : 1); return true;
    default: break;
  }
  if (!app) return false;
  SceneX* scene = app->GetScene();
  TorvaSceneManager* manager = sceneManager();
  // Letters are compared in upper case, so Shift does not change which command is meant; only Z
  // looks at Shift, to choose redo over undo.
  switch (upperKey(event.m_Key)) {
    case 'A': SendObjectTabCommand(kSelectionMenuCommand, kSelectAllItem); return true;
    case 'E': app->objectManager.ExportObjectFile(); return true;
    case 'F':
      app->objectManager.CreateAIObject(true, false, nullptr);
      RefreshViewer();
      return true;
    case 'I':
      app->objectManager.ImportObjectFile(scene, nullptr, nullptr);
      RefreshViewer();
      return true;
    case 'L':
      app->objectManager.CreateAIObject(true, true, nullptr);
      RefreshViewer();
      return true;
    case 'N':
      if (auto* plugin = dynamic_cast<TorvaAppAE*>(app)) plugin->QamFileMenu(1);
      return true;
    case 'O':
      if (manager) {
        qrFileSpec none;
        manager->LoadScene(none, true);
      }
      RefreshViewer();
      return true;
    case 'P': app->objectManager.CreatePrimitive(scene, true); return true;
    // Sends the ID that the Render Frame button carries, so key and button go the same way.
    case 'R': SendMessage(kRenderID, 1, eEventPlatform); return true;
    case 'S':
      if (manager) {
        qrFileSpec none;
        manager->SaveScene(none, false);
      }
      return true;
    case 'T':
      app->objectManager.CreateTextObject(nullptr, true);
      RefreshViewer();
      return true;
    case 'Y': DoRedo(); return true;
    case 'Z':
      if (shift)
        DoRedo();
      else
        DoUndo();
      return true;
    default: return false;
  }
}

bool TorvaSetupWindow::plainKey(qrEvent& event) {
  TorvaApp* app = GetApp();
  switch (event.m_Key) {
    case 127:
    case 8: SendObjectTabCommand(kDeleteCommand, 0); return true;
    case ' ':
      // A held space bar repeats: the viewer takes the repeats.
      if (spacePressTick != 0) return false;
      spacePressTick = TickCount();
      // A tick count that happens to be 0 would read as "not pressed", so it is stored as 1.
      if (spacePressTick == 0) spacePressTick = 1;
      return true;
    case 1:
      if (app && animWindow) {
        TorvaTrackManager& tracks = app->trackManager;
        // The work area starts where the frame range does here.
        animWindow->SetFrame(tracks.GetFrameStart(), false);
      }
      return true;
    default: return false;
  }
}

bool TorvaSetupWindow::OnKeyDown(qrEvent& event) {
  const long key = event.m_Key;
  // Command with a key below 28 or above 122 is not tried here at all: Command with key 8 deletes
  // nothing and goes to the viewer. From 28 to 122 Command selects commandKey; without Command,
  // plainKey gets the key in both ranges.
  const bool handled = key < 28 || key > 122 ? (event.m_CommandDown ? false : plainKey(event))
                                             : (event.m_CommandDown ? commandKey(event) : plainKey(event));
  if (!handled) sceneViewer->DoKbdShortcut(event);
  // False whether or not the key was used; the handled flag decides only about the viewer.
  return false;
}

bool TorvaSetupWindow::OnKeyUp(qrEvent& event) {
  if (event.m_Key != ' ') return false;
  // Only a short tap starts or stops playback. A bar held for kSpaceTapTicks or longer sends
  // nothing, having served the viewer through its repeats.
  if (spacePressTick != 0 && TickCount() - spacePressTick < kSpaceTapTicks) {
    bool workArea = false;
    const bool playing = IsAnimPlaying(workArea);
    // 10080 goes out only when something other than the work area is playing; both work area
    // playback and no playback send 10085.
    SendAnimCommand(playing && !workArea ? 10080 : 10085);
  }
  // Cleared after long holds too, or the next press would be taken for a repeat.
  spacePressTick = 0;
  return false;
}
