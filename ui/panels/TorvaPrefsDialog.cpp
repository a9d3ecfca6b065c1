/*
 * Builds a modal dialog whose controls are filled from the application's preferences and write
 * back through OnCommand, keyed by the command each control was made with. The controls vector
 * owns them and Control() searches it, so the Show and Set helpers do nothing for a control this
 * variant lacks. Some settings have a second copy outside the preferences (CommandIO's save mode,
 * Object's hard shading angle, the renderer's lighting switch, the slider flag in qrEvent).
 * OnCommand and RestoreToFactoryDefaults write both copies, and a new setting of that sort needs
 * the same in both places.
 */
#include "ui/panels/TorvaPrefsDialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/TorvaApp.h"
#include "app/TorvaOptionsWindow.h"
#include "app/api/VeskApi.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/undo/VeskUndo.h"
#include "core/CommandIO.h"
#include "materials/MaterialX.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/Object.h"
#include "scene/ObjectXStyle.h"
#include "scene/PresetProfiles.h"
#include "scene/Profile.h"
#include "scene/SceneX.h"
#include "ui/panels/TorvaDialogSupport.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrColor.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrMenu.h"

namespace {

struct MenuItem {
  const char* text;
  long id;
};

// The label is a round name and the id the size itself: picking "1500" stores 1536. Keep the ids
// ascending, since ShowShadowQuality stops at the first one that is large enough.
constexpr MenuItem kShadowItems[] = {{"250", 256},   {"500", 512},   {"1000", 1024}, {"1500", 1536},
                                     {"2000", 2048}, {"3000", 3072}, {"4000", 4096}};
// The ids reach OnCommand as the message: 1 is binary and anything else is taken as ASCII. The
// order counts as well, because ShowSaveMode selects by position, 0 or 1.
constexpr MenuItem kSaveModeItems[] = {{"Binary (for smaller files)", 1}, {"ASCII (for NT compatibility)", 2}};

char noName[] = "";

// Null while there is no application; callers then show defaults or drop the command.
TorvaPrefs* currentPrefs() {
  TorvaApp* app = GetApp();
  return app ? &app->prefs : nullptr;
}

TorvaRenderer* currentRenderer() {
  const TorvaApp* app = GetApp();
  return app ? app->GetRenderer() : nullptr;
}

}  // namespace

// The order matters: the window must exist before a control can be given it as parent, and it is
// shown last, when the controls are already filled in. A null title becomes an empty one.
TorvaPrefsDialog::TorvaPrefsDialog(qrRect& frame, const char* title)
    : qrTabbedWindow(frame, nullptr, noName, false, true) {
  SetWindowName(title ? title : "");
  const TorvaApp* app = GetApp();
  // Read before MakeControls, which picks controls and positions by it. Without an application it
  // stays false and the longer layout is made.
  standalone = app && app->Deliverable() == eDeliverable::kStandalone;
  DoWindowCreate();
  CenterTopWindowHigher();
  MakeControls();
  ShowWindow();
}

// Controls go in the reverse of the order they were made. The reset leaves null entries in the
// vector, which Control() skips. The captions and fills in decor follow after this body, still
// ahead of the base window.
TorvaPrefsDialog::~TorvaPrefsDialog() {
  // The controls go before the window that holds them.
  for (auto it = controls.rbegin(); it != controls.rend(); ++it) it->reset();
}

// The dialog lives on the stack and is gone when Run returns, so no pointer to it or to its
// controls may be kept.
void TorvaPrefsDialog::Run() {
  if (!TorvaWindowsMayShow()) return;
  qrRect frame(0, 0, kWidth, kHeight);
  TorvaPrefsDialog dialog(frame, "User Preferences");
  dialog.SetFocusWindow(&dialog);
  TorvaRunModal(dialog);
}

void TorvaPrefsDialog::GetWinTypeName(char* buf) { std::strcpy(buf, "TorvaPrefsDialog"); }

