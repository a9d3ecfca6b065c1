/*
 * Shows an imported mesh or primitive with its faces and faceting, and writes edits back to the
 * selection. The constructor builds every control once; SelectionChanged then settles whether this
 * tab or the extruded-object tab should be in front and loads the controls from the primary
 * object. OnCommand works the other way, applying the control that sent the event to the members
 * SelectedMembers returns. The display therefore follows one object while an edit can reach many.
 * Where an undo step is recorded, it comes before the member is changed.
 */
#include "app/AppStrings.h"
#include "ui/setup/TorvaObjectPTabR.h"

#include "app/TorvaApp.h"
#include "app/TorvaOptionsWindow.h"
#include "app/undo/VeskUndo.h"
#include "scene/ObjectP.h"
#include "scene/ObjectX.h"
#include "scene/SceneX.h"
#include "ui/panels/TorvaDialogSupport.h"
#include "ui/controls/TorvaInteractionControls.h"
#include "ui/setup/TorvaObjCommonPanel.h"
#include "ui/setup/TorvaPrimitivePanel.h"
#include "ui/setup/TorvaSetupWindow.h"
#include "ui/setup/TorvaTabSupport.h"
#include "ui/toolkit/qrCaption.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrFill.h"

namespace {

// The right tabs the object tabs hand over between.
constexpr int kExtrudedRightTab = 0, kPrimitiveRightTab = 3;
// A slider's message when the mouse goes down on it: the one step recorded.
constexpr long kDragBegins = -12345;

void show(qrWindow* w, bool on) { on ? w->ShowWindow() : w->HideWindow(); }

// A name's position in its table is the face number given to getFaceOn and setFaceOn, so
// reordering a table would put labels on the wrong faces.
const char* const kCubeFaces[] = {"Front", "Top", "Left", "Back", "Bottom", "Right"};
const char* const kCylinderFaces[] = {"Sides", "Top", "Bottom"};
const char* const kConeFaces[] = {"Sides", "Bottom"};
const char* const kPyramid3Faces[] = {"Right", "Left", "Back", "Bottom"};
const char* const kPyramid4Faces[] = {"Front", "Back", "Right", "Left", "Bottom"};

}  // namespace

// The counts are written by hand and must match the table lengths, since showFaces reads names up
// to the count. A kind without a table gives null and 0, which leaves no box shown.
int TorvaObjectPTabR::FaceNames(int kind, const char* const** names) {
  switch (kind) {
    case ObjectP::kCube: *names = kCubeFaces; return 6;
    case ObjectP::kCylinder: *names = kCylinderFaces; return 3;
    case ObjectP::kCone: *names = kConeFaces; return 2;
    case ObjectP::kPyramid3: *names = kPyramid3Faces; return 4;
    case ObjectP::kPyramid4: *names = kPyramid4Faces; return 5;
    default: *names = nullptr; return 0;
  }
}

TorvaObjectPTabR::TorvaObjectPTabR(qrRect& rect, qrWindow* parent) : TorvaTabBase(rect, parent) {
  const long width = rect.Width();
  title = TorvaCreateTabHeader(this, width, GetAppText(29, "Imported Object"));
  qrRect r = TorvaRect(1, 30, 156, 60);
  commonPanel = std::make_unique<TorvaObjCommonPanel>(r, this, false);
  r = TorvaRect(11, 108, 150, 110);
  primitivePanel = std::make_unique<TorvaPrimitivePanel>(r, this);

  // One box per face in the right column, labelled by the kind shown.
  const long R = 164, W = 146;
  for (int k = 0; k < kFaceCount; ++k) {
    // Box k stands 20 lower than the one before: box 0 at 30, box 3 at 90. Its command is
    // kFirstFaceID + k, from which OnCommand subtracts kFirstFaceID to get the face number back.
    r = TorvaRect(R, 30 + 20 * k, W, 16);
    faceBoxes[k] = std::make_unique<TorvaCheckboxControl>(r, this, "", kFirstFaceID + k, false, false, nullptr);
  }

  // The faceting group along the bottom, as on the extruded-object tab.
  qrColor black(qrColor::eUIBlack), grey(qrColor::eUIDisabledText);
  r = TorvaRect(4, 356, width - 8, 1);
  facetingRule = CreateFill(r, this, black);
  r = TorvaRect(R - 5, 360, 1, 44);
  facetingLine = CreateFill(r, this, grey);
  r = TorvaRect(4, 358, 150, 16);
  facetingCaption = CreateCaption(r, this, GetAppText(34, "Object Faceting"), qrCaption::eSmallFont, 4, nullptr, false);
  // Builds either slider with the same ends, 0.1 and 10, so only label, place, command and
  // starting value differ. The hard minimum of 0.01 lies below the lower end.
  auto slider = [this](const char* label, long left, long w, long id, double value) {
    qrRect sr = TorvaRect(left, 376, w, 28);
    auto made = std::make_unique<TorvaSliderControl>(label, sr, this, id, 0.1, 10, value, 2, qrSlider::eTextAbove, true,
                                                     true, false, false, 0, false);
    made->SetHardMin(0.01);
    return made;
  };
  draft = slider(GetAppText(45, "Draft:"), 4, 150, kDraftID, 1.0);
  best = slider(GetAppText(46, "Best:"), R, W, kBestID, 0.1);
  AddTabControl(draft.get());
  AddTabControl(best.get());
}

