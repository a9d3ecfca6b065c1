/*
 * Builds the controls of the extruded-object tab and keeps them in step with the object manager in
 * both directions. When the selection changes, SelectionChanged picks the tab and kind panel, then
 * reads the primary style into the boxes, sliders and edge menus. When a control is used,
 * OnCommand turns its state into a manager call and redraws the viewer. The two edge menus are
 * built alike by CreateStyleMenu, whose item numbers chooseEdge translates back into profile
 * numbers, custom edges first. The "same as outside" boxes decide whether the hole controls are
 * live, so enabling controls in bulk has to come before those boxes are applied.
 */
#include "app/AppStrings.h"
#include "ui/setup/TorvaObjectXTabR.h"

#include <cstdio>
#include <cstring>

#include "app/TorvaApp.h"
#include "app/TorvaOptionsWindow.h"
#include "scene/ObjectX.h"
#include "scene/ObjectXStyle.h"
#include "scene/Profile.h"
#include "scene/ProfileI.h"
#include "scene/SceneX.h"
#include "ui/panels/TorvaDialogSupport.h"
#include "ui/setup/TorvaEdgeProfileNames.h"
#include "ui/controls/TorvaInteractionControls.h"
#include "ui/setup/TorvaObjCommonPanel.h"
#include "ui/setup/TorvaObjectPTabR.h"
#include "ui/setup/TorvaProfilePanel.h"
#include "ui/setup/TorvaProfileMPanel.h"
#include "ui/setup/TorvaProfileTPanel.h"
#include "ui/setup/TorvaTabSupport.h"
#include "ui/toolkit/qrCaption.h"
#include "ui/toolkit/qrEvent.h"

namespace {

// The right tabs the object tabs hand over between.
constexpr int kExtrudedRightTab = 0, kPrimitiveRightTab = 3;
// A slider's message when the mouse goes down on it: the one step recorded.
constexpr long kDragBegins = -12345;

void enable(qrControl* c, bool on) { on ? c->EnableControl() : c->DisableControl(); }
void check(qrCheckbox* box, bool on) { on ? box->SetCheckOn() : box->SetCheckOff(); }

// The number of the item of a menu or its submenus with that text.
bool findItem(qrMenu* menu, const char* name, long* id) {
  // The match may sit in a submenu, so the index counts within the holder the search returns, not
  // within the menu passed in. The id is written only on success.
  qrMenu* holder = nullptr;
  long index = -1;
  if (!TorvaFindMenuItem(menu, name, &holder, &index)) return false;
  *id = holder->GetMenuInfoByIndex(index)->id;
  return true;
}

// What a face shows of a name: the part after the first colon when there
// is one (a custom edge's layer), else the whole name.
std::string faceOf(const char* name) {
  const char* colon = std::strchr(name, ':');
  // "A:B" gives "B", and "A:B:C" gives "B:C" because only the first colon splits. A name that ends
  // in its only colon is kept whole, so the face does not go blank.
  return colon && colon[1] ? std::string(colon + 1) : std::string(name);
}

}  // namespace