bool TorvaPrefsDialog::OnPaint(qrEvent&) { return TorvaPaintDialogBackground(*this); }

// The vector owns the control from here on and the returned pointer is only borrowed. If the
// vector cannot grow, the unique_ptr still holds the control and deletes it.
template <class T, class... Args>
T* TorvaPrefsDialog::Make(Args&&... args) {
  auto control = std::make_unique<T>(std::forward<Args>(args)...);
  T* made = control.get();
  controls.push_back(std::move(control));
  return made;
}

qrMenu* TorvaPrefsDialog::AddMenu(long command, long left, long top, long width) {
  qrRect r = TorvaRect(left, top, width, 16);
  return Make<qrMenu>(r, this, command);
}

// Only fields are passed to AddTabControl, in the order MakeControls makes them: offsets X, Y and
// Z, hard shading, undos, floor offset. Moving an AddField call moves the field in that order too.
qrEditField* TorvaPrefsDialog::AddField(long command, long left, long top, long width) {
  qrRect r = TorvaRect(left, top, width, 18);
  qrEditField* field = Make<qrEditField>(r, this, command);
  AddTabControl(field);
  return field;
}

qrCheckbox* TorvaPrefsDialog::AddBox(long command, long left, long top, long width, const char* title, bool on) {
  qrRect r = TorvaRect(left, top, width, 15);
  qrCheckbox* box = Make<qrCheckbox>(r, this, title, command);
  on ? box->SetCheckOn() : box->SetCheckOff();
  return box;
}

// Captions and separators belong to decor, carry no command and cannot be found through Control().
void TorvaPrefsDialog::AddCaption(long left, long top, long width, long height, const char* text, bool large) {
  qrRect r = TorvaRect(left, top, width, height);
  decor.CreateCaption(r, this, text, large ? qrCaption::eLargeFont : qrCaption::eSmallFont, 1, nullptr, false);
}

// Two one-point lines, light over dark, two points apart.
void TorvaPrefsDialog::AddSeparator(long top) {
  qrColor light(qrColor::eUIHighlight), dark(qrColor::eUIDarkFace);
  qrRect r = TorvaRect(24, top, 327, 1);
  decor.CreateFill(r, this, light);
  r = TorvaRect(24, top + 2, 327, 1);
  decor.CreateFill(r, this, dark);
}

