// The standalone application's menu bar: made from MBAR 128 once at
// start-up, brought up to date before every tracking, and each item's
// command. Command messages to the object tab reach it through the main
// window.
#include <cstdio>

#include "app/TorvaSetupServices.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/undo/VeskUndo.h"
#include "core/AFile.h"
#include "core/AFileSpec.h"
#include "core/UserAlerts.h"
#include "platform/quickdraw/PascalString.h"
#include "platform/resources/MenuBarResources.h"
#include "platform/toolbox/Gestalt.h"
#include "platform/toolbox/HelpMenu.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/Windows.h"
#include "standalone/TorvaAppQam.h"
#include "ui/animation/TorvaAnimWindow.h"
#include "ui/panels/TorvaRenderWindow.h"
#include "ui/setup/TorvaSetupWindow.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrServiceHooks.h"

// The first five are filled through the pointers in kMenus; the recent menu is not in that table,
// since rebuildRecentMenu makes it anew.
MenuRef gHAppleMenu = nullptr, gHFileMenu = nullptr, gHEditMenu = nullptr, gHObjectMenu = nullptr,
        gHWindowMenu = nullptr, gHRecentMenu = nullptr;

namespace {

// The object tab's commands that the menus send it.
enum : long {
  // Most of these are commands, but the kCreate... numbers below kCreate and the two kSelect...
  // numbers go along as the value of kCreate or kSelect.
  kPreferences = 11001,
  kNewScene = 11002,
  kRemoveAll = 11003,
  kResetTransforms = 11005,
  kDuplicate = 11006,
  kDelete = 11008,
  kCreate = 11009,
  kCreateIllustrator = 11010,
  kCreateLayerCycling = 11011,
  kCreateText = 11012,
  kSelect = 11017,
  kSelectNone = 1001,
  kSelectAll = 1002,
};

// The largest picture a PICT file is offered for, in each direction.
constexpr long kLargestPICT = 4000;

// The handle member points at the global itself, so the same table serves to make the menus and to
// dispose of them. Item positions in the text, dividers included, are the numbers the command
// switches use: inserting an item means renumbering those cases and the setEnabled calls.
struct MenuMaking {
  short id;
  MenuRef* handle;
  const char* title;
  // The items the bar starts with, as menu text (";" between items).
  const char* items;
};

// The Apple menu's items come with the layout (see QamSetupMenuBar).
const MenuMaking kMenus[] = {
    {TorvaAppQam::kAppleMenu, &gHAppleMenu, "\x14", ""},
    {TorvaAppQam::kFileMenu, &gHFileMenu, "File",
     "New Scene/N;Open Scene.../O;Merge Scene...;Open Recent Scenes;-;Close/W;Save Scene/S;Save Scene As...;"
     "Save Rendering...;Revert to Saved"},
    {TorvaAppQam::kEditMenu, &gHEditMenu, "Edit",
     "Undo/Z;Redo;-;Delete;Remove All Objects;New Scene;-;Duplicate;Select All;Select None;-;Edit Label"},
    {TorvaAppQam::kObjectMenu, &gHObjectMenu, "Object",
     "Reset Transforms;-;Create 3D Text;Open Illustrator File;Create Layer Cycling Object;Create 3D Primitive;-;"
     "Import 3D Object...;Export 3D Object..."},
    {TorvaAppQam::kWindowMenu, &gHWindowMenu, "Window", "Set-Up Window;Animation Window;-"},
};

// AppendMenu interprets the text: ";" starts a new item, "/" gives the command key and "-" makes a
// divider. The whole text must fit the 255 bytes of a Pascal string. Empty text adds nothing,
// which leaves the Apple menu bare until the layout is known.
void appendText(MenuRef menu, const char* text) {
  if (!menu || !text[0]) return;
  Str255 pascal;
  CopyCStringToPascal(text, pascal);
  AppendMenu(menu, pascal);
}

void setEnabled(MenuRef menu, short item, bool on) {
  if (!menu) return;
  if (on)
    EnableMenuItem(menu, item);
  else
    DisableMenuItem(menu, item);
}

// Replaces the text literally, without the marks that appendText obeys.
void setText(MenuRef menu, short item, const char* text) {
  if (!menu) return;
  Str255 pascal;
  CopyCStringToPascal(text, pascal);
  SetMenuItemText(menu, item, pascal);
}

// A failed Gestalt call counts as the classic layout.
bool aquaLayout() {
  long response = 0;
  return Gestalt(gestaltMenuMgrAttr, &response) == noErr && (response & (1L << gestaltMenuMgrAquaLayoutBit));
}

// Without an application or a main window the command is dropped silently. Commands that need no
// argument send 0.
void objectTab(long command, long value = 0) {
  TorvaApp* app = GetApp();
  if (app && app->optionsWindow) app->optionsWindow->SendObjectTabCommand(command, value);
}

}  // namespace

