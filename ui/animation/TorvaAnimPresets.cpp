// The preset menus, the Track Commands menu and the grouping menus' group and
// structure lists. The preset files themselves are the track manager's; the
// window only lists them, names them and says which track they go to.
#include <cstring>
#include <string>

#include "app/AppStrings.h"
#include "animation/AnimTrack.h"
#include "animation/AnimTrackSegment.h"
#include "app/tracks/TorvaTrackManager.h"
#include "core/CString.h"
#include "core/zRand.h"
#include "platform/toolbox/EventManager.h"
#include "platform/toolbox/IdleTime.h"
#include "ui/animation/TorvaAnimWindow.h"
#include "ui/animation/TorvaMultiTrackControl.h"
#include "ui/animation/TorvaTrackControl.h"
#include "ui/animation/TorvaTrackSegmentControl.h"
#include "ui/animation/qrTimeline.h"
#include "ui/controls/TorvaMakeControl.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrMenu.h"

namespace {

// Item ids of every preset menu: save, then one range of 1000 per use of a
// preset (loading's is the window's kLoadPresetFirst); a preset's id is the
// range's first plus its place in the folder.
constexpr long kSavePreset = 10270;
// The ranges do not overlap, so an item id tells both the operation and the preset. Item 12284,
// for example, is delete (12279 and up) for the preset at place 12284 - 12279 = 5.
constexpr long kRenameFirst = 11279;
constexpr long kDeleteFirst = 12279;
constexpr long kAppendFirst = 13279;
// Only as many presets as one range holds are listed, so that no preset's
// item falls into the next range and does something else.
constexpr int kMostListed = 1000;

// These names must equal the folder strings passed to the handlers: the menus are filled from
// here, while saving, renaming and deleting use the handler's own string.
constexpr char kObjectFolder[] = "Object Animations";
constexpr char kCameraFolder[] = "Camera Animations";
constexpr char kReplaceQuestion[] = "A preset with this name already exists. Replace?";
constexpr char kSelectObjectTrack[] = "Please select an object track first.";
constexpr char kUseCurrentPositions[] =
    "Would you like to use the current object positions as their starting positions for this preset?";

// A new, empty submenu owned by the menu once added.
qrMenu* NewSubMenu(qrMenu& holder) {
  qrRect off(-100, -100, -57, -82);
  return TorvaMakeControl<qrMenu>("preset sub-menu", off, &holder, holder.GetCommandID(), false, false, true, nullptr,
                                  true);
}

std::string TextOf(const CString& text) {
  char out[qrMenu::kItemTextSize];
  // The buffer has the size used for menu item text, so names taken from the folder and names read
  // back through ItemText are held to the same limit when they are compared.
  text.dump(out, sizeof out);
  return out;
}

// The names of a folder's presets, at most one id range of them.
qrArrayClass<CString> PresetNames(TorvaTrackManager& tracks, const char* folder) {
  qrArrayClass<CString> names;
  tracks.GetPresetsList(folder, names);
  // With 1200 presets in the folder, places 0 to 999 are listed. The shortened count also sizes
  // the TRY order, so it does not grow past what the menu shows.
  if (names.count > kMostListed) names.count = kMostListed;
  return names;
}

// The text of an item anywhere in the menu; empty when there is none.
std::string ItemText(qrMenu* menu, long id) {
  char out[qrMenu::kItemTextSize] = "";
  if (!menu || !menu->GetItemTextByID(id, out)) return "";
  return out;
}

// Lists every preset as a load item of the menu and as items of the
// submenus, each with its own id range.
void ListPresets(qrMenu& menu, const qrArrayClass<CString>& names, qrMenu* rename, qrMenu* remove, qrMenu* append) {
  // One index serves all the ids: the preset at place 2 is renamed by item 11281, deleted by 12281
  // and appended by 13281. The rename and remove menus must exist; append may be null, as it is
  // for the segment menus.
  for (int i = 0; i < names.count; ++i) {
    const std::string name = TextOf(names.data[i]);
    menu.AddMenuItem(name.c_str(), TorvaAnimWindow::kLoadPresetFirst + i);
    rename->AddMenuItem(name.c_str(), kRenameFirst + i);
    remove->AddMenuItem(name.c_str(), kDeleteFirst + i);
    if (append) append->AddMenuItem(name.c_str(), kAppendFirst + i);
  }
}

// The order TRY plays the presets in follows the folder: a fresh order is
// a shuffle, new presets join at the end and removed ones leave it.
void UpdateTryOrder(qrArrayClass<int32_t>& order, int32_t& position, int n) {
  // The order holds places in the folder listing, not names. An empty order is built anew, and one
  // that already has n entries is left as it is, so reloading an unchanged folder does not
  // reshuffle it.
  if (order.count == 0) {
    zRand(static_cast<long>(TickCount()));
    for (int i = 0; i < n; ++i) order.add(i);
    if (n > 1)
      for (int k = 0; k < 10 * n; ++k) {
        // k % n gives each place ten turns at being swapped. The factor is n + 1, so a draw can
        // land past the end and must be dropped: with n = 4, a draw of 0.5 gives j = 2 and swaps,
        // while 0.9 gives j = 4 and that round does nothing.
        const int j = static_cast<int>(static_cast<float>(n + 1) * zRand(0));
        if (j < n) std::swap(order.data[k % n], order.data[j]);
      }
    position = 0;
  } else if (order.count < n) {
    for (int i = order.count; i < n; ++i) order.add(i);
  } else if (order.count > n) {
    // The walk goes backwards because a deletion moves the later entries down. With n = 3, the
    // order 3 0 4 1 2 first loses the 4 and then the 3, leaving 0 1 2.
    for (int k = order.count - 1; k >= 0; --k)
      if (order.data[k] >= n) {
        order.del(k, 1, false);
        if (k == position) --position;
      }
  }
  // The position is brought back into the order. For an empty order the first test yields -1 and
  // the second turns it into 0, so a position of 0 does not prove that an entry exists.
  if (position >= order.count) position = order.count - 1;
  if (position < 0) position = 0;
}

// Whether a preset may be saved under that name: a clash must be answered
// Yes.
bool MayUseName(TorvaAnimWindow& window, qrMenu* menu, const char* name) {
  // The menu's item texts stand in for the folder here, so the menu must be up to date. A rename
  // confirmed with its name unchanged finds its own item and therefore asks too.
  if (!menu || menu->FindItemString(name) < 0) return true;
  return window.Ask(kReplaceQuestion, "Yes", "No") == 1;
}

// The folder, default name and operations of one segment preset menu.
struct SegmentPresets {
  // The folder must be the one ReloadPresetsLists fills the same menu from. The two member
  // pointers let one handler serve the four segment menus, whose save and load calls differ only
  // in the method.
  const char* folder;
  const char* defaultName;
  int (TorvaTrackManager::*save)(TorvaTrackControl*, const char*);
  int (TorvaTrackManager::*load)(TorvaTrackControl*, const char*);
};

// Picks the operation from the range the item falls in and acts on the first track with a primary
// selected segment. Ids below the load range other than save do nothing. Names come from the
// menu's own text, so the items must still be those the user chose from.
void OnSegmentPresetsMenu(TorvaAnimWindow& window, qrMenu* menu, const SegmentPresets& kind, long item) {
  TorvaTrackManager& tracks = window.GetTrackManager();
  char name[qrMenu::kItemTextSize] = "";
  if (item == kSavePreset) {
    // The buffer starts zeroed and at most its size less one is copied, so the name stays
    // terminated even when the source is cut short.
    std::strncpy(name, kind.defaultName, sizeof name - 1);
    // GetPresetName edits the name in place. The chain stops at the first refusal, so a cancelled
    // name dialog does not go on to the replace question.
    if (window.GetPresetName(name) && MayUseName(window, menu, name))
      (tracks.*kind.save)(tracks.GetFirstTrackWithPrimarySelectedSegment(nullptr, nullptr), name);
    window.RefreshViewer();
  } else if (item >= TorvaAnimWindow::kLoadPresetFirst && item < kRenameFirst) {
    const std::string chosen = ItemText(menu, item);
    (tracks.*kind.load)(tracks.GetFirstTrackWithPrimarySelectedSegment(nullptr, nullptr), chosen.c_str());
  } else if (item >= kRenameFirst && item < kDeleteFirst) {
    // The old name is kept apart because the dialog overwrites the other buffer, and RenamePreset
    // needs both.
    const std::string old = ItemText(menu, item);
    std::strncpy(name, old.c_str(), sizeof name - 1);
    if (window.GetPresetName(name) && MayUseName(window, menu, name))
      tracks.RenamePreset(kind.folder, old.c_str(), name);
    window.RefreshViewer();
  } else if (item >= kDeleteFirst) {
    // No upper bound is tested because these menus are built without append items, which makes
    // delete their last range.
    tracks.DeletePreset(kind.folder, ItemText(menu, item).c_str(), true);
  }
}

}  // namespace

