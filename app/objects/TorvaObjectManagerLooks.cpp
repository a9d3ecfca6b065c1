// What the selected objects look like: materials by slot, object styles and
// their parts, numbers, meshing and edges, and the object and edge-profile
// lists of the object tabs. Every edit records one undo step before it
// changes anything, and every style it changes is announced to the
// object-style manager.
#include <cmath>
#include <cstdio>

#include "app/AppStrings.h"
#include "app/TorvaApp.h"
#include "app/objects/TorvaObjectManagerSupport.h"
#include "app/objects/TorvaObjectManager.h"
#include "app/TorvaOptionsWindow.h"
#include "app/api/VeskApi.h"
#include "app/api/VeskNames.h"
#include "app/api/VeskPutMember.h"
#include "app/undo/VeskUndo.h"
#include "core/Diagnostics.h"
#include "core/NameTag.h"
#include "core/Vector2.h"
#include "scene/ChangeCounter.h"
#include "scene/CompCurveProperty.h"
#include "scene/ObjectP.h"
#include "scene/ObjectX.h"
#include "scene/ObjectXStyle.h"
#include "scene/Profile.h"
#include "scene/ProfileI.h"
#include "scene/SceneX.h"
#include "ui/toolkit/qrAlert.h"

namespace {

// The interface shows the values of the primary object and primary style, while an edit goes to
// the whole selection. Most edits pass a small callable to ChangeSelectedObjects or
// ChangeSelectedStyles, which handle the undo step and the walk. Objects refer to their styles by
// name, so editing a style changes each object that shares it; ReplaceSelectionStyles and an
// unshared ApplyObjectStyle give objects styles of their own. Material edits bind the Set-Up
// window's profile editor to one style after another and put the earlier binding back at the end.
constexpr const char* kEdgeProfileAfterRemove = "Bevel, Medium";

ObjectX* asObjectX(SceneMember* member) {
  return objmgr::IsClass(member, "ObjectX") ? static_cast<ObjectX*>(member) : nullptr;
}
ObjectP* asObjectP(SceneMember* member) {
  return objmgr::IsClass(member, "ObjectP") ? static_cast<ObjectP*>(member) : nullptr;
}

qrArrayClass<SceneMember*> selectedStylesOf(SceneX* scene) {
  qrArrayClass<SceneMember*> selection = objmgr::SelectionOf(scene), styles;
  if (scene) scene->getObjectXStyleList(selection, styles);
  return styles;
}

// The walk of GetNextSelectedObjectStyle: one snapshot for the process,
// as the walk of the selected objects keeps.
qrArrayClass<SceneMember*>& styleWalk() {
  // Since the list is shared, two walks cannot be interleaved: starting the second replaces the
  // members under the first.
  static qrArrayClass<SceneMember*> members;
  return members;
}

// The profile editor of the Set-Up window's scene viewer, reached through
// the window; without a window no editor is bound and the styles are
// edited directly.
ObjectXStyle* editorStyle(const TorvaApp& app) {
  return app.optionsWindow ? app.optionsWindow->GetProfileEditorStyle() : nullptr;
}
void bindEditor(const TorvaApp& app, ObjectXStyle* style) {
  if (app.optionsWindow) app.optionsWindow->SetProfileEditorStyle(style);
}

// The editor's chip i of its bound style: the front material slot i.
void replaceChip(ObjectXStyle* style, int slot, const NameTag& material) {
  material.checkForwarding();
  style->setMtlListName(slot, material.name(), true);
}

bool askReplaceMaterial(const TorvaApp& app, int slot) {
  const char* format = GetAppText(kTextReplaceDockMaterial);
  char message[512];
  // Slots count from 0 in the code and from 1 in the message, so slot 0 is shown as 1. If the text
  // is missing, the bare number is shown.
  std::snprintf(message, sizeof message, format && *format ? format : "%d", slot + 1);
  // In quiet mode the question counts as answered with no, which leaves a selection with differing
  // materials unchanged.
  if (app.IsQuiet()) {
    Diagnostics::report("%s", message);
    return false;
  }
  return qrAlert::ShowAlert(nullptr, message, "Yes", "No", nullptr, qrAlert::eAlertStop, "") == qrAlert::eAlertButton1;
}

}  // namespace

