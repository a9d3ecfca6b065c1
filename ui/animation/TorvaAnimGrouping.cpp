// The Pose Grouping and Transition Grouping menus: animation groups made,
// dissolved and switched on or off in the primary selected segment, text
// grouped by its structure, and the selection taken from the structure and
// group lists.
#include <cstring>
#include <string>

#include "animation/AnimGroup.h"
#include "animation/AnimTrack.h"
#include "animation/AnimTrackSegment.h"
#include "animation/AnimTransition.h"
#include "app/AppStrings.h"
#include "app/TorvaApp.h"
#include "app/objects/TorvaObjectManager.h"
#include "app/objects/TorvaObjectManagerSupport.h"
#include "app/tracks/TorvaTrackManager.h"
#include "core/Registry.h"
#include "scene/Group.h"
#include "scene/ObjectX.h"
#include "scene/ProfileT.h"
#include "scene/SceneMember.h"
#include "scene/SceneX.h"
#include "scene/TextBlock.h"
#include "ui/animation/TorvaAnimWindow.h"
#include "ui/animation/TorvaTrackControl.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrMenu.h"

namespace {

// The items both grouping menus report as their message.
constexpr long kFirstStructureItem = 1000;
constexpr long kFirstAddItem = 2000;
constexpr long kFirstRenameItem = 3000;
constexpr long kLastRenameItem = 9999;
constexpr long kTextBlockItem = 10090;
constexpr long kCharacterItem = 10094;
constexpr long kMakeGroupItem = 10095;
constexpr long kMakeHardGroupItem = 10096;
constexpr long kMakeIndependentItem = 10097;
constexpr long kAnimationOffItem = 10098;
constexpr long kAnimationOnItem = 10099;
constexpr long kSelectAllItem = 10102;

// The interface texts that title the three submenus the lists fill.
constexpr long kAddToGroupTitle = 428;
constexpr long kRenameGroupTitle = 430;
constexpr long kStructureTitle = 431;

const char* const kSelectSomething = "First select some objects, then use this command.";
const char* const kDifferentTracks = "You cannot group objects that are on different tracks.";
const char* const kSelectText = "Please select a Text object first.";
const char* const kNotInTrack = "The selected object is not in this track.";
const char* const kEmptySelection = "Empty selection.\r\rPlease select objects to group and try again.";
const char* const kDefaultGroupName = "Torva Group.1";

// The primary selected segment: the first track holding a primary selected
// bar, and that track's first selected segment (null when the index names
// none).
struct Primary {
  TorvaTrackControl* lane = nullptr;
  AnimTrack* track = nullptr;
  int index = -1;
  AnimTrackSegment* segment = nullptr;
};

Primary PrimaryOf(TorvaTrackManager& tracks) {
  Primary p;
  p.lane = tracks.GetFirstTrackWithPrimarySelectedSegment(nullptr, nullptr);
  p.track = p.lane ? p.lane->GetTrack() : nullptr;
  if (!p.track) return p;
  p.index = tracks.GetFirstSelectedSegmentIndex(p.lane);
  if (p.index >= 0 && p.index < p.track->getSegmentCount()) p.segment = p.track->getSegment(p.index);
  return p;
}

SceneX* CurrentScene() {
  TorvaApp* app = GetApp();
  return app ? app->GetScene() : nullptr;
}

// The scene, when something is selected in it; else the user is told to
// select first.
SceneX* SceneWithSelection(TorvaAnimWindow& window) {
  SceneX* scene = CurrentScene();
  if (scene && scene->selectedCount() > 0) return scene;
  window.Alert(kSelectSomething);
  return nullptr;
}

// The Set-Up window's object list and object tab follow the scene's
// members and selection.
void ObjectsChanged() {
  TorvaApp* app = GetApp();
  if (!app) return;
  objmgr::ReloadObjectList(*app);
  app->objectManager.ObjectSelectionChanged();
}

void SelectionChanged() {
  if (TorvaApp* app = GetApp()) app->objectManager.ObjectSelectionChanged();
}

// After an edit of the segment's elements or groups: a transition's launch
// order names elements, so it goes; later segments inherit anew, groups
// left empty go, the track is baked again and the scene shown at the
// current frame.
void SegmentEdited(TorvaAnimWindow& window, const Primary& primary) {
  if (primary.segment->getType() == AnimTrack::kTransition)
    if (auto* transition = dynamic_cast<AnimTransition*>(primary.segment)) transition->clearLaunchOrder();
  primary.track->updateBasedOnInheritance(primary.index);
  TorvaTrackManager& tracks = window.GetTrackManager();
  tracks.RemoveEmptyGroups();
  tracks.RecalcAllSegments(primary.lane);
  window.SetFrame(tracks.GetCurrFrame(), false);
}

// A name the scene does not hold yet: the name itself, else its next
// unique form.
void MakeUnique(SceneX& scene, char* name) {
  if (scene.memberRegistry().isDefined(name, true)) scene.getNextUniqueName(name);
}

// A structure list entry's decorations (marks of the member's state and
// depth) taken off, leaving the member's name. Texts too short for the
// decoration they begin with leave nothing.
std::string StripStructureDecorations(const std::string& text) {
  auto starts = [&](const char* prefix) { return text.compare(0, std::strlen(prefix), prefix) == 0; };
  // The name between `head` leading characters and `tail` trailing ones.
  auto inner = [&](size_t head, size_t tail) {
    return text.size() >= head + tail ? text.substr(head, text.size() - head - tail) : std::string();
  };
  const std::string indent(5, ' ');
  if (starts("*")) return text.substr(1);
  if (starts("( *")) return inner(3, 2);
  if (starts("(")) return inner(2, 2);
  if (starts((indent + "( *").c_str())) return inner(8, 2);
  if (starts((indent + "( ").c_str())) return inner(7, 2);
  if (starts((indent + "*").c_str())) return text.substr(6);
  if (starts(indent.c_str())) return text.substr(5);
  return text;
}

// The first selected member, or the first child of a selected group that
// has children; null when it is no object with a text block to group.
ObjectX* SelectedTextObject(SceneX& scene) {
  SceneMember* first = scene.selected(0);
  if (auto* group = dynamic_cast<Group*>(first); group && group->children() > 0) first = group->child(0);
  if (!TextBlock::IsTextObject(first)) return nullptr;
  // A character whose text block is gone has nothing to group by.
  ProfileT* glyph = TextBlock::GlyphOf(first);
  return glyph && glyph->getTextBlock() ? static_cast<ObjectX*>(first) : nullptr;
}

}  // namespace