TorvaObjectPTabR::~TorvaObjectPTabR() = default;

qrSlider* TorvaObjectPTabR::Slider(long id) const {
  switch (id) {
    case kDraftID: return draft.get();
    case kBestID: return best.get();
    default: return nullptr;
  }
}

// Null when there is no window, when it is not the Set-Up window, or when that slot holds a tab of
// another class.
TorvaObjectPTabR* TorvaObjectPTabR::OfWindow() {
  auto* window = dynamic_cast<TorvaSetupWindow*>(TorvaTabWindow());
  return window ? dynamic_cast<TorvaObjectPTabR*>(window->RightTab(TorvaSetupWindow::kPrimitiveObjectTab)) : nullptr;
}

// Copies the scene's selection and has the object manager expand it. Without an application or
// scene the loop does not run and an empty list is expanded.
qrArrayClass<SceneMember*> TorvaObjectPTabR::SelectedMembers() {
  TorvaApp* app = GetApp();
  SceneX* scene = app ? app->GetScene() : nullptr;
  qrArrayClass<SceneMember*> selection;
  for (int i = 0; scene && i < scene->selectedCount(); ++i) selection.add(scene->selected(i));
  return TorvaObjectManager::GetExpandedObjectSceneMemberListFrom(selection);
}

void TorvaObjectPTabR::showFaceting(bool on) {
  for (qrWindow* w : {static_cast<qrWindow*>(facetingRule), static_cast<qrWindow*>(facetingLine),
                      static_cast<qrWindow*>(facetingCaption), static_cast<qrWindow*>(draft.get()),
                      static_cast<qrWindow*>(best.get())})
    show(w, on);
}

// The kind gives the labels, but the ticks come from the primary object, and if that is not an
// ObjectP every box is hidden. For a cylinder, boxes 0 to 2 read "Sides", "Top" and "Bottom" and
// the rest are hidden.
void TorvaObjectPTabR::showFaces(int kind) {
  const char* const* names = nullptr;
  const int count = FaceNames(kind, &names);
  TorvaApp* app = GetApp();
  auto* primitive = app ? dynamic_cast<ObjectP*>(app->objectManager.primaryObject()) : nullptr;
  for (int k = 0; k < kFaceCount; ++k) {
    qrCheckbox* box = faceBoxes[k].get();
    if (k >= count || !primitive) {
      box->HideWindow();
      continue;
    }
    // Label and tick are set first, so a box coming back into view already carries this object's
    // state.
    box->SetWindowName(names[k]);
    primitive->getFaceOn(k) ? box->SetCheckOn() : box->SetCheckOff();
    box->ShowWindow();
  }
}

