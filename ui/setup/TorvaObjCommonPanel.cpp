/*
 * Shows the primary object's name and source file, and turns the name field and three buttons into
 * calls on the application's object manager. SelectionChanged fills the fields and hands over to
 * EnableControls, which decides from the object's class what can be seen. OnCommand offers an
 * event to the parent window first, then runs the matching action and refreshes the viewer. No
 * object pointer is kept between calls: the actions ask for the primary selection when they run.
 */
#include "ui/setup/TorvaObjCommonPanel.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/TorvaApp.h"
#include "app/TorvaOptionsWindow.h"
#include "app/api/VeskNames.h"
#include "app/tracks/TorvaTrackManager.h"
#include "app/undo/VeskUndo.h"
#include "core/UserAlerts.h"
#include "scene/Object.h"
#include "scene/ObjectP.h"
#include "scene/ObjectX.h"
#include "scene/Profile.h"
#include "scene/SceneX.h"
#include "scene/Transform.h"
#include "ui/animation/TorvaAnimWindow.h"
#include "ui/panels/TorvaDialogSupport.h"
#include "ui/setup/TorvaSetupWindow.h"
#include "ui/setup/TorvaStatsWindow.h"
#include "ui/setup/TorvaTabSupport.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrCaption.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrFill.h"

namespace {

// What the buttons and the file line follow.
enum class Kind { kNone, kText, kArtwork, kParametric, kImportedMesh, kOther };

// Classes are told apart by their className strings, which also justify the static casts. An
// ObjectX is text only when its face profile is a "ProfileT"; with no face profile it counts as
// artwork. An ObjectP of primitive type 0 is an imported mesh, and of any other type a parametric
// primitive.
Kind kindOf(Object* object) {
  if (!object) return Kind::kNone;
  if (std::strcmp(object->className(), "ObjectX") == 0) {
    Profile* face = static_cast<ObjectX*>(object)->getFaceProfile();
    return face && std::strcmp(face->className(), "ProfileT") == 0 ? Kind::kText : Kind::kArtwork;
  }
  if (std::strcmp(object->className(), "ObjectP") == 0)
    return static_cast<ObjectP*>(object)->getPrimitiveType() != 0 ? Kind::kParametric : Kind::kImportedMesh;
  return Kind::kOther;
}

TorvaApp* app() { return GetApp(); }

// Null without an application; callers also take null to mean that nothing is selected.
Object* primary() {
  TorvaApp* a = app();
  return a ? a->objectManager.GetPrimarySelection() : nullptr;
}

void show(qrWindow* w, bool on) { on ? w->ShowWindow() : w->HideWindow(); }
void enable(qrControl* c, bool on) { on ? c->EnableControl() : c->DisableControl(); }

}  // namespace

TorvaObjCommonPanel::TorvaObjCommonPanel(qrRect& rect, qrWindow* parent, bool) : TorvaProfilePanel(rect, parent) {
  qrRect r = TorvaRect(10, 1, 143, 18);
  nameField = std::make_unique<qrEditField>(r, this, kNameID);
  // Under a parent that is not a tabbed window the cast gives null, and the field simply joins no
  // tab order.
  if (auto* order = dynamic_cast<qrTabbedWindow*>(parent)) order->AddTabControl(nameField.get());
  const struct {
    // A reference to the member, so that the loop below assigns straight into the panel's own
    // pointers.
    std::unique_ptr<qrButton>& button;
    const char* title;
    long id, left;
  } buttons[] = {{statsButton, "Stats", kStatsID, 10},
                 {reloadButton, "Reload", kReloadID, 57},
                 {replaceButton, "Replace", kReplaceID, 104}};
  for (const auto& b : buttons) {
    r = TorvaRect(b.left, 25, 43, 17);
    b.button = std::make_unique<qrButton>(r, this, b.title, b.id);
    // Disabled until EnableControls(true) runs for a selected object.
    b.button->DisableControl();
  }
  r = TorvaRect(10, 43, 24, 16);
  fileLabel = CreateCaption(r, this, "File:", qrCaption::eSmallFont, 4, nullptr, false);
  qrColor white(qrColor::eUIWhite);
  r = TorvaRect(44, 42, 110, 16);
  fileCaption = CreateCaption(r, this, "", qrCaption::eSmallFont, 4, &white, true);
  qrColor black(qrColor::eUIBlack);
  r = TorvaRect(44, 59, 115, 1);
  fileLine = CreateFill(r, this, black);
}