void TorvaAnimWindow::OnGroupingMenu(qrEvent& event) {
  const long item = event.m_Message;
  bool close = true;
  if (item >= kFirstStructureItem && item < kFirstAddItem)
    close = GroupingSelectStructure(item);
  else if (item >= kFirstAddItem && item < kFirstRenameItem)
    close = GroupingAddToGroup(item);
  else if (item >= kFirstRenameItem && item <= kLastRenameItem)
    close = GroupingRename(item);
  else if (item >= kTextBlockItem && item <= kCharacterItem)
    close = GroupingTextBy(static_cast<int>(item - kTextBlockItem));
  else if (item == kMakeGroupItem || item == kMakeHardGroupItem)
    close = GroupingMakeGroup(item == kMakeHardGroupItem);
  else if (item == kMakeIndependentItem)
    close = GroupingMakeIndependent();
  else if (item == kAnimationOnItem || item == kAnimationOffItem)
    close = GroupingAnimate(item == kAnimationOnItem);
  else if (item == kSelectAllItem)
    close = GroupingSelectAll();
  else
    return;  // no command of these menus
  if (!close) return;
  SetFrame(m_Tracks.GetCurrFrame(), false);
  ReloadStructureList();
}

bool TorvaAnimWindow::GroupingItemText(long title, long id, char* out) const {
  const char* fallback = title == kAddToGroupTitle    ? "Add To Group"
                         : title == kRenameGroupTitle ? "Rename Group..."
                                                      : "Select \\ Structure";
  qrMenu* sub = FindSubMenu(m_PoseGroupingMenu, GetAppText(title, fallback));
  return sub && sub->GetItemTextByID(id, out);
}