void TorvaAnimWindow::ReloadPresetsLists() {
  log.push_back("ReloadPresetsLists");
  // Order and position are references to the window's members, so UpdateTryOrder changes the
  // window's lasting state and not a copy.
  struct Whole {
    qrMenu* menu;
    const char* folder;
    const std::string& last;
    qrArrayClass<int32_t>& order;
    int32_t& position;
    bool objects;
  } wholes[] = {
      {m_ObjectAnimMenu.get(), kObjectFolder, m_LastObjectPreset, m_ObjectTryOrder, m_ObjectTryPos, true},
      {m_CameraAnimMenu.get(), kCameraFolder, m_LastCameraPreset, m_CameraTryOrder, m_CameraTryPos, false},
  };
  for (Whole& w : wholes) {
    if (!w.menu) continue;
    const qrArrayClass<CString> names = PresetNames(m_Tracks, w.folder);
    qrMenu& menu = *w.menu;
    menu.ClearItems();
    if (w.objects) {
      menu.AddMenuItem(GetAppText(293, "Add Object Pose"), kAddPose);
      menu.AddMenuItem(GetAppText(296, "Set As Starting Position"), kSetAsStartingPosition);
      menu.AddMenuItem(GetAppText(297, "Reverse Arch Direction"), kReverseArchDirection);
    } else {
      menu.AddMenuItem(GetAppText(295, "Add Camera Pose"), kAddPose);
    }
    menu.AddDivider();
    menu.AddMenuItem(GetAppText(328, "Save Preset..."), kSavePreset);
    qrMenu* rename = NewSubMenu(menu);
    qrMenu* remove = NewSubMenu(menu);
    qrMenu* append = NewSubMenu(menu);
    menu.AddSubMenu(GetAppText(329, "Rename Preset..."), rename);
    menu.AddSubMenu(GetAppText(330, "Delete Preset"), remove);
    menu.AddSubMenu(GetAppText(332, "Append Preset"), append);
    menu.AddDivider();
    // The last preset chosen is offered again at the top.
    if (!w.last.empty())
      for (int i = 0; i < names.count; ++i)
        if (TextOf(names.data[i]) == w.last) {
          // This entry carries the same id as the preset's regular entry below, so both load the
          // same preset and a lookup by id gives the same name. A remembered preset that has left
          // the folder matches nothing and is not offered.
          menu.AddMenuItem(w.last.c_str(), kLoadPresetFirst + i);
          menu.AddDivider();
        }
    ListPresets(menu, names, rename, remove, append);
    UpdateTryOrder(w.order, w.position, names.count);
  }

  const struct {
    qrMenu* menu;
    const char* folder;
  } segments[] = {{m_PosePresetsMenu, "Pose Presets"},
                  {m_PoseActionPresetsMenu, "Pose Action Presets"},
                  {m_TransPresetsMenu.get(), "Transition Presets"},
                  {m_PathActionPresetsMenu.get(), "Path Action Presets"}};
  // The segment menus get no append submenu and no repeated last choice, and they have no TRY
  // order.
  for (const auto& s : segments) {
    if (!s.menu) continue;
    const qrArrayClass<CString> names = PresetNames(m_Tracks, s.folder);
    qrMenu& menu = *s.menu;
    menu.ClearItems();
    menu.AddMenuItem(GetAppText(328, "Save Preset..."), kSavePreset);
    qrMenu* rename = NewSubMenu(menu);
    qrMenu* remove = NewSubMenu(menu);
    menu.AddSubMenu(GetAppText(329, "Rename Preset..."), rename);
    menu.AddSubMenu(GetAppText(330, "Delete Preset"), remove);
    menu.AddDivider();
    ListPresets(menu, names, rename, remove, nullptr);
  }
}