TorvaObjectXTabR::TorvaObjectXTabR(qrRect& rect, qrWindow* parent) : TorvaTabBase(rect, parent) {
  const long width = rect.Width();
  qrColor grey(qrColor::eUIDisabledText);
  title = TorvaCreateTabHeader(this, width, GetAppText(28, "Vector Object"));

  qrRect r = TorvaRect(1, 30, 156, 60);
  commonPanel = std::make_unique<TorvaObjCommonPanel>(r, this, false);
  // The layer-cycling and text panels share the place under the common one.
  r = TorvaRect(1, 88, 156, 132);
  layerCyclingPanel = std::make_unique<TorvaProfileMPanel>(r, this);
  // Both kind panels start hidden to agree with currentPanel, which starts as kNoPanel. showPanel
  // acts only on a change from that value, so a panel left visible here would stay on screen.
  layerCyclingPanel->HideWindow();
  r = TorvaRect(1, 88, 156, 132);
  textPanel = std::make_unique<TorvaProfileTPanel>(r, this);
  textPanel->HideWindow();

  const long R = 164, W = 146;
  auto caption = [this](long left, long top, long w, const char* s) {
    qrRect cr = TorvaRect(left, top, w, 16);
    CreateCaption(cr, this, s, qrCaption::eSmallFont, 4, nullptr, false);
  };
  auto rule = [this, &grey](long left, long top, long w) {
    qrRect fr = TorvaRect(left, top, w, 1);
    CreateFill(fr, this, grey);
  };
  auto slider = [this](const char* label, long left, long top, long w, long id, double lo, double hi, double value,
                       long decimals, bool logScale) {
    qrRect sr = TorvaRect(left, top, w, 28);
    return std::make_unique<TorvaSliderControl>(label, sr, this, id, lo, hi, value, decimals, qrSlider::eTextAbove,
                                                true, logScale, false, false, 0, false);
  };
  auto box = [this](const char* label, long left, long top, long w, long h, long id, bool boxAtLeft) {
    qrRect br = TorvaRect(left, top, w, h);
    return std::make_unique<TorvaCheckboxControl>(br, this, label, id, boxAtLeft, false, nullptr);
  };

  caption(R, 24, W, GetAppText(37, "OUTSIDE Edges"));
  r = TorvaRect(R, 42, W, 18);
  outsideMenu = std::make_unique<TorvaMenuControl>(r, this, kOutsideMenuID, false, false, false, nullptr);
  outsideMenu->SetWantsFocus(true);
  // Edge scales are shown in percent while the style holds a factor: the range -100 to 200 stands
  // for -1 to 2, and the detent at 100 marks the unscaled edge. UpdateSliders multiplies by 100
  // and OnCommand divides by it, so the two must change together.
  outsideScale = slider(GetAppText(41, "Edge Scale:  "), R, 64, W, kOutsideScaleID, -100, 200, 100, 0, false);
  outsideScale->SetDetantValue(100);
  edgeOffset = slider(GetAppText(40, "Edge Offset:  "), R, 94, W, kEdgeOffsetID, -10, 10, 0, 1, false);
  rule(R, 126, W);
  caption(R, 130, W, GetAppText(36, "HOLE Edges"));
  r = TorvaRect(R, 148, W, 18);
  holeMenu = std::make_unique<TorvaMenuControl>(r, this, kHoleMenuID, false, false, false, nullptr);
  holeMenu->SetWantsFocus(true);
  sameProfileBox = box(GetAppText(52, "Use Same Profile\r\nfor Hole Edges"), R, 170, W, 28, kSameProfileID, true);
  sameMaterialBox = box(GetAppText(54, "Use Same Material\r\nfor Hole Edges"), R, 200, W, 28, kSameMaterialID, true);
  sameScaleBox = box(GetAppText(53, "Use Same Scale\r\nfor Hole Edges"), R, 230, W, 28, kSameScaleID, true);
  holeScale = slider(GetAppText(42, "Edge Scale:  "), R, 262, W, kHoleScaleID, -100, 200, 100, 0, false);
  holeScale->SetDetantValue(100);

  rule(4, 226, 150);
  caption(4, 228, 150, GetAppText(33, "Edges"));
  frontBox = box(GetAppText(55, "Front Faces"), 4, 246, 150, 16, kFrontFacesID, false);
  backBox = box(GetAppText(56, "Back Faces"), 4, 264, 150, 16, kBackFacesID, false);
  outsideBox = box(GetAppText(57, "Outside Edges"), 4, 282, 150, 16, kOutsideEdgesID, false);
  holeBox = box(GetAppText(58, "Hole Edges"), 4, 300, 150, 16, kHoleEdgesID, false);
  depth = slider(GetAppText(43, "Depth:"), 4, 322, 150, kDepthID, 0, 100, 20, 0, false);
  spikeBuster = slider(GetAppText(44, "SpikeBuster:"), R, 322, W, kSpikeBusterID, 0, 110, 0, 0, false);
  // The hard limits are wider than the slider's own range, which ends at 110.
  spikeBuster->SetHardLimits(0, 359);
  rule(4, 356, width - 8);
  caption(4, 358, 150, GetAppText(34, "Object Faceting"));
  // Both flatness sliders are logarithmic, so their ranges must stay above zero; the hard minimum
  // of 0.01 keeps to that as well.
  draft = slider(GetAppText(45, "Draft:"), 4, 376, 150, kDraftID, 0.1, 10, 1.0, 2, true);
  draft->SetHardMin(0.01);
  best = slider(GetAppText(46, "Best:"), R, 376, W, kBestID, 0.1, 10, 0.1, 2, true);
  best->SetHardMin(0.01);
  for (qrSlider* s :
       {draft.get(), best.get(), outsideScale.get(), edgeOffset.get(), holeScale.get(), depth.get(), spikeBuster.get()})
    AddTabControl(s);

  CreateStyleMenu(outsideMenu.get());
  CreateStyleMenu(holeMenu.get());
  // With nothing selected yet these start disabled. SelectionChanged enables them once there is a
  // style, then turns the two hole controls off again if the holes follow the outside.
  holeMenu->DisableControl();
  holeScale->DisableControl();
  spikeBuster->DisableControl();
}