bool TorvaAppQam::QamSetupMenuBar() {
  for (const MenuMaking& m : kMenus) {
    // A menu that already exists is kept, so its handle is not overwritten and lost.
    if (*m.handle) continue;
    Str255 title;
    CopyCStringToPascal(m.title, title);
    *m.handle = NewMenu(m.id, title);
    appendText(*m.handle, m.items);
  }
  MenuBarHandle bar = GetNewMBar(kMenuBarID);
  if (!bar) {
    // Disposes of the menus made above and sets their globals back to null.
    QamReleaseMenus();
    return false;
  }
  SetMenuBar(bar);
  // SetMenuBar works from a copy of the list, so the handle read from the resource can go at once.
  DisposeMenuBar(bar);
  MenuRef help = nullptr;
  if (HMGetHelpMenu(&help, nullptr) == noErr && help) appendText(help, "Kinemastral Help");
  // In the Aqua layout Preferences is item 2 of the Apple menu. Otherwise it joins the File menu,
  // whose ten items grow by a divider (11), Preferences (12), a divider (13) and Quit (14), the
  // numbers QamFileMenu answers to.
  if (aquaLayout()) {
    appendText(gHAppleMenu, "About Kinemastral...;Preferences.../,;-");
  } else {
    appendText(gHAppleMenu, "About Kinemastral...");
    appendText(gHFileMenu, "-;Preferences.../,;-;Quit/Q");
  }
  SetAdjustMenusForContextHook(&TorvaAppQam::AdjustMenusForContext);
  DrawMenuBar();
  return true;
}

// Serves both a failed set-up and the end of the run. Handles are nulled as they go, so a second
// call finds nothing to dispose of.
void TorvaAppQam::QamReleaseMenus() {
  for (const MenuMaking& m : kMenus) {
    if (*m.handle) DisposeMenu(*m.handle);
    *m.handle = nullptr;
  }
  // The submenu too: nothing of the bar outlives the run.
  if (gHRecentMenu) DisposeMenu(gHRecentMenu);
  gHRecentMenu = nullptr;
  if (MenuRef help = GetMenuHandle(kHMHelpMenuID)) DisposeMenu(help);
  SetAdjustMenusForContextHook(nullptr);
}

// Builds the submenu from scratch out of the preferences, so it follows entries added or removed
// since the last time. Item n stands for entry n - 1, which RecentFileMenu relies on.
void TorvaAppQam::rebuildRecentMenu() {
  if (gHRecentMenu) {
    DisposeMenu(gHRecentMenu);
    gHRecentMenu = nullptr;
  }
  Str255 title;
  CopyCStringToPascal("Open Recent Scenes", title);
  gHRecentMenu = NewMenu(kRecentMenu, title);
  if (!gHRecentMenu) return;
  for (int i = 0; i < prefs.GetRecentProjectCount(); ++i) {
    const AFileSpec* entry = prefs.GetRecentProject(i);
    // A placeholder first, then the name as it is: no character of a file
    // name may act as a menu mark.
    appendText(gHRecentMenu, "a");
    char name[AFileSpec::kNameSize];
    entry->getFileName(name, sizeof name - 1);
    Str255 text;
    char cut[256];
    // A Pascal string counts its length in one byte, so longer names are cut to 255 bytes.
    std::snprintf(cut, sizeof cut, "%.255s", name);
    CopyCStringToPascal(cut, text);
    // The item just appended is the last one, so the count is its number.
    SetMenuItemText(gHRecentMenu, short(CountMenuItems(gHRecentMenu)), text);
  }
  // hierMenu adds the menu to the list as a submenu, without a title in the bar; the File item
  // then finds it by its ID.
  InsertMenu(gHRecentMenu, hierMenu);
  if (gHFileMenu) SetMenuItemHierarchicalID(gHFileMenu, kRecentItem, kRecentMenu);
}