void TorvaAnimWindow::SetupTrackMenu() {
  log.push_back("SetupTrackMenu");
  if (!m_TrackMenu || !m_MultiTrack) return;
  qrMenu& menu = *m_TrackMenu;
  menu.ClearItems();
  menu.AddMenuItem(GetAppText(275, "Add Camera Track"), kAddCameraTrack);
  menu.AddMenuItem(GetAppText(279, "Duplicate Selected Tracks"), 10036);
  // Both submenus are filled before they are added; their place in the menu follows the AddSubMenu
  // calls further down.
  qrMenu* move = NewSubMenu(menu);
  qrMenu* select = NewSubMenu(menu);
  char name[qrWindow::kNameSize];
  for (int i = 0; i < m_MultiTrack->GetNumTracks(); ++i) {
    TorvaTrackControl* lane = m_MultiTrack->GetTrack(i);
    AnimTrack* track = lane ? lane->GetTrack() : nullptr;
    m_MultiTrack->GetTrackName(i, name);
    // Only object tracks can receive objects, but the id keeps the row number. With a camera track
    // in row 0 and object tracks in rows 1 and 2, this submenu holds 11001 and 11002, while the
    // select submenu holds 12000 to 12002.
    if (track && track->trackType == AnimTrack::kObjectTrack) move->AddMenuItem(name, 11000 + i);
    select->AddMenuItem(name, 12000 + i);
  }
  move->AddDivider();
  move->AddMenuItem(GetAppText(278, "New Object Track"), 10035);
  select->AddDivider();
  select->AddMenuItem(GetAppText(283, "All Tracks"), 10039);
  menu.AddSubMenu(GetAppText(277, "Move Selected Objects To Track"), move);
  menu.AddMenuItem(GetAppText(280, "Reset Selected Tracks"), 10037);
  menu.AddMenuItem(GetAppText(281, "Delete Selected Tracks"), 10038);
  menu.AddSubMenu(GetAppText(282, "Select All Segments"), select);
  menu.AddMenuItem(GetAppText(284, "Flip Selected Segments"), 10040);
}