// Defined here because the header only forward-declares the classes its unique_ptr members hold,
// and deleting them needs the complete types included above.
TorvaObjectXTabR::~TorvaObjectXTabR() = default;

// Returns null for an id that is not one of these boxes. OnCommand uses the result unchecked, so
// each part id it handles needs a case here.
qrCheckbox* TorvaObjectXTabR::Box(long id) const {
  switch (id) {
    case kFrontFacesID: return frontBox.get();
    case kBackFacesID: return backBox.get();
    case kOutsideEdgesID: return outsideBox.get();
    case kHoleEdgesID: return holeBox.get();
    case kSameProfileID: return sameProfileBox.get();
    case kSameScaleID: return sameScaleBox.get();
    case kSameMaterialID: return sameMaterialBox.get();
    default: return nullptr;
  }
}

// As with Box, the shared slider branch in OnCommand uses the result unchecked, so an id added
// there needs a case here too.
qrSlider* TorvaObjectXTabR::Slider(long id) const {
  switch (id) {
    case kEdgeOffsetID: return edgeOffset.get();
    case kOutsideScaleID: return outsideScale.get();
    case kHoleScaleID: return holeScale.get();
    case kDepthID: return depth.get();
    case kSpikeBusterID: return spikeBuster.get();
    case kDraftID: return draft.get();
    case kBestID: return best.get();
    default: return nullptr;
  }
}

// kNoPanel gives null, which lets callers test the result instead of comparing panel kinds first.
TorvaProfilePanel* TorvaObjectXTabR::Panel(ePanel panel) const {
  switch (panel) {
    case kLayerCyclingPanel: return layerCyclingPanel.get();
    case kTextPanel: return textPanel.get();
    default: return nullptr;
  }
}

// This is also the offset of the library in the manager's profile numbers, so a missing app or
// custom scene has to count as 0.
int TorvaObjectXTabR::customEdgeCount() const {
  TorvaApp* app = GetApp();
  SceneX* custom = app ? app->prefs.GetCustomEdgeScene() : nullptr;
  return custom ? custom->profileCount() : 0;
}

// The caller's buffer must hold qrMenu::kItemTextSize characters; a longer name is cut to fit. An
// unknown name gives an empty string, which showProfile takes as "not in the library".
void TorvaObjectXTabR::ProfileToMenuName(const char* stored, char* out) {
  const char* display = edgenames::DisplayNameOfStored(stored);
  std::snprintf(out, qrMenu::kItemTextSize, "%s", display ? display : "");
}

int TorvaObjectXTabR::MenuNameToProfileIndex(const char* name) { return edgenames::DisplayIndex(name); }

// Replaces all items, so a caller that had a profile showing must call showProfile again
// afterwards. Every submenu is given the parent menu's command id, so a pick from any of them
// reaches OnCommand as that menu's command with the item number as its message.
void TorvaObjectXTabR::CreateStyleMenu(qrMenu* menu) {
  menu->ClearItems();
  const long id = menu->GetCommandID();
  auto submenu = [menu, id] {
    qrRect off(-100, -100, 43, -82);
    return std::make_unique<qrMenu>(off, menu, id, false, false, true, nullptr, true);
  };
  TorvaApp* app = GetApp();
  SceneX* custom = app ? app->prefs.GetCustomEdgeScene() : nullptr;
  if (custom && custom->profileCount() > 0) {
    auto sub = submenu();
    sub->AddMenuItem("Reload Custom Edges", kReloadCustomEdgesItem);
    sub->SetItemFlags(kReloadCustomEdgesItem, false, true, false);
    sub->AddMenuItem("---", -1);
    char name[SceneMember::kNameSize];
    for (int i = 0; i < custom->profileCount(); ++i) {
      auto* edge = dynamic_cast<ProfileI*>(custom->profile(i));
      // A custom edge is labelled with its generated user name. Scene profiles are matched by that
      // same name in showProfile and ReloadUserEdges, so the three must agree on it. Item numbers
      // start at 1 and stay clear of the library's only below kFirstLibraryItem.
      sub->AddMenuItem(edge ? TorvaObjectManager::MakeUserProfileName(edge, name) : custom->profile(i)->name(), i + 1);
    }
    // release() gives up ownership to the menu; otherwise the submenu would be deleted at the end
    // of this block.
    menu->AddSubMenu("Custom Edges", sub.release());
  }
  int groups = 0;
  const edgenames::MenuGroup* group = edgenames::Groups(&groups);
  // The count runs on across groups: with groups of 3 and 2 names the items are 1000 to 1002, then
  // 1003 and 1004.
  long next = kFirstLibraryItem;
  for (int g = 0; g < groups; ++g) {
    auto sub = submenu();
    for (int i = 0; i < group[g].count; ++i) sub->AddMenuItem(group[g].names[i], next++);
    menu->AddSubMenu(group[g].title, sub.release());
  }
}