void TorvaObjectManager::AnnounceStyle(ObjectXStyle* style) const {
  if (style && app.objStyleChanged) app.objStyleChanged(style->name());
}

// Start with *index at 0 and pass the same variable until null comes back. A style shared by two
// selected objects is returned twice, so whatever is done along the walk must bear repeating.
ObjectXStyle* TorvaObjectManager::GetNextSelectedObjectStyle(int* index) {
  qrArrayClass<SceneMember*>& members = styleWalk();
  // The members are collected at the start alone, so a change of selection during the walk does
  // not alter which objects it visits.
  if (*index == 0) {
    const SceneX* scene = app.GetScene();
    members = GetExpandedObjectSceneMemberListFrom(objmgr::SelectionOf(scene));
  }
  // An extruded object without a style is passed over like other kinds,
  // so that it cannot end the walk.
  while (*index < members.count) {
    ObjectX* object = asObjectX(members.data[(*index)++]);
    if (ObjectXStyle* style = object ? object->getExtrusionStyle() : nullptr) return style;
  }
  return nullptr;
}

// Without a scene or a primary object nothing happens, and no undo step is added. With undo false
// the caller has to take care of undo itself.
template <typename Change>
void TorvaObjectManager::ChangeSelectedObjects(bool undo, Change change) {
  SceneX* scene = app.GetScene();
  if (!scene || !m_PrimaryObject) return;
  if (undo) VeskUndoAddModify(objmgr::SelectionOf(scene), false);
  int index = 0;
  while (Object* object = GetNextSelectedObject(&index)) change(object);
}

// Materials.

bool TorvaObjectManager::ApplyMaterial(Object* object, int slot, const NameTag& material) {
  // A primitive holds its materials itself, whereas an extruded object's material goes into its
  // style and so reaches other objects that share the style. No undo step is recorded here, and
  // the editor stays bound to the style; the two material setters below see to both.
  bool applied = false;
  if (ObjectP* primitive = asObjectP(object)) {
    material.checkForwarding();
    primitive->setMtlListName(slot, material.name(), true);
    applied = true;
  } else if (ObjectX* extruded = asObjectX(object); extruded && extruded->getExtrusionStyle()) {
    ObjectXStyle* style = extruded->getExtrusionStyle();
    bindEditor(app, style);
    replaceChip(style, slot, material);
    AnnounceStyle(style);
    applied = true;
  }
  object->makeDirty(1);
  return applied;
}

bool TorvaObjectManager::SetSelectionMaterialByIndex(int slot, const NameTag& material) {
  if (slot < 0 || slot >= ObjectXStyle::kSlots) return false;
  SceneX* scene = app.GetScene();
  int index = 0;
  Object* first = GetNextSelectedObject(&index);
  if (!scene || !first) return false;
  // The walk goes on from the second object and compares each with the first. One difference is
  // enough to ask, and the question is put once.
  while (Object* other = GetNextSelectedObject(&index)) {
    if (other->equivTest(1, first)) continue;
    if (!askReplaceMaterial(app, slot)) return false;
    break;
  }
  // Recorded after the question, so that a no leaves neither a step nor a change.
  VeskUndoAddModify(objmgr::SelectionOf(scene), false);
  // ApplyMaterial binds the editor to each style in turn, so the style it shows now is kept and
  // bound again after the loop.
  ObjectXStyle* edited = editorStyle(app);
  bool visited = false;
  index = 0;
  while (Object* object = GetNextSelectedObject(&index)) {
    ApplyMaterial(object, slot, material);
    visited = true;
  }
  bindEditor(app, edited);
  return visited;
}