// Installed as the menu hook by QamSetupMenuBar. It recomputes the state from the application each
// time, so commands need not update the menus themselves.
void TorvaAppQam::AdjustMenusForContext() {
  TorvaAppQam* app = GetApp();
  if (!app) return;
  qrWindow* front = qrEvent::GetQrWindow(FrontNonFloatingWindow());
  app->stopPlayback();
  app->rebuildRecentMenu();
  // Close and Save Rendering (File items 6 and 9) act on a rendering window, so they are off while
  // the main window is in front.
  const bool mainInFront = front && front == app->MainWindow();
  setEnabled(gHFileMenu, 6, !mainInFront);
  setEnabled(gHFileMenu, 9, !mainInFront);
  setEnabled(gHFileMenu, 7, true);
  setEnabled(gHFileMenu, 8, true);
  setEnabled(gHObjectMenu, 9, true);
  // Both stay 0 without a scene, which turns the two items into their "Can't" forms.
  int undoSteps = 0, redoSteps = 0;
  if (SceneX* scene = app->GetScene()) VeskUndoState(scene, &undoSteps, &redoSteps);
  setText(gHEditMenu, 1, undoSteps > 0 ? "Undo" : "Can't Undo");
  setEnabled(gHEditMenu, 1, undoSteps > 0);
  setText(gHEditMenu, 2, redoSteps > 0 ? "Redo" : "Can't Redo");
  setEnabled(gHEditMenu, 2, redoSteps > 0);
  // Delete, Duplicate and Reset Transforms need at least one selected object.
  const bool selection = app->objectManager.GetSelectedObjectCount() > 0;
  setEnabled(gHEditMenu, 4, selection);
  setEnabled(gHEditMenu, 8, selection);
  setEnabled(gHObjectMenu, 1, selection);
  app->MarkFrontWindow();
}

// The menu's ID is in the high 16 bits and the item in the low 16: 8454147 is menu 129, item 3.
// Zero means nothing was chosen.
void TorvaAppQam::DoMenuResult(long result) {
  if (result == 0) return;
  const short menu = static_cast<short>(result >> 16);
  const int item = static_cast<int>(result & 0xFFFF);
  switch (menu) {
    case kFileMenu: QamFileMenu(item); break;
    case kRecentMenu: RecentFileMenu(item); break;
    case kAppleMenu: QamAppleMenu(item); break;
    case kHMHelpMenuID:
      // The main window's own help, whatever the item.
      if (qrWindow* main = MainWindow()) main->SendMessage(TorvaSetupWindow::kHelpID, 0, eEventPlatform);
      break;
    case kObjectMenu: QamObjectMenu(item); break;
    case kEditMenu: QamEditMenu(item); break;
    case kWindowMenu: QamWindowMenu(item); break;
    default: break;
  }
  // Takes the highlight off the menu title once the command has returned, also when it gave up
  // early.
  HiliteMenu(0);
}

// The index, if asked for, is set even when no rendering window is found; callers must test the
// returned pointer.
TorvaRenderWindow* TorvaAppQam::frontRenderWindow(int* index) const {
  const int i = listIndexOf(qrEvent::GetQrWindow(FrontNonFloatingWindow()));
  if (index) *index = i;
  return RenderWindowAt(i);
}

void TorvaAppQam::QamFileMenu(int item) {
  stopPlayback();
  TorvaSceneManager* manager = GetSceneManager();
  if (!manager) return;
  // Item 4 has no case because it opens the submenu, whose choices arrive under kRecentMenu; 5, 11
  // and 13 are dividers.
  switch (item) {
    case 1:
      // False means the current scene must stay, so nothing may be changed before this check.
      if (!CheckSaveDirtyScene()) return;
      manager->SavePrefsScene();
      manager->NewScene(nullptr, true, true, false);
      // Forgets the old scene's file, which Save Scene and Revert to Saved would otherwise still
      // use.
      m_SceneFile = qrFileSpec();
      return;
    case 2:
      if (!CheckSaveDirtyScene()) return;
      manager->LoadScene(m_SceneFile, false);
      return;
    case 3: {
      qrFileSpec none;
      manager->MergeScene(none);
      return;
    }
    case 6: {
      int index = -1;
      if (TorvaRenderWindow* window = frontRenderWindow(&index)) {
        // The window leaves the list and the event code's memory before it is deleted, so neither
        // keeps a pointer to it.
        RemoveListWindow(window);
        qrEvent::ClearLastQrWindow();
        delete window;
      }
      return;
    }
    case 7: manager->SaveScene(m_SceneFile, false); return;
    case 8: manager->SaveScene(m_SceneFile, true); return;
    case 9: {
      TorvaRenderWindow* window = frontRenderWindow(nullptr);
      if (!window) {
        UserAlerts::show("Rendering window must be selected to save picture.");
        return;
      }
      qrFileSpec::eFileTypes all[] = {qrFileSpec::ePICT, qrFileSpec::eTarga, qrFileSpec::eJPEG};
      // PICT stands first in the array so that all + 1 leaves it out: a 4000 by 4000 picture is
      // offered three types, one of 5000 by 3000 only Targa and JPEG.
      const bool pictFits = window->GetImageWidth() <= kLargestPICT && window->GetImageHeight() <= kLargestPICT;
      // A cancelled dialog is no failure.
      if (window->SaveRendering(pictFits ? 3 : 2, pictFits ? all : all + 1) == TorvaRenderWindow::kSaveFailed)
        UserAlerts::show("Error saving picture to file.");
      return;
    }
    case 10:
      // A scene that has no file has nothing to go back to.
      if (m_SceneFile.GetFullPath()[0]) {
        AFileSpec location(m_SceneFile.GetSystemFSpec());
        manager->NewScene(&location, true, true, false);
      }
      return;
    case 12: objectTab(kPreferences); return;
    case 14:
      if (!CheckSaveDirtyScene()) return;
      manager->SavePrefsScene();
      // Only posts the request; the program ends when the event loop takes it.
      qrEvent::PostQuitMessage();
      return;
    default: return;
  }
}