TorvaObjCommonPanel::~TorvaObjCommonPanel() = default;

qrButton* TorvaObjCommonPanel::Button(long id) const {
  switch (id) {
    case kStatsID: return statsButton.get();
    case kReloadID: return reloadButton.get();
    case kReplaceID: return replaceButton.get();
    default: return nullptr;
  }
}

// The panel follows whole objects, so a change of profile leaves it as it is.
void TorvaObjCommonPanel::SelectionChanged(Profile*) {}

void TorvaObjCommonPanel::SelectionChanged(Object* object) {
  TorvaApp* a = app();
  if (object && a) {
    char name[SceneMember::kNameSize] = {};
    a->objectManager.GetPrimarySelectionName(name);
    nameField->SetText(name);
    // The source file's name may be a whole path: the caption shows its start.
    char file[1024] = {};
    a->objectManager.GetSelectionSourceFile(file);
    // Index 63 becomes the terminator, so a longer path is cut to its first 63 characters. A
    // shorter one ends at its own earlier terminator and is shown whole.
    file[kFileNameLength] = 0;
    fileCaption->SetCaption(file);
    EnableControls(true);
  } else {
    fileCaption->SetCaption("");
    nameField->SetText("");
    EnableControls(false);
  }
}

// Switching off only disables the buttons and leaves visibility alone. Switching on also chooses
// which windows are shown for the primary object's kind.
void TorvaObjCommonPanel::EnableControls(bool on) {
  if (!on) {
    for (qrButton* b : {statsButton.get(), reloadButton.get(), replaceButton.get()}) b->DisableControl();
    return;
  }
  Object* object = primary();
  // Enabled even without a primary object, because showStats answers a missing selection with an
  // alert.
  statsButton->EnableControl();
  enable(reloadButton.get(), object != nullptr);
  enable(replaceButton.get(), object != nullptr);
  // While the panel is hidden its children are not shown or hidden one by one; that waits for a
  // call made when it is visible.
  if (IsHidden()) return;
  const Kind kind = kindOf(object);
  // Text and parametric primitives hide the file line. For text, fromFile below is false as well,
  // so only "Stats" remains of the three buttons.
  const bool fileShown = kind != Kind::kText && kind != Kind::kParametric;
  for (qrWindow* w :
       {static_cast<qrWindow*>(fileLabel), static_cast<qrWindow*>(fileCaption), static_cast<qrWindow*>(fileLine)})
    show(w, fileShown);
  const bool fromFile = kind == Kind::kArtwork || kind == Kind::kImportedMesh;
  show(reloadButton.get(), fromFile);
  show(replaceButton.get(), fromFile);
}

bool TorvaObjCommonPanel::OnCommand(qrEvent& event) {
  qrWindow* parent = GetParentWindow();
  // The parent's answer counts only for senders this panel does not know: without it they leave
  // early and the viewer is not refreshed.
  const bool parentHandled = parent && parent->OnCommand(event);
  switch (event.m_SenderID) {
    case kStatsID: showStats(); break;
    case kReloadID: reload(); break;
    case kReplaceID: replace(); break;
    case kNameID:
      // Other messages from the field rename nothing but still reach the refresh below.
      if (event.m_Message == 1) rename();
      break;
    default:
      if (!parentHandled) return false;
      break;
  }
  TorvaTabRefreshViewer();
  return false;
}