bool TorvaObjectManager::SetObjectMaterialByIndex(Object* object, int slot, const NameTag& material) {
  if (!object || slot < 0 || slot >= ObjectXStyle::kSlots) return false;
  ObjectX* extruded = asObjectX(object);
  ObjectXStyle* style = extruded ? extruded->getExtrusionStyle() : nullptr;
  // The step must hold what is really changed: the style of an extruded object, or else the object
  // itself.
  VeskUndoAddModify(style ? static_cast<SceneMember*>(style) : object, false);
  ObjectXStyle* edited = editorStyle(app);
  const bool applied = ApplyMaterial(object, slot, material);
  bindEditor(app, edited);
  return applied;
}

SceneMember* TorvaObjectManager::GetCurrentMaterialByIndex(int slot) {
  if (!m_PrimaryObject) return nullptr;
  // The slot's tag may lead to no member, or to one that is not a material; both give null.
  NameTag* tag = m_PrimaryObject->getMtlListName(slot, true);
  auto* member = tag ? static_cast<SceneMember*>(tag->data()) : nullptr;
  return member && member->memberType() == SceneMember::kMaterial ? member : nullptr;
}

void TorvaObjectManager::ClearAllMaterials() {
  ChangeSelectedObjects(true, [&](Object* object) {
    object->resetAllMtls();
    object->makeDirty(1);
    if (ObjectX* extruded = asObjectX(object)) AnnounceStyle(extruded->getExtrusionStyle());
  });
}

// Object styles.

bool TorvaObjectManager::ApplyObjectStyle(ObjectXStyle* style, bool share) {
  // With share set, the selected extruded objects all refer to the one style. Otherwise each gets
  // its own copy: three objects then make three copies besides the style itself. Objects of other
  // classes are passed over.
  SceneX* scene = app.GetScene();
  if (!scene || !style || !m_PrimaryObject) return false;
  // A style of another scene (a swatch's) comes in as a cross-scene copy
  // under its name, so that the profiles and materials it names are this
  // scene's; a named copy would keep names of the other scene's registry.
  // The styles the edit makes go with its step, so that undo removes them.
  qrArrayClass<SceneMember*> made;
  ObjectXStyle* here = nullptr;
  if (style->scene() != scene && !scene->memberData(style->name())) {
    here = new ObjectXStyle(scene, style, 0);
    made.add(here);
  } else {
    // Looked up before the call below, after which the name exists either way. A style that was
    // there already must stay out of the made list, or undo would remove it.
    const bool borne = scene->memberData(style->name()) != nullptr;
    here = dynamic_cast<ObjectXStyle*>(VeskGetOrCreateMember(scene, style, style->name()));
    if (here && !borne) made.add(here);
  }
  if (!here) return false;
  VeskUndoAddModify(objmgr::SelectionOf(scene), false);
  bool changed = false;
  int index = 0;
  while (Object* object = GetNextSelectedObject(&index)) {
    ObjectX* extruded = asObjectX(object);
    if (!extruded) continue;
    ObjectXStyle* given = here;
    if (!share) {
      given = new ObjectXStyle(scene, here, 3);
      made.add(given);
    }
    extruded->setStyle(given->name());
    changed = true;
  }
  // The list is complete only after the loop, so the step for the new styles follows the one for
  // the changed objects.
  VeskUndoAddMade(scene, made);
  if (changed) ObjectSelectionChanged();
  return changed;
}