void TorvaPrefsDialog::MakeControls() {
  // Without an application the controls show the values of a default-constructed TorvaPrefs, and
  // OnCommand ignores what they send.
  TorvaPrefs fallback;
  const TorvaPrefs& prefs = currentPrefs() ? *currentPrefs() : fallback;
  if (!Standalone()) {
    qrMenu* set = AddMenu(kDefaultSetMenu, 140, 17, 44);
    // Ids are one above the set number, and OnCommand takes the one off again: set 3 has id 4 and
    // is stored as 3. SetItemSelected goes by position, so there the set number is used as it is.
    for (long i = 0; i <= 8; ++i) set->AddMenuItem(std::to_string(i).c_str(), i + 1);
    set->SetItemSelected(prefs.GetDefaultGroup());
    AddCaption(25, 18, 113, 12, "Default Set Number");
  }
  qrMenu* shadow = AddMenu(kShadowMenu, 140, 42, 90);
  for (const MenuItem& item : kShadowItems) shadow->AddMenuItem(item.text, item.id);
  // The menu has to be in controls with its items added before this call, which finds it by
  // command. The same holds for each SetField call below and its field.
  ShowShadowQuality(prefs.GetShadowQuality());
  AddCaption(25, 44, 113, 12, "Shadow Quality");
  AddCaption(25, 69, 100, 12, "Duplication Offset");
  const Vector3& offset = prefs.GetDuplicationOffset();
  AddField(kOffsetX, 142, 67, 40);
  SetFieldFloat(kOffsetX, offset.x);
  AddCaption(130, 69, 11, 12, "X");
  AddField(kOffsetY, 203, 67, 40);
  SetFieldFloat(kOffsetY, offset.y);
  AddCaption(192, 69, 11, 12, "Y");
  AddField(kOffsetZ, 265, 67, 40);
  SetFieldFloat(kOffsetZ, offset.z);
  AddCaption(254, 69, 11, 12, "Z");
  AddCaption(25, 94, 110, 15, "Default Hard Shading");
  AddField(kHardShading, 142, 92, 40);
  SetFieldFloat(kHardShading, prefs.GetHardShadingAngle());
  AddCaption(185, 89, 11, 12, "o");
  qrMenu* saveMode = AddMenu(kSaveModeMenu, 140, 119, 90);
  for (const MenuItem& item : kSaveModeItems) saveMode->AddMenuItem(item.text, item.id);
  ShowSaveMode(prefs.SaveMode);
  AddCaption(25, 120, 100, 12, "Save Project Data As");
  AddCaption(25, 150, 100, 12, "Number of Undos");
  AddField(kUndos, 142, 147, 40);
  SetFieldInt(kUndos, prefs.GetNumUndos());
  AddSeparator(180);
  AddBox(kFloorGridBox, 25, 195, 200, "Show floor grid in preview windows", prefs.GetGroundPlaneOn());
  AddCaption(245, 197, 48, 12, "Offset: Y");
  AddField(kFloorOffset, 295, 195, 40);
  SetFieldInt(kFloorOffset, prefs.GetGroundPlaneValue());
  AddBox(kAdvancedGLBox, 25, 212, 230, "Use Advanced GL Lighting in Draft Rendering", prefs.GetAdvancedGLLighting());
  AddBox(kHighQualityBox, 25, 229, 230, "Use High Quality GL Textures", prefs.HighQualityGLTextures);
  AddBox(kHideGLBox, 25, 246, 200, "Hide GL Render Windows (if possible)", prefs.HideGLRenderWindows);
  // Tops for the longer layout. Standalone has fewer boxes above, so the whole lower part moves up
  // by 52: the restore row from 400 to 348, OK from 457 to 405, the separators from 384 to 332 and
  // from 430 to 378.
  long restoreTop = 400, okTop = 457, separators[2] = {384, 430};
  if (Standalone()) {
    AddBox(kTexturesSetupBox, 25, 285, 220, "Show OpenGL Textures in the Set-Up Window", prefs.ShowTexturesSetup);
    AddBox(kRealtimeBox, 25, 302, 220, "Real-time slider interaction", prefs.RealtimeSliders);
    restoreTop = 348, okTop = 405, separators[0] = 332, separators[1] = 378;
  } else {
    AddBox(kKeepTexturesBox, 25, 263, 250, "Keep Textures In Memory Between Renders",
           prefs.RetainTexturesBetweenRenders);
    AddCaption(25, 285, 132, 12, "Show OpenGL Textures in:");
    AddBox(kTexturesSetupBox, 45, 300, 200, "The Set-Up Window", prefs.ShowTexturesSetup);
    AddBox(kTexturesECWBox, 45, 317, 200, "The Effect Controls Window", prefs.ShowTexturesECW);
    AddBox(kTexturesCompBox, 45, 334, 220, "The Comp Window when in Draft Mode", prefs.ShowTexturesComp);
    AddBox(kRealtimeBox, 25, 354, 220, "Real-time slider interaction", prefs.RealtimeSliders);
  }
  AddSeparator(separators[0]);
  AddCaption(25, restoreTop, 210, 18, "Restore to factory settings", true);
  qrRect r = TorvaRect(263, restoreTop - 1, 72, 20);
  Make<qrButton>(r, this, "Restore", kRestore);
  AddSeparator(separators[1]);
  r = TorvaRect(153, okTop, 72, 20);
  Make<qrButton>(r, this, "OK", kOK);
}