void TorvaAppQam::RecentFileMenu(int item) {
  stopPlayback();
  TorvaSceneManager* manager = GetSceneManager();
  const AFileSpec* entry = prefs.GetRecentProject(item - 1);
  if (!manager || !entry) return;
  // A copy of its own, so the location does not depend on the list entry while the calls below
  // run.
  AFileSpec location = *entry;
  if (!CheckSaveDirtyScene()) return;
  manager->SavePrefsScene();
  AFile file(&location);
  // A trial opening, closed again at once. If it fails, the entry leaves the list, and the current
  // scene and its file stay as they are.
  if (file.openFileRead(TorvaSceneManager::kFileBufferSize) != 0) {
    char text[AFileSpec::kNameSize + 32];
    std::snprintf(text, sizeof text, "Unable to open:\r%s", location.name);
    UserAlerts::show(text);
    prefs.DelRecentProject(item - 1);
    return;
  }
  file.closeFile();
  m_SceneFile = qrFileSpec(&location.spec);
  manager->NewScene(&location, true, true, false);
}

void TorvaAppQam::QamEditMenu(int item) {
  stopPlayback();
  // Undo and redo go straight to the main window, most others to its object tab; 3, 7 and 11 are
  // dividers.
  switch (item) {
    case 1:
      if (optionsWindow) optionsWindow->DoUndo();
      return;
    case 2:
      if (optionsWindow) optionsWindow->DoRedo();
      return;
    case 4: objectTab(kDelete); return;
    case 5: objectTab(kRemoveAll); return;
    case 6: objectTab(kNewScene); return;
    case 8: objectTab(kDuplicate); return;
    case 9: objectTab(kSelect, kSelectAll); return;
    case 10: objectTab(kSelect, kSelectNone); return;
    case 12: trackManager.EditLabel(); return;
    default: return;
  }
}

void TorvaAppQam::QamObjectMenu(int item) {
  stopPlayback();
  // Creating a primitive, importing and exporting go to the object manager directly, the rest
  // through the object tab; 2 and 7 are dividers.
  switch (item) {
    case 1: objectTab(kResetTransforms); return;
    case 3: objectTab(kCreate, kCreateText); return;
    case 4: objectTab(kCreate, kCreateIllustrator); return;
    case 5: objectTab(kCreate, kCreateLayerCycling); return;
    case 6: objectManager.CreatePrimitive(GetScene(), true); return;
    case 8: objectManager.ImportObjectFile(GetScene(), nullptr, nullptr); return;
    case 9:
      if (objectManager.ExportObjectFile() != 0)
        UserAlerts::show("Unable to export this scene. Please check file/folder permissions and try again.");
      return;
    default: return;
  }
}

void TorvaAppQam::QamAppleMenu(int item) {
  if (item == 1) QamAboutDialog();
  // Reached in the Aqua layout only, as the classic Apple menu gets just the About item here.
  if (item == 2) objectTab(kPreferences);
}

void TorvaAppQam::QamAboutDialog() {
  stopPlayback();
  if (TorvaSetupServices* services = GetTorvaSetupServices()) services->RunAboutDialog();
}