// Each selected extruded object that has a style gets a fresh copy named after the object, so
// objects that shared a style no longer do. With toDefaults the copy is reset and given the
// standard edge on perimeter and holes; without it the look stays the same.
void TorvaObjectManager::ReplaceSelectionStyles(bool toDefaults) {
  SceneX* scene = app.GetScene();
  const bool any = m_PrimaryObject != nullptr;
  qrArrayClass<SceneMember*> made;
  ChangeSelectedObjects(true, [&](Object* object) {
    ObjectX* extruded = asObjectX(object);
    ObjectXStyle* old = extruded ? extruded->getExtrusionStyle() : nullptr;
    if (!old) return;
    char base[SceneMember::kNameSize], name[SceneMember::kNameSize];
    std::snprintf(base, sizeof base, "%s-style ", extruded->name());
    VeskGetUniqueName(scene, base, name, nullptr);
    auto* fresh = new ObjectXStyle(scene, name, old);
    if (toDefaults) {
      fresh->setToDefaultValues();
      Profile* bevel = VeskLibProfile(scene, VeskLibProfileIdx(kEdgeProfileAfterRemove));
      // If the library gives no profile, the fixed name itself is set on the style.
      const char* edge = bevel ? bevel->name() : kEdgeProfileAfterRemove;
      fresh->setPerimProfile(edge);
      fresh->setHoleProfile(edge);
      // The synch calls follow the setting of both profiles, the same order that
      // ApplyProfileToSelection keeps.
      fresh->synchPerimProperties();
      fresh->synchHoleProperties();
    }
    extruded->setStyle(fresh->name());
    made.add(fresh);
    ObjectSelectionChanged();
  });
  VeskUndoAddMade(scene, made);
  if (any && toDefaults && app.optionsWindow) app.optionsWindow->RefreshViewer();
}

void TorvaObjectManager::RemoveStyleFromSelection() { ReplaceSelectionStyles(true); }
void TorvaObjectManager::UnlinkStyleFromSelection() { ReplaceSelectionStyles(false); }

// Each style is compared with the first one in four respects, numbered 0 to 3, and one difference
// ends the test. No style or a single one counts as the same.
bool TorvaObjectManager::CheckSameSelectedProfiles() {
  int index = 0;
  ObjectXStyle* first = nullptr;
  while (ObjectXStyle* style = GetNextSelectedObjectStyle(&index)) {
    if (!first) {
      first = style;
      continue;
    }
    for (int what = 0; what <= 3; ++what)
      if (!style->equivTest(what, first)) return false;
  }
  return true;
}

// With several bits in the mask, one part that is on is enough for true.
bool TorvaObjectManager::GetPartOnOff(unsigned mask) {
  return m_PrimaryStyle && (static_cast<unsigned>(m_PrimaryStyle->getParts()) & mask) != 0;
}

// The callable must not start a style walk of its own, because this loop is using the shared list.
// Announcing comes after each change, so that a listener finds the new values.
template <typename Change>
void TorvaObjectManager::ChangeSelectedStyles(bool undo, bool withDependants, bool announce, Change change) {
  SceneX* scene = app.GetScene();
  if (!scene || !m_PrimaryStyle) return;
  // A modify step of the styles; "without dependants" keeps the profiles
  // and materials they name out of it.
  if (undo) VeskUndoAddModify(selectedStylesOf(scene), !withDependants);
  int index = 0;
  while (ObjectXStyle* style = GetNextSelectedObjectStyle(&index)) {
    change(style);
    if (announce) AnnounceStyle(style);
  }
}

void TorvaObjectManager::SetPartOnOff(unsigned mask, bool on) {
  ChangeSelectedStyles(true, true, true, [&](ObjectXStyle* style) { style->setParts(on, mask); });
}

// Flatness is kept on the object and the other attributes on the style, but a primary style is
// needed for both. The 0 given without one cannot be told from a real value of 0.
double TorvaObjectManager::GetObjAttribFloat(eObjAttrib attribute) {
  if (!m_PrimaryStyle) return 0;
  const ObjectXStyle& style = *m_PrimaryStyle;
  switch (attribute) {
    case kAttribFrontFaceOffset: return style.getFrontFaceOffset();
    case kAttribPerimeterXScale: return style.getPerimeterXScale();
    case kAttribHoleXScale: return style.getHoleXScale();
    case kAttribDepth: return style.getDepth();
    case kAttribSpikeAngle: return style.getSpikeAngle();
    case kAttribFlatnessPreview:
    case kAttribFlatnessRender: {
      const bool preview = attribute == kAttribFlatnessPreview;
      if (ObjectX* x = asObjectX(m_PrimaryObject)) return preview ? x->getFlatnessPreview() : x->getFlatnessRender();
      if (ObjectP* p = asObjectP(m_PrimaryObject)) return preview ? p->getFlatnessPreview() : p->getFlatnessRender();
      return 0;
    }
  }
  return 0;
}