bool TorvaAnimWindow::GroupingSelectStructure(long id) {
  char text[qrMenu::kItemTextSize];
  SceneX* scene = CurrentScene();
  if (!scene || !GroupingItemText(kStructureTitle, id, text)) return true;
  const std::string name = StripStructureDecorations(text);
  SceneMember* member = scene->object(name.c_str());
  if (!member) member = scene->group(name.c_str());
  if (member) scene->select(member);
  SelectionChanged();
  RefreshViewer();
  return true;
}

bool TorvaAnimWindow::GroupingAddToGroup(long id) {
  char text[qrMenu::kItemTextSize];
  SceneX* scene = CurrentScene();
  if (!scene || !GroupingItemText(kAddToGroupTitle, id, text)) return true;
  // The lists are rebuilt after every command, but an item may still name
  // a group that is gone, or the segments may have lost their selection:
  // nothing to add to then.
  auto* group = dynamic_cast<Group*>(scene->group(text));
  const Primary primary = PrimaryOf(m_Tracks);
  if (!group || !primary.segment) return true;
  Object* firstChild = group->children() > 0 ? dynamic_cast<Object*>(group->child(0)) : nullptr;
  const qrArrayClass<SceneMember*> selection = objmgr::SelectionOf(scene);
  if (!m_Tracks.AreOnSameTrack(selection, firstChild)) {
    Alert(kDifferentTracks);
    return false;
  }
  qrArrayClass<Object*> objects;
  for (int i = 0; i < selection.count; ++i) {
    SceneMember* member = selection.data[i];
    if (member->memberType() == SceneMember::kObject) {
      if (auto* object = dynamic_cast<Object*>(member)) objects.add(object);
    } else if (auto* holder = dynamic_cast<Group*>(member)) {
      for (int c = 0; c < holder->children(); ++c) {
        SceneMember* child = holder->child(c);
        if (child && child->memberType() == SceneMember::kObject)
          if (auto* object = dynamic_cast<Object*>(child)) objects.add(object);
      }
    }
  }
  m_Tracks.AddToGroup(primary.lane, group, objects);
  primary.track->updateBasedOnInheritance(primary.index);
  m_Tracks.RemoveEmptyGroups();
  m_Tracks.RecalcSegment(primary.lane, -1);
  scene->select(group);
  ObjectsChanged();
  return true;
}

bool TorvaAnimWindow::GroupingRename(long id) {
  char text[qrMenu::kItemTextSize];
  SceneX* scene = CurrentScene();
  if (!scene || !GroupingItemText(kRenameGroupTitle, id, text)) return true;
  SceneMember* group = scene->group(text);
  if (!group) return true;
  char name[SceneMember::kNameSize] = {};
  std::strncpy(name, group->name(), SceneMember::kMaxName);
  // An empty answer names nothing: it leaves the group as Cancel does.
  if (!GetGroupName(name) || !name[0]) return true;
  MakeUnique(*scene, name);
  group->rename(name);
  scene->select(group);
  ObjectsChanged();
  return true;
}

bool TorvaAnimWindow::GroupingTextBy(int mode) {
  SceneX* scene = SceneWithSelection(*this);
  if (!scene) return true;
  const Primary primary = PrimaryOf(m_Tracks);
  if (!primary.lane) return true;
  if (!m_Tracks.AreOnSameTrack(objmgr::SelectionOf(scene), nullptr)) {
    Alert(kDifferentTracks);
    return false;
  }
  SetFrame(m_Tracks.GetCurrFrame(), false);
  ObjectX* text = SelectedTextObject(*scene);
  if (!text) {
    Alert(kSelectText);
    return true;
  }
  if (!primary.segment || !primary.segment->hasObject(text)) {
    Alert(kNotInTrack);
    return true;
  }
  primary.segment->createAnimateByGroups(mode, text, primary.track->getSegmentList(), primary.index);
  // Characters stand alone: they are what is left to select.
  scene->select(nullptr);
  if (mode == AnimTrackSegment::kByNone) {
    qrArrayClass<Object*> objects = primary.segment->getSegmentObjects();
    for (int i = 0; i < objects.count; ++i) scene->selectAdd(objects.data[i]);
  } else {
    qrArrayClass<Group*> groups = primary.segment->getSegmentGroups();
    for (int i = 0; i < groups.count; ++i) scene->selectAdd(groups.data[i]);
  }
  SegmentEdited(*this, primary);
  RefreshViewer();
  ObjectsChanged();
  return true;
}