void TorvaObjectPTabR::SelectionChanged() {
  TorvaApp* app = GetApp();
  if (!app) return;
  TorvaObjectManager& objects = app->objectManager;
  TorvaOptionsWindow* window = TorvaTabWindow();
  Object* object = objects.primaryObject();
  // With no primary object, or with a primary style, the extruded-object tab takes over and the
  // controls here keep their last contents.
  if (!object || objects.primaryStyle()) {
    // Switches only if the primitive tab is in front, so any other right tab stays open. The
    // opposite switch below has the same guard.
    if (window && window->GetRightTab() == kPrimitiveRightTab) window->SetRightTab(kExtrudedRightTab, false);
    if (window) window->ExtrudedObjectTabSelectionChanged();
    return;
  }
  if (window && window->GetRightTab() == kExtrudedRightTab) window->SetRightTab(kPrimitiveRightTab, false);
  commonPanel->SelectionChanged(object);
  primitivePanel->SelectionChanged(object);
  auto* primitive = dynamic_cast<ObjectP*>(object);
  // An object that is not an ObjectP is treated as custom, so it gets the imported title without
  // faceting controls or face boxes.
  const int kind = primitive ? primitive->getPrimitiveType() : ObjectP::kCustom;
  if (kind == ObjectP::kCustom) {
    title->SetCaption(GetAppText(29, "Imported Object"));
    showFaceting(false);
    showFaces(-1);
  } else {
    title->SetCaption(GetAppText(30, "3D Primitive"));
    showFaceting(true);
    showFaces(kind);
  }
  // The sliders are loaded even when the custom case has just hidden them. An object of neither
  // class leaves their values unchanged.
  if (primitive) {
    draft->SetValue(primitive->getFlatnessPreview());
    best->SetValue(primitive->getFlatnessRender());
  } else if (auto* extruded = dynamic_cast<ObjectX*>(object)) {
    draft->SetValue(extruded->getFlatnessPreview());
    best->SetValue(extruded->getFlatnessRender());
  }
}

// Gives one member the current value of the Draft or Best slider, as preview selects. Members that
// are neither ObjectX nor ObjectP are skipped before any undo step.
void TorvaObjectPTabR::setFlatness(SceneMember* member, bool preview, long message) {
  const double value = (preview ? draft : best)->GetValue();
  auto* extruded = dynamic_cast<ObjectX*>(member);
  auto* primitive = dynamic_cast<ObjectP*>(member);
  if (!extruded && !primitive) return;
  // A drag records its step at the press; a value typed into the field
  // records its own when it changes the flatness (a field reports its
  // commit more than once).
  const double now = extruded ? (preview ? extruded->getFlatnessPreview() : extruded->getFlatnessRender())
                              : (preview ? primitive->getFlatnessPreview() : primitive->getFlatnessRender());
  const bool typed = message == qrControl::eMsgCommit || message == qrControl::eMsgTab;
  // Compared as floats so that rounding does not count as a change: a 0.1 kept as a float reads
  // back as about 0.1000000015, unequal as a double but equal here. If a commit sets 2.0 and is
  // reported again, the second finds 2.0 already there and adds no step.
  if (message == kDragBegins || (typed && float(now) != float(value))) VeskUndoAddModify(member, true);
  if (extruded) {
    preview ? extruded->setFlatnessPreview(value) : extruded->setFlatnessRender(value);
    extruded->makeDirty(1);
  } else {
    preview ? primitive->setFlatnessPreview(value) : primitive->setFlatnessRender(value);
    primitive->makeDirty(1);
  }
}

bool TorvaObjectPTabR::OnCommand(qrEvent& event) {
  // An event the base class handles stops here, with no edit and no refresh.
  if (TorvaTabBase::OnCommand(event)) return true;
  const long id = event.m_SenderID;
  const qrArrayClass<SceneMember*> members = SelectedMembers();
  for (int i = 0; i < members.count; ++i) {
    SceneMember* member = members.data[i];
    if (id == kDraftID || id == kBestID) {
      setFlatness(member, id == kDraftID, event.m_Message);
    } else if (id >= kFirstFaceID && id < kFirstFaceID + kFaceCount) {
      // Faces belong to primitives alone; other members stay as they are.
      auto* primitive = dynamic_cast<ObjectP*>(member);
      if (!primitive) continue;
      VeskUndoAddModify(member, true);
      // Each primitive takes the box's state rather than flipping its own, so a mixed selection
      // ends up alike. With three cubes selected, one click records three modify steps, one before
      // each change.
      primitive->setFaceOn(static_cast<int>(id - kFirstFaceID), faceBoxes[id - kFirstFaceID]->IsCheckOn());
      primitive->makeDirty(1);
    }
  }
  TorvaTabRefreshViewer();
  return false;
}