void TorvaObjectManager::SetObjAttribFloat(eObjAttrib attribute, double value, bool undo) {
  // The range test relies on the order of the enumeration: an attribute placed before the first or
  // after the last named here would be ignored.
  if (!m_PrimaryStyle || attribute < kAttribFrontFaceOffset || attribute > kAttribFlatnessRender) return;
  if (attribute == kAttribFlatnessPreview || attribute == kAttribFlatnessRender) {
    const bool preview = attribute == kAttribFlatnessPreview;
    ChangeSelectedObjects(undo, [&](Object* object) {
      if (ObjectX* x = asObjectX(object)) preview ? x->setFlatnessPreview(value) : x->setFlatnessRender(value);
      if (ObjectP* p = asObjectP(object)) preview ? p->setFlatnessPreview(value) : p->setFlatnessRender(value);
    });
    return;
  }
  ChangeSelectedStyles(undo, true, true, [&](ObjectXStyle* style) {
    switch (attribute) {
      case kAttribFrontFaceOffset: style->setFrontFaceOffset(value); break;
      case kAttribPerimeterXScale: style->setPerimeterXScale(value); break;
      case kAttribHoleXScale: style->setHoleXScale(value); break;
      case kAttribDepth: style->setDepth(value); break;
      case kAttribSpikeAngle: style->setSpikeAngle(value); break;
      default: break;
    }
  });
}

// Meshing, hard shading and enabling.

bool TorvaObjectManager::GetSelectionMeshing(bool draft, Vector2& tileResolution, double& edgeMeshing,
                                             bool& meshingOn) {
  ObjectX* primary = asObjectX(m_PrimaryObject);
  if (!primary) return false;
  tileResolution = primary->getTileResolution(draft);
  edgeMeshing = primary->getEdgeMeshing(draft);
  meshingOn = primary->getMeshingOn();
  return true;
}

void TorvaObjectManager::SetSelectionMeshing(bool draft, Vector2 tileResolution, double edgeMeshing, bool meshingOn) {
  ObjectX* primary = asObjectX(m_PrimaryObject);
  if (!primary) return;
  const Vector2 tiles = primary->getTileResolution(draft);
  // Tile values closer than 0.000001 count as equal, so 4 and 4.0000001 are no change.
  const bool newTiles = std::fabs(tiles.x - tileResolution.x) >= 1e-6 || std::fabs(tiles.y - tileResolution.y) >= 1e-6;
  const bool newEdges = primary->getEdgeMeshing(draft) != edgeMeshing;
  const bool newFlag = primary->getMeshingOn() != meshingOn;
  // An unchanged set of values ends here, without an undo step and without marking objects dirty.
  if (!newTiles && !newEdges && !newFlag) return;
  ChangeSelectedObjects(true, [&](Object* object) {
    ObjectX* x = asObjectX(object);
    if (!x) return;
    // What differs from the primary object is passed on, and the rest stays: if just the edge
    // meshing was edited, an object with 8 by 8 tiles keeps them beside a primary with 4 by 4. The
    // setter takes the draft and the final value together, so the one not being edited is read
    // back from the object.
    if (newTiles)
      x->setTileResolution(draft ? tileResolution : x->getTileResolution(true),
                           draft ? x->getTileResolution(false) : tileResolution);
    if (newEdges)
      x->setEdgeMeshing(draft ? edgeMeshing : x->getEdgeMeshing(true), draft ? x->getEdgeMeshing(false) : edgeMeshing);
    if (newFlag) x->setMeshingOn(meshingOn);
    x->makeDirty(1);
  });
}

bool TorvaObjectManager::GetSelectionHardShadingAngle(double& angle) {
  if (!m_PrimaryObject) return false;
  angle = m_PrimaryObject->getHardShadingAngle();
  return true;
}

void TorvaObjectManager::SetSelectionHardShadingAngle(double angle) {
  ChangeSelectedObjects(true, [&](Object* object) { object->setHardShadingAngle(angle, true); });
}