// Serves the object menu (kind 0) and the camera menu. Ids below the load range are commands that
// need a suitable track first; the rest name a preset and are sorted by range. Whatever the
// outcome, the pose gaps are filled, the tracks redrawn and the window activated at the end.
void TorvaAnimWindow::OnAnimPresetsMenu(qrEvent& event, const char* folder, int kind) {
  StopPlaying();
  const long item = event.m_Message;
  qrMenu* menu = kind == 0 ? m_ObjectAnimMenu.get() : m_CameraAnimMenu.get();
  const int wanted = kind == 0 ? AnimTrack::kObjectTrack : AnimTrack::kCameraTrack;

  // The track a preset goes to; a camera preset makes the camera track
  // when there is none.
  auto trackStep = [&]() -> TorvaTrackControl* {
    // A selected track of the wanted type is used as it stands. Otherwise an object preset stops
    // with a message, because only the camera side can make its own track.
    const int row = m_Tracks.GetFirstSelectedTrackIndex(true);
    AnimTrack* track = row < 0 ? nullptr : m_Tracks.GetTrack(row);
    if (track && track->trackType == wanted) return m_Tracks.GetTrackControl(row);
    if (kind == 0) {
      Alert(kSelectObjectTrack);
      return nullptr;
    }
    auto cameraFirst = [&] {
      AnimTrack* first = m_Tracks.GetTrack(0);
      return first && first->trackType == AnimTrack::kCameraTrack;
    };
    // This sends the same command as the Track Commands menu's add camera item. Row 0 is looked up
    // again afterwards, since the track fetched before the command may no longer be the one there.
    if (!cameraFirst()) SendMessage(kTrackMenuID, kAddCameraTrack, eEventPlatform);
    // A camera preset never goes to an object track, even when no camera
    // track could be made.
    TorvaTrackControl* lane = cameraFirst() ? m_Tracks.GetTrackControl(0) : nullptr;
    // Saving and loading a preset take a name and a folder but no track, so the selection is what
    // points the track manager at the target.
    if (lane) m_Tracks.SelectTrack(lane, true, false);
    return lane;
  };

  if (item < kLoadPresetFirst) {
    if (trackStep()) {
      if (item == kAddPose || item == kSetAsStartingPosition || item == kReverseArchDirection) {
        SendMessage(item, 0, eEventPlatform);
      } else if (item == kSavePreset) {
        char name[qrMenu::kItemTextSize] = "";
        std::strncpy(name, kind == 0 ? "Object Preset" : "Camera Preset", sizeof name - 1);
        // Mind the argument order: SaveAnimPreset and LoadAnimPreset take the name first,
        // DeletePreset and RenamePreset the folder first. Both are plain character pointers, so a
        // swap would compile.
        if (GetPresetName(name) && MayUseName(*this, menu, name)) m_Tracks.SaveAnimPreset(name, folder);
        RefreshViewer();
      }
    }
  } else {
    // The choice is remembered first, so the rebuilt menu offers it at
    // the top; the name is then read from the rebuilt menu.
    (kind == 0 ? m_LastObjectPreset : m_LastCameraPreset) = ItemText(menu, item);
    // The choice is remembered for rename, delete and append items as well as for loading. After
    // the rebuild an id means the preset now at that place in the folder.
    ReloadPresetsLists();
    const std::string name = ItemText(menu, item);
    if (item >= kDeleteFirst && item < kAppendFirst) {
      m_Tracks.DeletePreset(folder, name.c_str(), true);
    } else if (item >= kRenameFirst && item < kDeleteFirst) {
      char renamed[qrMenu::kItemTextSize] = "";
      std::strncpy(renamed, name.c_str(), sizeof renamed - 1);
      if (GetPresetName(renamed) && MayUseName(*this, menu, renamed))
        m_Tracks.RenamePreset(folder, name.c_str(), renamed);
      RefreshViewer();
    } else if (item < kRenameFirst) {
      // Only load items get here, as the outer test has already ruled out anything below the load
      // range. Ids from 13279 up fail the three tests and fall to the append branch.
      TorvaTrackControl* lane = trackStep();
      AnimTrack* track = lane ? lane->GetTrack() : nullptr;
      if (m_Tracks.CheckConvertToCurrentAnimationVersion(-1) && track) {
        // The question is put only when the track has a single segment and holds tweaks. The
        // positions must be taken over now, because the deletion below removes the segments that
        // carry them.
        if (track->getSegmentCount() == 1 && track->anythingHaveTweaks() && Ask(kUseCurrentPositions, "Yes", "No") == 1)
          SendMessage(kSetAsStartingPosition, 0, eEventPlatform);
        m_Tracks.SelectTrack(lane, true, false);
        // One undo step takes back the emptied track and the preset.
        m_Tracks.AddPresetLoadUndo();
        m_Tracks.DeleteSegmentsInRange(lane, 0, 1000000);
        // A preset goes in at the current frame, so the window moves to the first frame before
        // loading. The append branch uses the same means to place its preset after the last
        // segment.
        SetFrame(m_Tracks.GetFrameStart(), false);
        // Zero means success. On another result the ranges, the TRY position and the playback stay
        // untouched, and the undo step added above is the way back to the old segments.
        if (m_Tracks.LoadAnimPreset(name.c_str(), folder) == 0) {
          m_Tracks.ClearSegmentSelections(lane);
          qrArrayClass<int32_t>& order = kind == 0 ? m_ObjectTryOrder : m_CameraTryOrder;
          int32_t& position = kind == 0 ? m_ObjectTryPos : m_CameraTryPos;
          // A successful load moves TRY on by one place and wraps at the end: with three entries,
          // position 2 becomes 3 and then 0.
          if (++position >= order.count) position = 0;
          const int end = m_Tracks.GetFrameEnd();
          // The work area starts as the whole animation and is narrowed to the loaded segments,
          // from the first one's start to the last one's end. This relies on the segments being
          // stored in time order.
          int first = m_Tracks.GetFrameStart(), last = end;
          if (const int n = track->getSegmentCount(); n > 0) {
            first = track->getSegment(0)->getFrameStart();
            last = track->getSegment(n - 1)->getFrameEnd();
          }
          m_Tracks.SetVisibleFrameStart(0);
          m_Tracks.SetVisibleFrameEnd(end);
          m_Tracks.SetWorkFrameStart(first);
          m_Tracks.SetWorkFrameEnd(last);
          // The ruler is given the same four limits as the track manager; a change to one set has
          // to be made in the other, or the ruler and the tracks disagree.
          if (qrTimeline* ruler = m_MultiTrack ? m_MultiTrack->GetTimeline() : nullptr) {
            ruler->SetVisibleStart(0);
            ruler->SetVisibleEnd(end);
            ruler->SetWorkspaceStart(first);
            ruler->SetWorkspaceEnd(last);
          }
          m_Tracks.RecalcSegmentSizes(nullptr);
          if (m_MultiTrack) m_MultiTrack->SetupInterface();
          UpdatePanes(-1);
          SetFrame(m_Tracks.GetFrameStart(), true);
          PlayOnIdle();
          // The play starts at the next idle pass: it is due at once.
          RequestIdleAt(TickCount());
        }
      }
    } else {
      TorvaTrackControl* lane = trackStep();
      AnimTrack* track = lane ? lane->GetTrack() : nullptr;
      if (track && m_Tracks.CheckConvertToCurrentAnimationVersion(-1)) {
        // Appending borrows the current frame as the insertion point, so the user's frame is noted
        // here and restored after the load.
        const int remembered = m_Tracks.GetCurrFrame();
        int after = m_Tracks.GetFrameStart();
        if (const int n = track->getSegmentCount(); n > 0) {
          AnimTrackSegment* lastSegment = track->getSegment(n - 1);
          // Start plus count is the first frame after the segment: a last segment starting at 120
          // with 30 frames puts the preset at 150. An empty track keeps the animation's first
          // frame.
          after = lastSegment->getFrameStart() + lastSegment->getFrameCount();
        }
        m_Tracks.AddPresetLoadUndo();
        SetFrame(after, false);
        m_Tracks.LoadAnimPreset(name.c_str(), folder);
        SetFrame(remembered, false);
      }
    }
  }
  m_Tracks.FillInPoseGaps();
  m_Tracks.RedrawTracks(nullptr);
  Activate();
}