void TorvaObjectXTabR::showItem(qrMenu* menu, std::string& face, long id) {
  char chosen[qrMenu::kItemTextSize] = {};
  // An id without an item leaves the menu, its face and the stored face text as they were.
  if (!menu->GetItemTextByID(id, chosen)) return;
  menu->SelectItemByID(id);
  face = faceOf(chosen);
  menu->MakeCommandMenu(face.c_str(), false, false);
}

// Tries the library's display name first, then the profile's own name among the custom edges. If
// neither has an item, the face still shows the profile's name but the selected item is not
// changed. A null profile changes nothing.
void TorvaObjectXTabR::showProfile(qrMenu* menu, std::string& face, Profile* profile) {
  if (!profile) return;
  char display[qrMenu::kItemTextSize];
  ProfileToMenuName(const_cast<char*>(profile->name()), display);
  long id = -1;
  if (display[0] && findItem(menu, display, &id)) {
    showItem(menu, face, id);
    return;
  }
  // Not in the library: a custom edge's item is current when it is there.
  if (findItem(menu, profile->name(), &id)) menu->SelectItemByID(id);
  face = faceOf(profile->name());
  menu->MakeCommandMenu(face.c_str(), false, false);
}

// Switches everything alike, whatever the holes follow. After enabling, the caller must disable
// the hole menu and hole scale again where they track the outside, as SelectionChanged does. The
// list's type is spelled out because the pointers are of different classes.
void TorvaObjectXTabR::EnableObjControls(bool on) {
  for (qrControl* c : std::initializer_list<qrControl*>{
           outsideMenu.get(), holeMenu.get(), sameProfileBox.get(), sameScaleBox.get(), sameMaterialBox.get(),
           frontBox.get(), backBox.get(), outsideBox.get(), holeBox.get(), outsideScale.get(), holeScale.get(),
           depth.get(), draft.get(), best.get(), spikeBuster.get(), edgeOffset.get()})
    enable(c, on);
}

void TorvaObjectXTabR::UpdatePartsChecks() {
  TorvaApp* app = GetApp();
  if (!app) return;
  const struct {
    qrCheckbox* box;
    // These bits must match the ones OnCommand derives from the box ids: front 1, back 2, outside
    // 4, hole 8.
    unsigned mask;
  } parts[] = {{frontBox.get(), 1}, {backBox.get(), 2}, {outsideBox.get(), 4}, {holeBox.get(), 8}};
  for (const auto& p : parts) check(p.box, app->objectManager.GetPartOnOff(p.mask));
}

void TorvaObjectXTabR::UpdateSliders() {
  TorvaApp* app = GetApp();
  if (!app) return;
  TorvaObjectManager& o = app->objectManager;
  depth->SetValue(o.GetObjAttribFloat(kAttribDepth));
  outsideScale->SetValue(o.GetObjAttribFloat(kAttribPerimeterXScale) * 100);
  holeScale->SetValue(o.GetObjAttribFloat(kAttribHoleXScale) * 100);
  draft->SetValue(o.GetObjAttribFloat(kAttribFlatnessPreview));
  best->SetValue(o.GetObjAttribFloat(kAttribFlatnessRender));
  edgeOffset->SetValue(o.GetObjAttribFloat(kAttribFrontFaceOffset));
  spikeBuster->SetValue(o.GetObjAttribFloat(kAttribSpikeAngle));
}