void TorvaObjectManager::SetSelectionEnable(bool enable) {
  // The status bit means disabled, hence the inversion: enabling clears it.
  ChangeSelectedObjects(true, [&](Object* object) { object->setStatus(!enable, DAGNode::kDisabled); });
}

// Edges and material splits.

void TorvaObjectManager::ApplyProfileToSelection(eEdgeType edge, int number) {
  SceneX* scene = app.GetScene();
  if (!scene || !m_PrimaryStyle) return;
  // Looked up before the undo step, so an unknown number changes no style. For a user profile this
  // may first copy the profile into the scene.
  SceneMember* profile = GetEdgeProfile(scene, number);
  if (!profile) return;
  const char* name = profile->name();
  ChangeSelectedStyles(true, true, true, [&](ObjectXStyle* style) {
    if (edge == kEdgePerimeter) {
      style->setPerimProfile(name);
      style->synchPerimProperties();
    } else {
      style->setHoleProfile(name);
      style->synchHoleProperties();
    }
  });
  bindEditor(app, m_PrimaryStyle);
}

// Switching on the tracking of scale or profile also copies the perimeter's present value to the
// hole; switching it off leaves the hole with what it has. With a perimeter scale of 2 and a hole
// scale of 1, on makes the hole 2, and off afterwards keeps it at 2.
void TorvaObjectManager::ApplyHoleTracking(eTrackType type, bool on) {
  if (!m_PrimaryStyle) return;
  ChangeSelectedStyles(true, true, false, [&](ObjectXStyle* style) {
    switch (type) {
      case kTrackProperties: style->setTrackProperties(on); break;
      case kTrackXScale:
        style->setTrackXScale(on);
        if (on) style->setHoleXScale(style->getPerimeterXScale());
        break;
      case kTrackProfile:
        style->setTrackProfile(on);
        if (on) style->setHoleProfile(style->perimeterProfileTag().name());
        break;
    }
  });
  bindEditor(app, m_PrimaryStyle);
}

void TorvaObjectManager::ClearAllSplits() {
  ChangeSelectedStyles(true, false, true, [](ObjectXStyle* style) {
    // Properties are fetched by the curve number stored in the entry, which need not equal its
    // position in the list. Hole entries are treated alike below, unless the hole follows the
    // perimeter's profile.
    for (int i = 0; i < style->perimeterProperties().entries.count; ++i)
      if (CompCurveProperty* p = style->getPerimeterProperty(style->perimeterProperties().entries.data[i].curve))
        p->resetButKeepElementID();
    if (!style->getTrackProfile())
      for (int i = 0; i < style->holeProperties().entries.count; ++i)
        if (CompCurveProperty* p = style->getHoleProperty(style->holeProperties().entries.data[i].curve))
          p->resetButKeepElementID();
    // The properties were changed through pointers, so the profile counter is stepped by hand to
    // show the change; the geometry counter goes back as it was.
    unsigned counter = style->getProfileCounter();
    stepChangeCounter(counter);
    style->setCounters(style->getGeometryCounter(), counter);
  });
}