void TorvaObjCommonPanel::showStats() {
  TorvaApp* a = app();
  if (!a) return;
  Transform transform("trs", "xyz");
  // The transform's contents go unused; the call serves as the test for a selection.
  if (a->objectManager.GetSelectionTransform(transform)) {
    if (TorvaWindowsMayShow()) {
      qrRect r(0, 0, 356, 217);
      TorvaStatsWindow stats(r, "Object Stats");
      stats.RunModal();
    }
  } else {
    UserAlertMessage message;
    message.text = "You must have a selection";
    message.button1 = "Cancel";
    message.style = eUserAlertStyle::kCaution;
    UserAlerts::show(message);
  }
  // The animation editor shows the frame the scene stands at again.
  if (auto* window = dynamic_cast<TorvaSetupWindow*>(a->optionsWindow); window && window->AnimWindow())
    window->AnimWindow()->SetFrame(a->trackManager.GetCurrFrame(), true);
}

void TorvaObjCommonPanel::reload() {
  TorvaApp* a = app();
  // A result of 0 ends quietly. Any other gives a single alert, worded by the primary object's
  // class even when several objects are selected.
  if (!a || a->objectManager.ReloadObjects() == 0) return;
  Object* object = primary();
  UserAlerts::show(object && std::strcmp(object->className(), "ObjectP") == 0
                       ? "Unable to reload the selected object(s)."
                       : "You can only \"Reload\" object(s) that have been created with the \"Open as Layers\" "
                         "option turned on.");
}

void TorvaObjCommonPanel::replace() {
  TorvaApp* a = app();
  if (!a) return;
  Object* object = primary();
  const char* kindName = object ? object->className() : "";
  int answer = 0;
  // Each of the two replaceable classes has its own manager call. With no primary object the name
  // is empty, so that case ends in the last branch without asking the manager.
  if (std::strcmp(kindName, "ObjectX") == 0) {
    answer = a->objectManager.ReplaceAIObject();
  } else if (std::strcmp(kindName, "ObjectP") == 0) {
    answer = a->objectManager.ReplaceImportedObject();
  } else {
    UserAlerts::show("Selected type of object cannot be replaced.");
    return;
  }
  switch (answer) {
    case kObjectManySelected: UserAlerts::show("You can only replace a single object at a time."); break;
    case kObjectNoneSelected: UserAlerts::show("Select an object to be replaced."); break;
    case kObjectWrongKind: UserAlerts::show("Selected type of object cannot be replaced."); break;
    default: break;
  }
}

// Once there is an object and a scene, every outcome reaches the final ObjectSelectionChanged, so
// a refused or empty entry is followed by a refresh too.
void TorvaObjCommonPanel::rename() {
  TorvaApp* a = app();
  SceneX* scene = a ? a->GetScene() : nullptr;
  Object* object = primary();
  if (!object || !scene) return;
  const std::string typed = nameField->Text();
  if (typed.size() > static_cast<size_t>(SceneMember::kMaxName)) {
    UserAlerts::show("That name is too long. Please choose a shorter one.");
  } else if (!typed.empty()) {
    // The name the member would take, so that undo records it.
    char safe[SceneMember::kNameSize];
    std::snprintf(safe, sizeof safe, "%s", typed.c_str());
    SceneMember::makeNameSafe(safe);
    const std::string old = object->name();
    // Comparing the safe form means that retyping the current name, or one that cleans up to it,
    // records no undo step and does not clash with itself.
    if (old != safe) {
      if (VeskNameExists(scene, safe, true)) {
        UserAlerts::show("That name already exists. Please choose another.");
      } else {
        // Recorded while the object still has its old name, ahead of the rename itself.
        VeskUndoAddRename(scene, old.c_str(), safe);
        object->rename(safe);
        if (a->optionsWindow) a->optionsWindow->ReloadObjectList();
        a->objectManager.ObjectSelectionChanged();
      }
    }
  }
  // The panels show the name the object has now.
  a->objectManager.ObjectSelectionChanged();
}