void TorvaObjectXTabR::showPanel(ePanel panel) {
  // Showing the current panel again does nothing, so it does not flicker off and on. On a change
  // the old panel is hidden first, since both occupy the same rectangle.
  if (panel == currentPanel) return;
  if (TorvaProfilePanel* old = Panel(currentPanel)) old->HideWindow();
  currentPanel = panel;
  if (TorvaProfilePanel* shown = Panel(currentPanel)) shown->ShowWindow();
}

void TorvaObjectXTabR::SelectionChanged() {
  TorvaApp* app = GetApp();
  if (!app) return;
  TorvaObjectManager& objects = app->objectManager;
  TorvaOptionsWindow* window = TorvaTabWindow();
  // The manager's primary object is already a selected group's first child.
  Object* object = objects.primaryObject();
  ObjectXStyle* style = objects.primaryStyle();
  // No style means either an object of another kind or no object at all. The first case passes the
  // selection to the primitive tab and leaves this tab's controls untouched; the second empties
  // and disables this tab.
  if (!style) {
    if (object) {
      // The swap happens only when the extruded tab is in front, so a user working in a different
      // right tab is not pulled out of it.
      if (window && window->GetRightTab() == kExtrudedRightTab) window->SetRightTab(kPrimitiveRightTab, false);
      if (TorvaObjectPTabR* primitives = TorvaObjectPTabR::OfWindow()) primitives->SelectionChanged();
      return;
    }
    if (window && window->GetRightTab() == kPrimitiveRightTab) window->SetRightTab(kExtrudedRightTab, false);
    commonPanel->SelectionChanged(static_cast<Object*>(nullptr));
    if (TorvaProfilePanel* panel = Panel(currentPanel)) panel->SelectionChanged(static_cast<Profile*>(nullptr));
    EnableObjControls(false);
    title->SetCaption("");
    return;
  }
  if (window && window->GetRightTab() == kPrimitiveRightTab) window->SetRightTab(kExtrudedRightTab, false);
  commonPanel->SelectionChanged(object);
  auto* extruded = dynamic_cast<ObjectX*>(object);
  Profile* face = extruded ? extruded->getFaceProfile() : nullptr;
  // Without a face profile the kind is an empty string, which matches neither name and ends in the
  // plain "Vector Object" case.
  const char* kind = face ? face->className() : "";
  if (std::strcmp(kind, "ProfileM") == 0) {
    showPanel(kLayerCyclingPanel);
    title->SetCaption(GetAppText(31, "Layer Cycling Object"));
  } else if (std::strcmp(kind, "ProfileT") == 0) {
    showPanel(kTextPanel);
    title->SetCaption(GetAppText(32, "3D Text"));
  } else {
    showPanel(kNoPanel);
    title->SetCaption(GetAppText(28, "Vector Object"));
  }
  // Must follow showPanel, which sets currentPanel; before it, the face would go to the previous
  // kind's panel.
  if (TorvaProfilePanel* panel = Panel(currentPanel)) panel->SelectionChanged(face);

  // Enables all controls first, because the tracking flags below then switch off the hole menu and
  // hole scale. In the opposite order those two would come out enabled while the holes follow the
  // outside.
  EnableObjControls(true);
  UpdatePartsChecks();
  UpdateSliders();
  showProfile(outsideMenu.get(), outsideFace, style->getPerimeterProfile());
  showProfile(holeMenu.get(), holeFace, style->getHoleProfile());
  check(sameProfileBox.get(), style->getTrackProfile());
  enable(holeMenu.get(), !style->getTrackProfile());
  check(sameScaleBox.get(), style->getTrackXScale());
  enable(holeScale.get(), !style->getTrackXScale());
  check(sameMaterialBox.get(), style->getTrackProperties());
}