// Spreads the splits of one curve, or the material slot of one face, from the style being edited
// to the styles of the selection. A negative curve or one without a property changes nothing.
void TorvaObjectManager::SetCurrentSplitsByElement(int curve, int element, bool undo) {
  // Without the Set-Up window the primary style stands for the style the
  // profile editor would show.
  ObjectXStyle* edited = app.optionsWindow ? editorStyle(app) : m_PrimaryStyle;
  if (!edited || !m_PrimaryObject || !m_PrimaryStyle) return;
  if (element == ObjectXStyle::kPerimeter || element == ObjectXStyle::kHole) {
    const bool perimeter = element == ObjectXStyle::kPerimeter;
    if (curve < 0) return;
    CompCurveProperty* source = perimeter ? edited->getPerimeterProperty(curve) : edited->getHoleProperty(curve);
    if (!source) return;
    // Copied, because the source style can be among those changed below and its own list would
    // then be overwritten while it is read.
    const qrArrayClass<MaterialInterval> intervals(source->intervals);
    ChangeSelectedStyles(undo, true, true, [&](ObjectXStyle* style) {
      perimeter ? style->setPerimeterProperty(curve, intervals) : style->setHoleProperty(curve, intervals);
    });
  } else if (element == ObjectXStyle::kFront || element == ObjectXStyle::kBack) {
    const bool front = element == ObjectXStyle::kFront;
    // A face has a single slot instead of intervals. It is read from the primary style before the
    // walk begins.
    const int slot = front ? m_PrimaryStyle->getFrontFaceMtlidx() : m_PrimaryStyle->getBackFaceMtlidx();
    ChangeSelectedStyles(undo, true, true, [&](ObjectXStyle* style) {
      front ? style->setFrontFaceMtlidx(slot) : style->setBackFaceMtlidx(slot);
    });
  }
}

// Lists for the interface.

bool TorvaObjectManager::GetNextObjectName(int* index, char* name, bool* selected, bool* enabled) {
  SceneX* scene = app.GetScene();
  if (!scene || *index < 0 || *index >= scene->objectCount()) return false;
  // The index moves on even if the entry turns out not to be an Object, in which case false is
  // returned just as at the end of the list. The name buffer must hold kNameSize bytes; selected
  // and enabled may be null.
  auto* object = dynamic_cast<Object*>(scene->object((*index)++));
  if (!object) return false;
  std::snprintf(name, SceneMember::kNameSize, "%s", object->name());
  if (selected) {
    *selected = false;
    for (int i = 0; i < scene->selectedCount(); ++i) *selected = *selected || scene->selected(i) == object;
  }
  if (enabled) {
    // Needed to receive the second output of AnyTrackSolo; the answer does not depend on it.
    bool ghost = false;
    const TorvaTrackManager& tracks = app.trackManager;
    *enabled = object->isEnabled() && tracks.IsObjectVisible(object) &&
               !(tracks.AnyTrackSolo(ghost) && tracks.GetSolo(object) == 1);
  }
  return true;
}

SceneMember* TorvaObjectManager::GetUserProfile(int number) {
  SceneX* custom = app.prefs.GetCustomEdgeScene();
  return custom && number >= 0 && number < custom->profileCount() ? custom->profile(number) : nullptr;
}

// User profiles come first in the numbering and the library follows. With three user profiles, 0
// to 2 are the user's, 3 is library profile 0 and 5 is library profile 2; without a custom scene,
// 0 is library profile 0.
SceneMember* TorvaObjectManager::GetEdgeProfile(Scene* scene, int number) {
  auto* target = dynamic_cast<SceneX*>(scene);
  if (!target || number < 0) return nullptr;
  SceneX* custom = app.prefs.GetCustomEdgeScene();
  const int userCount = custom ? custom->profileCount() : 0;
  if (number >= userCount) return VeskLibProfile(target, number - userCount);
  auto* source = dynamic_cast<ProfileI*>(GetUserProfile(number));
  if (!source) return nullptr;
  char name[SceneMember::kNameSize];
  // The copy's name is built from file and layer, so asking again for the same profile finds the
  // copy made before instead of making a second one.
  MakeUserProfileName(source, name);
  if (SceneMember* present = target->profile(name)) return present;
  auto* copy = new ProfileI(target, name, source);
  copy->validateDirection();
  return copy;
}

// The pointer is cast back unchecked, so it must have been a ProfileI pointer when it was passed,
// and name must have room for kNameSize bytes. A cut name is kept as it is; a negative result,
// which means a formatting error, gives an empty name.
char* TorvaObjectManager::MakeUserProfileName(void* profile, char* name) {
  const auto* custom = static_cast<const ProfileI*>(profile);
  // A name too long for a member is cut.
  if (std::snprintf(name, SceneMember::kNameSize, "%s:%s", custom->getFilename()->name, custom->getLayer()) < 0)
    *name = 0;
  return name;
}