// The first match wins, so a command may be given to one control only. The buttons are in the same
// list and are found here too.
qrControl* TorvaPrefsDialog::Control(long command) const {
  for (const auto& c : controls)
    if (c && c->GetCommandID() == command) return c.get();
  return nullptr;
}

// In these three a command that belongs to another kind of control gives null, just as a missing
// one does.
qrMenu* TorvaPrefsDialog::Menu(long command) const { return dynamic_cast<qrMenu*>(Control(command)); }
qrEditField* TorvaPrefsDialog::Field(long command) const { return dynamic_cast<qrEditField*>(Control(command)); }
qrCheckbox* TorvaPrefsDialog::Box(long command) const { return dynamic_cast<qrCheckbox*>(Control(command)); }

void TorvaPrefsDialog::SetBox(long command, bool on) {
  if (qrCheckbox* box = Box(command)) on ? box->SetCheckOn() : box->SetCheckOff();
}

// Shows a whole number: 12.6 appears as 13 and -50 as -50. Only the text changes here; the
// preference is written elsewhere.
void TorvaPrefsDialog::SetFieldFloat(long command, double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%0.0f", value);
  if (qrEditField* field = Field(command)) field->SetText(text);
}

void TorvaPrefsDialog::SetFieldInt(long command, int value) {
  if (qrEditField* field = Field(command)) field->SetText(std::to_string(value).c_str());
}

// The first item whose size is at least the quality; none above the last.
void TorvaPrefsDialog::ShowShadowQuality(int quality) {
  qrMenu* menu = Menu(kShadowMenu);
  if (!menu) return;
  // A quality of 600 picks "1000" (size 1024) and 4096 the last item, while 5000 passes them all
  // and leaves -1. The stored quality is not touched, so a value between two sizes stays as it
  // was.
  long index = -1;
  for (long i = 0; i < long(std::size(kShadowItems)); ++i)
    if (kShadowItems[i].id >= quality) {
      index = i;
      break;
    }
  menu->SetItemSelected(index);
}

// Only shows the mode. The short word is handed to the menu anew each time, so this must follow
// every change of SaveMode.
void TorvaPrefsDialog::ShowSaveMode(bool ascii) {
  if (qrMenu* menu = Menu(kSaveModeMenu)) {
    menu->SetItemSelected(ascii ? 1 : 0);
    menu->MakeCommandMenu(ascii ? "ASCII" : "Binary", true, false);
  }
}