bool TorvaAnimWindow::GroupingMakeGroup(bool hard) {
  SceneX* scene = SceneWithSelection(*this);
  if (!scene) return true;
  const Primary primary = PrimaryOf(m_Tracks);
  if (!primary.lane) return true;
  qrArrayClass<SceneMember*> selection = objmgr::SelectionOf(scene);
  if (!m_Tracks.AreOnSameTrack(selection, nullptr)) {
    Alert(kDifferentTracks);
    return false;
  }
  if (!primary.segment) return true;
  SetFrame(primary.segment->getFrameStart(), false);

  char name[SceneMember::kNameSize] = {};
  std::strncpy(name, kDefaultGroupName, SceneMember::kMaxName);
  MakeUnique(*scene, name);
  SceneMember* only = selection.count == 1 ? selection.data[0] : nullptr;
  if (only && only->memberType() == SceneMember::kGroup) {
    // Grouping one group again only changes its kind: it keeps its name.
    std::strncpy(name, only->name(), SceneMember::kMaxName);
  } else {
    if (!GetGroupName(name) || !name[0]) return true;
    MakeUnique(*scene, name);
  }
  AnimGroup* made = primary.segment->makeGroup(scene, name, selection, hard ? AnimGroup::kHard : AnimGroup::kSoft);
  if (!made) {
    Alert(kEmptySelection);
    return true;
  }
  scene->select(made->getGroup());
  SegmentEdited(*this, primary);
  ObjectsChanged();
  SetFrame(RulerValue(), false);
  RefreshViewer();
  return true;
}

bool TorvaAnimWindow::GroupingMakeIndependent() {
  SceneX* scene = CurrentScene();
  const Primary primary = PrimaryOf(m_Tracks);
  if (!scene || scene->selectedCount() == 0 || !primary.lane) {
    Alert(kSelectSomething);
    return true;
  }
  if (!primary.segment) return true;
  qrArrayClass<SceneMember*> selection = objmgr::SelectionOf(scene);
  // Taken before the groups go, while the selection still leads to their
  // objects.
  const qrArrayClass<Object*> objects = TorvaObjectManager::GetExpandedObjectListFrom(selection);
  SetFrame(primary.segment->getFrameStart(), false);
  primary.segment->makeIndependent(selection);
  SegmentEdited(*this, primary);
  scene->select(nullptr);
  for (int i = 0; i < objects.count; ++i) scene->selectAdd(objects.data[i]);
  RefreshViewer();
  ObjectsChanged();
  return true;
}

bool TorvaAnimWindow::GroupingAnimate(bool on) {
  SceneX* scene = SceneWithSelection(*this);
  if (!scene) return true;
  const Primary primary = PrimaryOf(m_Tracks);
  if (!primary.segment) return true;
  qrArrayClass<SceneMember*> selection = objmgr::SelectionOf(scene);
  SetFrame(primary.segment->getFrameStart(), false);
  primary.segment->makeDoAnimate(selection, on);
  SegmentEdited(*this, primary);
  RefreshViewer();
  ObjectsChanged();
  return true;
}

bool TorvaAnimWindow::GroupingSelectAll() {
  const Primary primary = PrimaryOf(m_Tracks);
  if (!primary.lane) return true;
  if (primary.segment) SetFrame(primary.segment->getFrameStart(), false);
  m_Tracks.SelectAllForSelectedSegment();
  RefreshViewer();
  return true;
}