void TorvaAnimWindow::OnPosePresetsMenu(qrEvent& event) {
  static const SegmentPresets kind = {"Pose Presets", "Pose Preset", &TorvaTrackManager::SavePosePreset,
                                      &TorvaTrackManager::LoadPosePreset};
  OnSegmentPresetsMenu(*this, m_PosePresetsMenu, kind, event.m_Message);
}

void TorvaAnimWindow::OnPoseActionPresetsMenu(qrEvent& event) {
  static const SegmentPresets kind = {"Pose Action Presets", "Pose Action Preset",
                                      &TorvaTrackManager::SavePoseActionPreset,
                                      &TorvaTrackManager::LoadPoseActionPreset};
  // The pose pane menus are plain pointers into the window's list of owned parts, while the
  // transition and path menus are held by the window directly, hence the get() in those handlers.
  OnSegmentPresetsMenu(*this, m_PoseActionPresetsMenu, kind, event.m_Message);
}

void TorvaAnimWindow::OnTransPresetsMenu(qrEvent& event) {
  static const SegmentPresets kind = {"Transition Presets", "Transition Preset", &TorvaTrackManager::SaveTransPreset,
                                      &TorvaTrackManager::LoadTransPreset};
  OnSegmentPresetsMenu(*this, m_TransPresetsMenu.get(), kind, event.m_Message);
}