bool TorvaPrefsDialog::OnCommand(qrEvent& event) {
  // A tab message the base does not take goes on to the switch and is handled like any other
  // message from that control.
  if (event.m_Message == qrControl::eMsgTab && qrTabbedWindow::OnCommand(event)) return true;
  TorvaPrefs* prefs = currentPrefs();
  // With no preferences to write, every command counts as handled and does nothing, OK included.
  if (!prefs) return true;
  const long command = event.m_SenderID;
  // A missing field reads as empty text. atof and atoi turn that, and text that does not start
  // with a number, into 0.
  const auto fieldText = [this](long id) {
    qrEditField* field = Field(id);
    return field ? field->Text() : std::string();
  };
  const auto checked = [this](long id) {
    qrCheckbox* box = Box(id);
    return box && box->IsCheckOn();
  };
  switch (command) {
    case kOK:
      if (TorvaApp* app = GetApp(); app && app->optionsWindow) app->optionsWindow->TakeFocus();
      qrEvent::PostQuitMessage();
      break;
    case kDefaultSetMenu: prefs->SetDefaultGroup(static_cast<int>(event.m_Message) - 1); break;
    case kShadowMenu: prefs->SetShadowQuality(static_cast<int>(event.m_Message)); break;
    case kSaveModeMenu: {
      const bool ascii = event.m_Message != 1;
      prefs->SaveMode = ascii;
      CommandIO::saveMode = ascii ? 1 : 0;
      ShowSaveMode(ascii);
      break;
    }
    case kOffsetX:
    case kOffsetY:
    case kOffsetZ:
      // The offset is set as one vector, so a change in one field reads all three.
      prefs->SetDuplicationOffset(Vector3(std::atof(fieldText(kOffsetX).c_str()),
                                          std::atof(fieldText(kOffsetY).c_str()),
                                          std::atof(fieldText(kOffsetZ).c_str())));
      break;
    case kHardShading: {
      const double angle = std::atof(fieldText(kHardShading).c_str());
      prefs->SetHardShadingAngle(angle);
      Object::setDefaultHardShadingAngle(angle);
      break;
    }
    case kUndos: {
      const int undos = std::atoi(fieldText(kUndos).c_str());
      // 0 to 49 is stored; 50 or -1 leaves the preference as it was. Text that is not a number
      // counts as 0 and is stored.
      if (undos >= 0 && undos <= kMaxUndos) prefs->SetNumUndos(undos);
      break;
    }
    // The grid's switch and its offset share one setter, so this case and the next each pass on
    // the other's stored value.
    case kFloorGridBox: prefs->SetGroundPlane(checked(kFloorGridBox), prefs->GetGroundPlaneValue()); break;
    case kFloorOffset:
      prefs->SetGroundPlane(prefs->GetGroundPlaneOn(), std::atoi(fieldText(kFloorOffset).c_str()));
      break;
    case kAdvancedGLBox:
      prefs->SetAdvancedGLLighting(checked(kAdvancedGLBox));
      // The renderer may be absent; the preference is stored either way.
      if (TorvaRenderer* renderer = currentRenderer()) renderer->SetAdvancedGLLighting(checked(kAdvancedGLBox));
      break;
    case kHighQualityBox: prefs->HighQualityGLTextures = checked(kHighQualityBox); break;
    case kHideGLBox: prefs->HideGLRenderWindows = checked(kHideGLBox); break;
    case kKeepTexturesBox: prefs->RetainTexturesBetweenRenders = checked(kKeepTexturesBox); break;
    case kTexturesSetupBox: prefs->ShowTexturesSetup = checked(kTexturesSetupBox); break;
    case kTexturesECWBox: prefs->ShowTexturesECW = checked(kTexturesECWBox); break;
    case kTexturesCompBox: prefs->ShowTexturesComp = checked(kTexturesCompBox); break;
    case kRealtimeBox:
      prefs->RealtimeSliders = checked(kRealtimeBox);
      qrEvent::m_RealtimeSliders = prefs->RealtimeSliders;
      break;
    case kRestore: RestoreToFactoryDefaults(); break;
    case kRestoreWindows: RestoreWindows(); break;
    // An unknown command is still reported as handled.
    default: break;
  }
  return true;
}