void TorvaObjectXTabR::ReloadUserEdges() {
  TorvaApp* app = GetApp();
  if (!app) return;
  // Loading comes first, so that the menus are built from the new edges and the custom scene is
  // fetched as it stands after the load.
  app->prefs.LoadUserEdgeStyles();
  CreateStyleMenu(outsideMenu.get());
  CreateStyleMenu(holeMenu.get());
  SceneX* custom = app->prefs.GetCustomEdgeScene();
  SceneX* scene = app->GetScene();
  if (custom && custom->profileCount() > 0 && scene) {
    // Objects that use a reloaded edge change with it.
    char made[SceneMember::kNameSize];
    for (int e = 0; e < custom->profileCount(); ++e) {
      auto* edge = dynamic_cast<ProfileI*>(custom->profile(e));
      if (!edge) continue;
      TorvaObjectManager::MakeUserProfileName(edge, made);
      for (int i = 0; i < scene->profileCount(); ++i) {
        auto* used = dynamic_cast<ProfileI*>(scene->profile(i));
        // Skips the loaded edge itself, which must not be copied onto itself, and profiles of
        // another name. The loop does not stop at a match, so several scene profiles with one name
        // are all updated.
        if (!used || used == edge || std::strcmp(used->name(), made) != 0) continue;
        *used = *edge;
        used->forceRebuild();
      }
    }
  }
  // Rebuilding the menus dropped their current items, so the selected style's profiles are shown
  // again.
  ObjectXStyle* style = app->objectManager.primaryStyle();
  if (!style) return;
  Profile* perimeter = style->getPerimeterProfile();
  Profile* hole = style->getHoleProfile();
  showProfile(outsideMenu.get(), outsideFace, perimeter);
  if (auto* p = dynamic_cast<ProfileI*>(perimeter)) p->validateDirection();
  showProfile(holeMenu.get(), holeFace, hole);
  // The hole profile is checked separately only when it is really a different one. If the holes
  // track the outside or both names are equal, the perimeter check above has covered it.
  if (!style->getTrackProfile() && hole && perimeter && std::strcmp(hole->name(), perimeter->name()) != 0)
    if (auto* h = dynamic_cast<ProfileI*>(hole)) h->validateDirection();
}

void TorvaObjectXTabR::chooseEdge(bool outside, long item) {
  TorvaApp* app = GetApp();
  if (!app) return;
  if (item == kReloadCustomEdgesItem) {
    ReloadUserEdges();
    return;
  }
  // The manager numbers the custom edges first and the library after them. Item 3 is custom edge
  // 2; with 4 custom edges, a library name at index 5 becomes 9. A number of -1 means no profile
  // was identified.
  int number = -1;
  if (item < kFirstLibraryItem) {
    // The divider between the reload item and the edges names no edge.
    if (item >= 1) number = static_cast<int>(item) - 1;
  } else {
    char name[qrMenu::kItemTextSize] = {};
    (outside ? outsideMenu : holeMenu)->GetItemTextByID(item, name);
    // The library index is looked up by name, not computed from the item number, because items are
    // numbered in menu order.
    const int index = MenuNameToProfileIndex(name);
    number = index < 0 ? -1 : customEdgeCount() + index;
  }
  TorvaObjectManager& objects = app->objectManager;
  if (!outside) {
    objects.ApplyProfileToSelection(kEdgeHoles, number);
    showItem(holeMenu.get(), holeFace, item);
    return;
  }
  objects.ApplyProfileToSelection(kEdgePerimeter, number);
  showItem(outsideMenu.get(), outsideFace, item);
  ObjectXStyle* style = objects.primaryStyle();
  // While the holes follow the outside, the hole menu must show the new outside profile too. It is
  // read back from the style after the change was applied.
  if (sameProfileBox->IsCheckOn() && style) showProfile(holeMenu.get(), holeFace, style->getPerimeterProfile());
}

// Material tracking depends on profile tracking. Turning the profile off also clears and disables
// the material box, so the last call sends false for it. Turning it on only makes the box
// available again, and the last call sends whatever it shows.
void TorvaObjectXTabR::sameProfile(bool on) {
  TorvaApp* app = GetApp();
  if (!app) return;
  TorvaObjectManager& objects = app->objectManager;
  if (!on) {
    holeMenu->EnableControl();
    objects.ApplyHoleTracking(kTrackProfile, false);
    sameMaterialBox->SetCheckOff();
    sameMaterialBox->DisableControl();
  } else {
    objects.ApplyHoleTracking(kTrackProfile, true);
    ObjectXStyle* style = objects.primaryStyle();
    // Without a primary style there is no profile to show, so the hole menu stays enabled and
    // material tracking is not sent.
    if (!style) return;
    showProfile(holeMenu.get(), holeFace, style->getPerimeterProfile());
    holeMenu->DisableControl();
    sameMaterialBox->EnableControl();
  }
  objects.ApplyHoleTracking(kTrackProperties, sameMaterialBox->IsCheckOn());
}