void TorvaAnimWindow::OnPathActionPresetsMenu(qrEvent& event) {
  static const SegmentPresets kind = {"Path Action Presets", "Path Action Preset",
                                      &TorvaTrackManager::SavePathActionPreset,
                                      &TorvaTrackManager::LoadPathActionPreset};
  OnSegmentPresetsMenu(*this, m_PathActionPresetsMenu.get(), kind, event.m_Message);
}

// Lists the groups of the first track with a primary selected segment, with ids counting up from
// firstId. Without a menu or such a track it returns before clearing, so an earlier list stays in
// place.
void TorvaAnimWindow::ReloadGroupList(qrMenu* menu, long firstId) {
  TorvaTrackControl* lane = m_Tracks.GetFirstTrackWithPrimarySelectedSegment(nullptr, nullptr);
  if (!menu || !lane) return;
  qrArrayClass<CString> names;
  m_Tracks.GetGroupList(lane, names);
  menu->ClearItems();
  for (int i = 0; i < names.count; ++i) menu->AddMenuItem(TextOf(names.data[i]).c_str(), firstId + i);
}

void TorvaAnimWindow::ReloadStructureList() {
  TorvaTrackControl* lane = m_Tracks.GetFirstTrackWithPrimarySelectedSegment(nullptr, nullptr);
  if (!lane) return;
  qrArrayClass<CString> entries;
  m_Tracks.GetStructureList(lane, entries);
  qrMenu* grouping[] = {m_PoseGroupingMenu, m_TransGroupingMenu.get()};
  for (qrMenu* holder : grouping) {
    qrMenu* structure = FindSubMenu(holder, GetAppText(431, "Select \\ Structure"));
    if (!structure) continue;
    structure->ClearItems();
    for (int i = 0; i < entries.count; ++i) {
      const std::string entry = TextOf(entries.data[i]);
      // A skipped entry still uses up its number, which keeps an id equal to 1000 plus the place
      // in the structure list: if entry 1 is empty, the items are 1000, 1002 and so on.
      if (entry.empty()) continue;
      // Four flag characters: inherited, animated, a group's member,
      // selected. Members stand indented under their group.
      const bool member = entry.size() > 2 && entry[2] != ' ';
      // The text starts after the four flags. An entry of a space, then A, B, C and Word is a
      // member, so it reads Word behind five spaces, and its filled fourth flag makes it bold. The
      // size tests let a shorter entry pass without reading beyond its end.
      const std::string text = (member ? "     " : "") + (entry.size() > 4 ? entry.substr(4) : "");
      structure->AddMenuItem(text.c_str(), 1000 + i);
      const bool bold = entry.size() > 3 && entry[3] != ' ';
      // Italic marks the opposite of its flag: a blank in the second place, meaning not animated,
      // sets it.
      const bool italic = entry.size() > 1 && entry[1] == ' ';
      structure->SetItemFlags(1000 + i, bold, italic, false);
    }
  }
  for (qrMenu* holder : grouping) {
    // The two submenus list the same groups, so their bases differ to tell the uses apart: the
    // group at place 4 is 2004 for adding and 3004 for renaming. A submenu that is not found is
    // skipped by the null test in ReloadGroupList.
    ReloadGroupList(FindSubMenu(holder, GetAppText(428, "Add To Group")), 2000);
    ReloadGroupList(FindSubMenu(holder, GetAppText(430, "Rename Group...")), 3000);
  }
}