// Writes the preferences and their controls together, since setting a control from here is not
// relied on to send a command. Without an application nothing happens. Without a renderer its
// settings are skipped, and without a scene the work ends once the preferences are done.
void TorvaPrefsDialog::RestoreToFactoryDefaults() {
  TorvaApp* app = GetApp();
  if (!app) return;
  TorvaPrefs& prefs = app->prefs;
  SceneX* scene = app->GetScene();
  TorvaRenderer* renderer = app->GetRenderer();
  if (scene) VeskUndoClear(scene);
  if (!Standalone()) {
    prefs.SetDefaultGroup(1);
    // Position 1 is set 1, because the items start with set 0.
    if (qrMenu* set = Menu(kDefaultSetMenu)) set->SetItemSelected(1);
  }
  if (renderer) renderer->SetBGQrColor(qrColor(qrColor::eUIControlFace));
  prefs.SetShadowQuality(512);
  ShowShadowQuality(512);
  prefs.SetDuplicationOffset(Vector3(50, -50, 0));
  SetFieldFloat(kOffsetX, 50);
  SetFieldFloat(kOffsetY, -50);
  SetFieldFloat(kOffsetZ, 0);
  prefs.SetGroundPlane(true, 0);
  SetBox(kFloorGridBox, true);
  SetFieldInt(kFloorOffset, 0);
  prefs.SetNumUndos(TorvaPrefs::kDefaultNumUndos);
  SetFieldInt(kUndos, TorvaPrefs::kDefaultNumUndos);
  // Each box and the preference it shows agree after a restore: the value
  // the box is set to is the one written.
  const struct {
    long command;
    bool TorvaPrefs::*flag;
    bool on;
  } boxes[] = {
      {kTexturesSetupBox, &TorvaPrefs::ShowTexturesSetup, false},
      {kRealtimeBox, &TorvaPrefs::RealtimeSliders, true},
      {kHideGLBox, &TorvaPrefs::HideGLRenderWindows, true},
      {kKeepTexturesBox, &TorvaPrefs::RetainTexturesBetweenRenders, false},
      {kTexturesCompBox, &TorvaPrefs::ShowTexturesComp, false},
      {kTexturesECWBox, &TorvaPrefs::ShowTexturesECW, false},
  };
  for (const auto& b : boxes) {
    // A box this dialog lacks leaves its preference alone: standalone keeps
    // RetainTexturesBetweenRenders, ShowTexturesComp and ShowTexturesECW as they were.
    if (!Box(b.command)) continue;
    SetBox(b.command, b.on);
    prefs.*b.flag = b.on;
  }
  // Must follow the loop, which has just written the flag copied here.
  qrEvent::m_RealtimeSliders = prefs.RealtimeSliders;
  SetBox(kAdvancedGLBox, true);
  prefs.SetAdvancedGLLighting(true);
  if (renderer) {
    renderer->SetAdvancedGLLighting(true);
    renderer->SetAntialiasLevel(6);
  }
  prefs.SetHardShadingAngle(40.0);
  Object::setDefaultHardShadingAngle(40.0);
  SetFieldFloat(kHardShading, 40.0);
  prefs.SaveMode = false;
  CommandIO::saveMode = 0;
  ShowSaveMode(false);
  prefs.AlertUsersOfOffscreenWindows = true;
  if (!scene) return;
  scene->rebuildAllProfiles();
  // The cast gives null for a null result as well as for a material of another class, and the
  // reset is then passed over. The style below is treated likewise.
  if (auto* material = dynamic_cast<MaterialX*>(scene->material("defaultMtl"))) {
    material->setToDefaultValues();
    if (app->optionsWindow) app->optionsWindow->SetEditMaterial(nullptr);
  }
  if (auto* style = dynamic_cast<ObjectXStyle*>(scene->objectStyle("defaultObjXStyle"))) {
    style->setToDefaultValues();
    // The library profile replaces what setToDefaultValues chose, so it comes second. If the
    // profile is not found, the style's own defaults stand.
    if (Profile* bevel = VeskLibProfile(scene, VeskLibProfileIdx("Bevel, Medium"))) {
      style->setPerimProfile(bevel->name());
      style->setHoleProfile(bevel->name());
    }
  }
}

void TorvaPrefsDialog::RestoreWindows() {
  TorvaApp* app = GetApp();
  if (!app) return;
  if (TorvaOptionsWindow* window = app->optionsWindow) {
    // Taken as left, top, width and height, this frame ends at 50 + 557 = 607, which is the top of
    // the animation window's frame below: the two meet without a gap. Change them together.
    window->SetFrame({10, 50, 950, 557});
    // The pane state is read and passed straight back, so only the frame changes.
    if (window->HasAnimWindow()) window->SetAnimFrame({10, 607, 950, 232}, window->AnimWindowShowsAdvancedPane());
  }
  app->textManager.SetTextDialogPos(100, 100);
  app->textManager.SetTextDialogSize(600, 500);
}