// Turning it on copies the outside scale into the locked hole slider, so 0.8 shows as 80. Turning
// it off leaves the slider at the value it shows and only unlocks it.
void TorvaObjectXTabR::sameScale(bool on) {
  TorvaApp* app = GetApp();
  if (!app) return;
  TorvaObjectManager& objects = app->objectManager;
  if (on) {
    objects.ApplyHoleTracking(kTrackXScale, true);
    holeScale->SetValue(objects.GetObjAttribFloat(kAttribPerimeterXScale) * 100);
    holeScale->DisableControl();
  } else {
    holeScale->EnableControl();
    objects.ApplyHoleTracking(kTrackXScale, false);
  }
}

// Commands the tab base takes are not looked at again. False is returned for this tab's own
// commands as well; what sets them apart is the viewer refresh, which unknown ids skip by
// returning early.
bool TorvaObjectXTabR::OnCommand(qrEvent& event) {
  if (TorvaTabBase::OnCommand(event)) return true;
  TorvaApp* app = GetApp();
  if (!app) return false;
  TorvaObjectManager& objects = app->objectManager;
  const long id = event.m_SenderID;
  // A drag records its step once, at the press. A value typed into a
  // slider's field is a change of its own and records one too, but only
  // when it changes the value: a field reports its commit more than once.
  const bool typed = event.m_Message == qrControl::eMsgCommit || event.m_Message == qrControl::eMsgTab;
  // Has to run before the new value is stored, as it does when called as an argument of
  // SetObjAttribFloat. If 0.5 is typed over 0.2, the first commit differs and records a step; a
  // repeated one finds 0.5 stored and records none. Without the casts, a typed 0.1 would differ
  // from its stored single-precision form and count as a change each time.
  auto undoFor = [&](eObjAttrib attribute, double value) {
    // Compared as the style stores them, in single precision.
    return event.m_Message == kDragBegins || (typed && float(objects.GetObjAttribFloat(attribute)) != float(value));
  };
  switch (id) {
    case kFrontFacesID:
    case kBackFacesID:
    case kOutsideEdgesID:
    // The box ids are consecutive, so the distance from the first is the bit number:
    // kOutsideEdgesID is 2 further on and gives mask 4. Renumbering the ids would switch the wrong
    // parts.
    case kHoleEdgesID: objects.SetPartOnOff(1u << (id - kFrontFacesID), Box(id)->IsCheckOn()); break;
    case kOutsideScaleID: {
      const double scale = outsideScale->GetValue() / 100;
      objects.SetObjAttribFloat(kAttribPerimeterXScale, scale, undoFor(kAttribPerimeterXScale, scale));
      // Keeps the locked hole slider level with the outside one while it is dragged, using the
      // value the manager now holds.
      if (sameScaleBox->IsCheckOn()) holeScale->SetValue(objects.GetObjAttribFloat(kAttribPerimeterXScale) * 100);
      break;
    }
    case kHoleScaleID: {
      const double scale = holeScale->GetValue() / 100;
      objects.SetObjAttribFloat(kAttribHoleXScale, scale, undoFor(kAttribHoleXScale, scale));
      break;
    }
    // Depth is 3 past the offset id, so it writes the attribute 3 past kAttribFrontFaceOffset. The
    // two edge scales fill steps 1 and 2 but have their own cases, because their sliders show
    // percent. Inserting an id or attribute in this run shifts the ones after it.
    case kEdgeOffsetID:
    case kDepthID:
    case kSpikeBusterID:
    case kDraftID:
    case kBestID: {
      // These sliders' identifiers follow the attributes' order from the offset on.
      const auto attribute = static_cast<eObjAttrib>(kAttribFrontFaceOffset + (id - kEdgeOffsetID));
      const double value = Slider(id)->GetValue();
      objects.SetObjAttribFloat(attribute, value, undoFor(attribute, value));
      break;
    }
    case kOutsideMenuID:
    // For a menu command the message is the chosen item's number, not a mouse or commit message as
    // with the sliders.
    case kHoleMenuID: chooseEdge(id == kOutsideMenuID, event.m_Message); break;
    case kSameProfileID: sameProfile(sameProfileBox->IsCheckOn()); break;
    case kSameMaterialID: objects.ApplyHoleTracking(kTrackProperties, sameMaterialBox->IsCheckOn()); break;
    case kSameScaleID: sameScale(sameScaleBox->IsCheckOn()); break;
    default: return false;
  }
  if (TorvaOptionsWindow* window = TorvaTabWindow()) window->RefreshViewer();
  return false;
}
