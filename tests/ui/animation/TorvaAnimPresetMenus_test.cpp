// The preset menus as the presets on disk fill them, their choices (save,
// load, rename, delete, append, whole animations applied), the TRY order,
// the Track Commands menu and the grouping menus' group and structure lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "animation/AnimTrack.h"
#include "app/AppStrings.h"
#include "core/CString.h"
#include "tests/core/ScratchFolder.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/animation/LaneTestSupport.h"
#include "ui/animation/qrTimeline.h"
#include "ui/toolkit/qrAppString.h"
#include "ui/toolkit/qrMenu.h"
#include "ui/toolkit/qrStringTable.h"

namespace {

namespace fs = std::filesystem;
using lanetest::told;

// These two strings serve twice: as the folder names that put, read and folder build paths from,
// and as the kind passed to OnAnimPresetsMenu and SaveAnimPreset. A change to either moves both
// uses together.
constexpr char kObjects[] = "Object Animations";
constexpr char kCameras[] = "Camera Animations";
// Compared with the whole text of recorded messages. The cases that expect no question count zero
// matches, so they would pass unnoticed if this text drifted from the one the window asks.
constexpr char kReplace[] = "A preset with this name already exists. Replace?";

// Answers the name prompt from a list (an empty optional for Cancel) and
// notes the commands the top-level handler receives, but for the time
// marker's report, which it carries out.
class PresetWindow : public TorvaAnimWindow {
 public:
  using TorvaAnimWindow::TorvaAnimWindow;
  // Records the text the buffer arrives with, which is the prompt's starting name, before
  // overwriting it. With no answers queued the prompt counts as cancelled.
  bool GetPresetName(char* buffer) override {
    prompted.push_back(buffer);
    if (names.empty()) return false;
    const std::string answer = names.front();
    names.pop_front();
    // The answer is already popped here, so a cancelled prompt uses up its entry and the next
    // prompt gets the following one.
    if (answer == "<cancel>") return false;
    // Writes at most 120 characters and the terminator, so the caller's buffer must hold 121
    // bytes.
    std::snprintf(buffer, 121, "%s", answer.c_str());
    return true;
  }
  bool OnCommandTopEvents(qrEvent& event) override {
    // The time marker's report moves the scene to the frame, as it does.
    if (event.m_SenderID == kFrameChanged) return TorvaAnimWindow::OnCommandTopEvents(event);
    // Everything but the time marker's report is only recorded and not passed to the base class,
    // so a test sees which command was sent without its effects.
    top.emplace_back(event.m_SenderID, event.m_Message);
    return false;
  }
  std::deque<std::string> names;
  std::vector<std::string> prompted;
  // Sender ID first, message second: a plain command shows as {10047, 0}.
  std::vector<std::pair<long, long>> top;
};

// The reply the two-button question hook gives; the tests use 1 for yes and 2 for no. It is static
// because the hook lambdas capture nothing, and so it outlives a test, which is why SetUp puts it
// back to 1.
long& answer() {
  static long value = 1;
  return value;
}

// A menu as text: "id text" per item, "-" per divider, a submenu as its
// text and its items in braces.
std::string describe(qrMenu* menu) {
  std::string out;
  char text[qrMenu::kItemTextSize];
  for (long i = 0; i < menu->ItemCount(); ++i) {
    menu->GetItemTextByIndex(i, text);
    if (!out.empty()) out += " | ";
    // Submenus are tested first and shown by their text alone, so their own IDs never appear in an
    // expected string, as in "Rename Preset... {11279 Alpha}".
    if (qrMenu* sub = menu->SubMenuAt(i))
      out += std::string(text) + " {" + describe(sub) + "}";
    else if (menu->GetSubItemID(i) == qrMenu::kDividerID)
      out += "-";
    else
      out += std::to_string(menu->GetSubItemID(i)) + " " + text;
  }
  return out;
}

// The menus under root reporting the identifier, in the order the window
// holds them (submenus, which report their holder's, excluded).
std::vector<qrMenu*> menusWithId(qrWindow* root, long id) {
  std::vector<qrMenu*> out;
  for (int i = 0; i < root->ChildCount(); ++i) {
    qrWindow* child = root->ChildAt(i);
    // A menu held directly by another menu is skipped even when the ID matches; otherwise each
    // submenu would be counted beside its holder and the size checks in the tests would fail.
    if (auto* m = dynamic_cast<qrMenu*>(child); m && m->GetCommandID() == id && !dynamic_cast<qrMenu*>(root))
      out.push_back(m);
    // Goes down into each child, matching or not, right after the child itself, so the result is
    // in depth-first order and callers can rely on positions in it.
    for (qrMenu* inner : menusWithId(child, id)) out.push_back(inner);
  }
  return out;
}

class PresetMenuTest : public lanetest::LaneTest {
 protected:
  // Replaces the fixture's window with a PresetWindow once the string table and question hooks are
  // in place, so the window is built with both available.
  void SetUp() override {
    LaneTest::SetUp();
    LoadTorvaStrings(&strings, eDeliverable::kEffect);
    SetAppStringTable(&strings);
    answer() = 1;
    // Keeps the question's text in told() and returns whatever answer() holds at that moment, so a
    // test can change the reply between two choices.
    tracks().SetAskHook([](qrWindow*, const char* message, const char*, const char*) -> long {
      told().push_back(message);
      return answer();
    });
    tracks().SetAsk3Hook([](qrWindow*, const char* message, const char*, const char*, const char*) -> long {
      told().push_back(message);
      return 1;
    });
    // Destroys any earlier window before the new one is constructed; assignment alone would build
    // the second while the first still existed.
    window.reset();
    qrRect frame(20, 40, 620, 340);
    window = std::make_unique<PresetWindow>(frame, "Animation", app.trackManager);
    window->ShowWindow();
    // Drops the entries made while showing the window, so a test's log starts with its own
    // actions.
    window->log.clear();
  }
  void TearDown() override {
    tracks().SetAsk3Hook(nullptr);
    LaneTest::TearDown();
    // The table is a member of this fixture and dies after TearDown, so the global pointer to it
    // is cleared here, once the base class has finished its own clean-up.
    SetAppStringTable(nullptr);
  }
  // The unchecked cast holds because SetUp puts a PresetWindow into window; a test that stores
  // another kind there must not call this.
  PresetWindow* w() { return static_cast<PresetWindow*>(window.get()); }
  // The path lies under the scratch folder that XDG_DOCUMENTS_DIR names during the test, so files
  // put here are the ones the window lists.
  fs::path folder(const char* kind) const {
    return fs::path(scratch.path()) / "Halvoren" / "Kinemastral" / "Kinemast Presets" / kind;
  }
  // An existing file of the same name is overwritten. The menus don't follow by themselves: call
  // ReloadPresetsLists afterwards.
  void put(const char* kind, const std::string& name, const std::string& text = "x") {
    fs::create_directories(folder(kind));
    std::ofstream(folder(kind) / name, std::ios::binary) << text;
  }
  // A missing file reads as an empty string, so tests that care about existence check it
  // separately.
  std::string read(const char* kind, const std::string& name) {
    std::ifstream in(folder(kind) / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Builds the command event a menu sends, with the chosen item's ID in m_Message. The handlers
  // take it by non-const reference, so callers keep it in a variable.
  qrEvent choice(long item) {
    qrEvent event(window.get(), nullptr, Point{0, 0}, 0, eEventCommand);
    event.m_Message = item;
    return event;
  }
  // The last argument is the kind's number, 0 for objects and 1 for cameras, the same numbers that
  // order() and GetTryPosition take.
  void chooseObject(long item) {
    qrEvent event = choice(item);
    window->OnAnimPresetsMenu(event, kObjects, 0);
  }
  void chooseCamera(long item) {
    qrEvent event = choice(item);
    window->OnAnimPresetsMenu(event, kCameras, 1);
  }
  void selectOnly(int row) {
    for (int r = 0; r < area()->GetNumTracks(); ++r) lane(r)->SetSelected(r == row);
  }
  // Returns a copy, so an order taken before a reload can be compared with the one after it.
  std::vector<int> order(int kind) {
    const qrArrayClass<int32_t>& o = window->GetTryOrder(kind);
    return std::vector<int>(o.data, o.data + o.count);
  }
  // A preset of the row's whole track, saved by the track manager.
  void savePreset(int row, const char* name) {
    // The preset is made from the selected track, so the row has to be the only one selected.
    selectOnly(row);
    // A failed assertion in a helper leaves only the helper; the calling test goes on.
    ASSERT_EQ(tracks().SaveAnimPreset(name, kObjects), 0);
  }

  // Declared before documents, which reads its path when constructed; members are built in
  // declaration order and destroyed in reverse.
  halvoren_test::ScratchFolder scratch;
  halvoren_test::ScopedEnv documents{"XDG_DOCUMENTS_DIR", scratch.path().c_str()};
  qrStringTable strings;
};

// Item IDs are a base plus the preset's index in the list: 10279 to apply, 11279 to rename, 12279
// to delete and 13279 to append. Beta has index 1, hence 10280, 11280, 12280 and 13280. The
// segment menus have no append list.
TEST_F(PresetMenuTest, EveryPresetMenuListsItsFolderWithTheItemIdsOfEachUse) {
  for (const char* name : {"Alpha", "Beta"}) put(kObjects, name);
  put(kCameras, "Dolly");
  const char* segmentFolders[] = {"Pose Presets", "Pose Action Presets", "Transition Presets", "Path Action Presets"};
  // Each folder gets a file named after itself, so a menu filled from the wrong folder shows the
  // wrong name.
  for (const char* kind : segmentFolders) put(kind, std::string("In ") + kind);
  window->ReloadPresetsLists();

  EXPECT_EQ(describe(window->ObjectAnimMenu()),
            "10047 Add Object Pose | 10051 Set As Starting Position | 10052 Reverse Arch Direction | - | "
            "10270 Save Preset... | Rename Preset... {11279 Alpha | 11280 Beta} | "
            "Delete Preset {12279 Alpha | 12280 Beta} | Append Preset {13279 Alpha | 13280 Beta} | - | "
            "10279 Alpha | 10280 Beta");
  EXPECT_EQ(describe(window->CameraAnimMenu()),
            "10047 Add Camera Pose | - | 10270 Save Preset... | Rename Preset... {11279 Dolly} | "
            "Delete Preset {12279 Dolly} | Append Preset {13279 Dolly} | - | 10279 Dolly");
  // In the same order as segmentFolders, since one index picks from both.
  const long ids[] = {10266, 10267, 10268, 10269};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(segmentFolders[k]);
    const std::vector<qrMenu*> found = menusWithId(window.get(), ids[k]);
    ASSERT_EQ(found.size(), 1u);
    qrMenu* menu = found[0];
    ASSERT_NE(menu, nullptr);
    const std::string name = std::string("In ") + segmentFolders[k];
    EXPECT_EQ(describe(menu), "10270 Save Preset... | Rename Preset... {11279 " + name + "} | Delete Preset {12279 " +
                                  name + "} | - | 10279 " + name);
  }
}

TEST_F(PresetMenuTest, TheLastChosenObjectPresetIsOfferedOnceMoreAtTheTop) {
  for (const char* name : {"Alpha", "Beta", "Gamma"}) put(kObjects, name);
  window->ReloadPresetsLists();
  // No object track: the choice is remembered, nothing is applied.
  chooseObject(10280);
  // Choosing Beta again must not list it twice at the top.
  chooseObject(10280);
  EXPECT_EQ(told(), (std::vector<std::string>(2, "Please select an object track first.")));
  const std::string menu = describe(window->ObjectAnimMenu());
  // The repeated entry carries Beta's ordinary ID, 10279 + 1, so picking either entry applies the
  // same preset.
  EXPECT_NE(menu.find("| - | 10280 Beta | - | 10279 Alpha | 10280 Beta | 10281 Gamma"), std::string::npos) << menu;
  // The camera menu keeps its own.
  EXPECT_EQ(describe(window->CameraAnimMenu()).find("Beta"), std::string::npos);
}

TEST_F(PresetMenuTest, TheTryOrderIsAShuffleThatNewPresetsJoinAtTheEndAndRemovedOnesLeave) {
  for (const char* name : {"A", "B", "C"}) put(kObjects, name);
  window->ReloadPresetsLists();
  std::vector<int> first = order(0);
  // The shuffle's result can't be predicted, so only the sorted copy is compared: each index must
  // occur exactly once.
  std::vector<int> sorted = first;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(window->GetTryPosition(0), 0);

  put(kObjects, "D");
  window->ReloadPresetsLists();
  std::vector<int> grown = first;
  // D comes last in the list and gets index 3; the earlier indices must stay in the order they
  // had.
  grown.push_back(3);
  EXPECT_EQ(order(0), grown) << "no reshuffle";

  fs::remove(folder(kObjects) / "D");
  fs::remove(folder(kObjects) / "C");
  window->ReloadPresetsLists();
  // C and D had indices 2 and 3. The rest must keep their relative order: 2, 0, 1, 3 would become
  // 0, 1.
  std::vector<int> shrunk;
  for (int i : grown)
    if (i < 2) shrunk.push_back(i);
  EXPECT_EQ(order(0), shrunk);
  // The position must still point inside the shortened order.
  EXPECT_LT(window->GetTryPosition(0), 2);
  EXPECT_TRUE(order(1).empty()) << "no camera presets";
}

TEST_F(PresetMenuTest, SavingAskedOnlyWhenTheKindsOwnMenuHasTheName) {
  const int row = addRow("P0-9");
  selectOnly(row);
  put(kObjects, "Shared", "old");
  window->ReloadPresetsLists();

  struct Case {
    const char* name;  // answered to the prompt
    long reply;        // to the replace question
    bool asked;
    std::string kept;  // the file afterwards: "old" or changed
  };
  // The order matters because all cases share one file: the first two must leave it as "old" so
  // that the last can show it overwritten.
  const Case cases[] = {
      {"<cancel>", 1, false, "old"},
      {"Shared", 2, true, "old"},
      {"Shared", 1, true, "new"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    told().clear();
    w()->names = {c.name};
    w()->prompted.clear();
    answer() = c.reply;
    chooseObject(10270);
    EXPECT_EQ(w()->prompted, (std::vector<std::string>{"Object Preset"}));
    EXPECT_EQ(std::count(told().begin(), told().end(), kReplace), c.asked ? 1 : 0);
    // Compares only whether the file still holds "old", since the saved preset's contents are not
    // spelled out here.
    EXPECT_EQ(read(kObjects, "Shared") == "old", c.kept == "old");
  }
}

TEST_F(PresetMenuTest, ACameraPresetNamedAsAnObjectPresetSavesWithoutAsking) {
  // Without a camera track a camera choice sends the command to add one instead, so the track has
  // to exist before the save.
  ASSERT_EQ(tracks().AddTrack("Camera", list({camera}), AnimTrack::kCameraTrack, true, false, false, false), 0);
  ASSERT_EQ(lane(0)->GetTrack()->trackType, AnimTrack::kCameraTrack);
  put(kObjects, "Shared", "old");
  window->ReloadPresetsLists();
  w()->names = {"Shared"};
  chooseCamera(10270);
  EXPECT_EQ(w()->prompted, (std::vector<std::string>{"Camera Preset"}));
  // The name exists only in the object folder, and the camera save looks only among camera
  // presets.
  EXPECT_EQ(std::count(told().begin(), told().end(), kReplace), 0);
  EXPECT_TRUE(fs::exists(folder(kCameras) / "Shared"));
  EXPECT_EQ(read(kObjects, "Shared"), "old");
  EXPECT_TRUE(w()->top.empty()) << "the camera track was there";
}

TEST_F(PresetMenuTest, TheCommandItemsGoToTheWindowOnlyWithASuitableTrack) {
  chooseObject(10051);
  EXPECT_TRUE(w()->top.empty());
  EXPECT_EQ(told(), (std::vector<std::string>{"Please select an object track first."}));
  selectOnly(addRow("P0-9"));
  // With a selected object track each item goes up unchanged, its ID as the sender and 0 as the
  // message.
  for (long item : {10047L, 10051L, 10052L}) chooseObject(item);
  EXPECT_EQ(w()->top, (std::vector<std::pair<long, long>>{{10047, 0}, {10051, 0}, {10052, 0}}));
  // A camera command without a camera track asks for one first; the object
  // track is not used instead.
  w()->top.clear();
  chooseCamera(10047);
  // 10032 is the Add Camera Track item of the track menu, here sent as the message of sender
  // 10029.
  EXPECT_EQ(w()->top, (std::vector<std::pair<long, long>>{{10029, 10032}}));
}

TEST_F(PresetMenuTest, ApplyingAPresetReplacesTheTrackSetsTheWorkAreaAndPlaysItAtIdle) {
  // The preset starts at frame 10 on purpose: applied, it must shift to frame 0, so P10-19 becomes
  // P0-9 and the last segment ends at 29.
  const int source = addRow("P10-19 T20-29 P30-39");
  savePreset(source, "Three");
  const int target = addRow("P0-4 P50-60");
  // Puts the saved preset into the menu as its first entry, which makes it item 10279 below.
  window->ReloadPresetsLists();
  selectOnly(target);
  // A work area of 70 to 80 differs from the expected 0 to 29 at both ends, so leaving it
  // untouched can't pass.
  timing()->setWorkFrameStart(70);
  timing()->setWorkFrameEnd(80);
  window->log.clear();
  const int before = window->GetTryPosition(0);
  chooseObject(10279);
  EXPECT_EQ(laneText(target), "P0-9 T10-19 P20-29") << ::testing::PrintToString(told());
  EXPECT_EQ(tracks().GetWorkFrameStart(), 0);
  EXPECT_EQ(tracks().GetWorkFrameEnd(), 29);
  qrTimeline* ruler = area()->GetTimeline();
  EXPECT_EQ(ruler->GetWorkspaceStart(), 0);
  EXPECT_EQ(ruler->GetWorkspaceEnd(), 29);
  EXPECT_EQ(ruler->GetVisibleStart(), 0);
  EXPECT_EQ(ruler->GetVisibleEnd(), 100);
  EXPECT_EQ(tracks().GetVisibleFrameEnd(), 100);
  // The position wraps round: with a single preset in the order, (0 + 1) % 1 is 0 again.
  EXPECT_EQ(window->GetTryPosition(0), (before + 1) % static_cast<int>(order(0).size()));
  EXPECT_NE(std::find(window->log.begin(), window->log.end(), "UpdatePanes -1"), window->log.end());
  // Play Workspace is pressed at the next idle call, not before.
  const std::pair<long, long> playWorkspace{TorvaAnimWindow::kPlayWorkspace, 0};
  EXPECT_EQ(std::count(w()->top.begin(), w()->top.end(), playWorkspace), 0);
  window->OnIdle();
  EXPECT_EQ(std::count(w()->top.begin(), w()->top.end(), playWorkspace), 1);
  window->OnIdle();
  // The request to play is used up by the first idle call, so a second one must not press it
  // again.
  EXPECT_EQ(std::count(w()->top.begin(), w()->top.end(), playWorkspace), 1);
}

TEST_F(PresetMenuTest, AppendingPutsThePresetAfterTheLastSegmentAndKeepsTheFrame) {
  const int source = addRow("P10-19 T20-29 P30-39");
  savePreset(source, "Three");
  const int target = addRow("P0-9 T10-14 P15-24");
  window->ReloadPresetsLists();
  selectOnly(target);
  park(7);
  chooseObject(13279);
  // The target's last segment ends at 24, so the preset's frames, counted from 0, move by 25: P0-9
  // lands on P25-34 and the end falls on 54.
  EXPECT_EQ(laneText(target), "P0-9 T10-14 P15-24 P25-34 T35-44 P45-54") << ::testing::PrintToString(told());
  EXPECT_EQ(window->GetTimeMarker(), 7);
  window->OnIdle();
  EXPECT_EQ(std::count(w()->top.begin(), w()->top.end(), std::make_pair(long{TorvaAnimWindow::kPlayWorkspace}, 0L)), 0)
      << "only an applied preset plays";
}

TEST_F(PresetMenuTest, SegmentMenusRenameWithTheClashCheckAndDeleteAfterAsking) {
  // Pairs each folder with its handler through a member pointer, so one body runs the same steps
  // for all four segment menus.
  const struct {
    const char* folder;
    long menuId;
    void (TorvaAnimWindow::*choose)(qrEvent&);
  } menus[] = {{"Pose Presets", 10266, &TorvaAnimWindow::OnPosePresetsMenu},
               {"Pose Action Presets", 10267, &TorvaAnimWindow::OnPoseActionPresetsMenu},
               {"Transition Presets", 10268, &TorvaAnimWindow::OnTransPresetsMenu},
               {"Path Action Presets", 10269, &TorvaAnimWindow::OnPathActionPresetsMenu}};
  for (const auto& m : menus) {
    SCOPED_TRACE(m.folder);
    // Each file holds its own name, so after a rename the contents still tell which file it was.
    for (const char* name : {"One", "Two"}) put(m.folder, name, name);
    window->ReloadPresetsLists();
    auto choose = [&](long item) {
      qrEvent event = choice(item);
      (window.get()->*m.choose)(event);
    };
    // Cancel, then a clash answered No: nothing changes.
    w()->names = {"<cancel>", "Two"};
    // The first choice takes the cancel answer and never reaches the question; the second offers
    // Two, which is taken, and gets No.
    answer() = 2;
    choose(11279);
    choose(11279);
    EXPECT_EQ(read(m.folder, "One"), "One");
    EXPECT_EQ(read(m.folder, "Two"), "Two");
    // A new name renames; the prompt starts from the old one.
    w()->prompted.clear();
    w()->names = {"Uno"};
    choose(11279);
    EXPECT_EQ(w()->prompted, (std::vector<std::string>{"One"}));
    EXPECT_FALSE(fs::exists(folder(m.folder) / "One"));
    EXPECT_EQ(read(m.folder, "Uno"), "One");
    // The list is now Two, Uno: deleting item 1 asks, No keeps it.
    told().clear();
    answer() = 2;
    // Nothing here reloads the lists after the rename. In a stale list of One and Two, item 12280
    // would be Two, so this also shows the list was brought up to date.
    choose(12280);
    EXPECT_EQ(told().size(), 1u);
    EXPECT_TRUE(fs::exists(folder(m.folder) / "Uno"));
    answer() = 1;
    choose(12280);
    EXPECT_FALSE(fs::exists(folder(m.folder) / "Uno"));
    EXPECT_TRUE(fs::exists(folder(m.folder) / "Two"));
    // Items below the presets other than Save do nothing.
    w()->prompted.clear();
    choose(10275);
    EXPECT_TRUE(w()->prompted.empty());
  }
}

TEST_F(PresetMenuTest, APosePresetSavesFromThePrimarySelectedPoseAndLoadsByItsName) {
  const int row = addRow("P0-9* T10-19 P20-29");
  // Makes the first pose the primary segment, the one the preset is saved from.
  tracks().SelectSegment(bar(row, 0), true, false, false);
  w()->names = {"Mine"};
  qrEvent save = choice(10270);
  window->OnPosePresetsMenu(save);
  ASSERT_TRUE(fs::exists(folder("Pose Presets") / "Mine"));
  window->ReloadPresetsLists();
  // The clash check: the same name again answered No leaves the file.
  const std::string saved = read("Pose Presets", "Mine");
  fs::remove(folder("Pose Presets") / "Mine");
  // Writes the same contents back under the same name, so the entry in the menu still matches a
  // file and the comparison below shows whether the refused save touched it.
  std::ofstream(folder("Pose Presets") / "Mine") << saved;
  w()->names = {"Mine"};
  answer() = 2;
  told().clear();
  window->OnPosePresetsMenu(save);
  EXPECT_EQ(told(), (std::vector<std::string>{kReplace}));
  EXPECT_EQ(read("Pose Presets", "Mine"), saved);
  qrEvent load = choice(10279);
  told().clear();
  window->OnPosePresetsMenu(load);
  EXPECT_TRUE(told().empty()) << ::testing::PrintToString(told());
}

TEST_F(PresetMenuTest, TheTrackMenuListsObjectTracksToMoveToAndEveryTrackToSelect) {
  // The camera track takes row 0, so the two object tracks are rows 1 and 2.
  ASSERT_EQ(tracks().AddTrack("Camera", list({camera}), AnimTrack::kCameraTrack, true, false, false, false), 0);
  addRow("P0-9");
  addRow("P0-9");
  window->SetupTrackMenu();
  char first[256], second[256], cam[256];
  area()->GetTrackName(0, cam);
  area()->GetTrackName(1, first);
  area()->GetTrackName(2, second);
  // Both lists number tracks by row: 11000 + row to move to, 12000 + row to select. The camera
  // track is left out of the first, which therefore begins at 11001 and not 11000.
  EXPECT_EQ(describe(window->TrackMenu()),
            "10032 Add Camera Track | 10036 Duplicate Selected Tracks | Move Selected Objects To Track {11001 " +
                std::string(first) + " | 11002 " + second +
                " | - | 10035 New Object Track} | 10037 Reset Selected Tracks | 10038 Delete Selected Tracks | "
                "Select All Segments {12000 " +
                cam + " | 12001 " + first + " | 12002 " + second +
                " | - | 10039 All Tracks} | 10040 Flip Selected Segments");
  EXPECT_NE(std::find(window->log.begin(), window->log.end(), "SetupTrackMenu"), window->log.end());
}

TEST_F(PresetMenuTest, TheStructureListShowsThePrimarySegmentsMembersInBothGroupingMenus) {
  const int row = addRow("P0-9* P10-19");
  tracks().SelectSegment(bar(row, 0), true, false, false);
  qrArrayClass<CString> entries;
  ASSERT_EQ(tracks().GetStructureList(lane(row), entries), 0);
  // An empty list would let the loop over the entries pass without checking anything.
  ASSERT_GT(entries.count, 0);
  window->ReloadStructureList();
  for (const char* menuName : {"pose", "transition"}) {
    SCOPED_TRACE(menuName);
    const std::vector<qrMenu*> found = menusWithId(window.get(), 10088);
    ASSERT_EQ(found.size(), 2u);
    // The search returns the pose menu's grouping menu before the transition menu's, so the
    // position tells them apart.
    qrMenu* grouping = found[std::string(menuName) == "pose" ? 0 : 1];
    ASSERT_NE(grouping, nullptr);
    qrMenu* structure = TorvaAnimWindow::FindSubMenu(grouping, "Select \\ Structure");
    ASSERT_NE(structure, nullptr);
    ASSERT_EQ(structure->ItemCount(), entries.count);
    EXPECT_NE(describe(structure).find("1000 "), std::string::npos);
    EXPECT_NE(describe(structure).find("Obj0"), std::string::npos) << describe(structure);
    for (int i = 0; i < entries.count; ++i) {
      char entry[256], text[256];
      entries.data[i].dump(entry, sizeof entry);
      structure->GetItemTextByIndex(i, text);
      EXPECT_EQ(structure->GetSubItemID(i), 1000 + i);
      // The first four characters of an entry are flag columns and the name starts at index 4. A
      // non-blank at index 2 means five spaces of indent, a non-blank at index 3 bold, and a blank
      // at index 1 italic.
      const std::string indent = entry[2] != ' ' ? "     " : "";
      EXPECT_EQ(std::string(text), indent + (entry + 4));
      qrMenuInfo* info = structure->GetMenuInfoByIndex(i);
      ASSERT_NE(info, nullptr);
      EXPECT_EQ(info->bold, entry[3] != ' ') << entry;
      EXPECT_EQ(info->italic, entry[1] == ' ') << entry;
    }
  }
}

TEST_F(PresetMenuTest, TheGroupListsChangeOnlyWithAPrimarySegment) {
  // The row is added without a primary segment, which the first reload below depends on.
  const int row = addRow("P0-9 P10-19");
  const std::vector<qrMenu*> grouping = menusWithId(window.get(), 10088);
  ASSERT_EQ(grouping.size(), 2u);
  std::vector<qrMenu*> lists;
  for (qrMenu* g : grouping)
    for (const char* title : {"Add To Group", "Rename Group..."}) {
      qrMenu* sub = TorvaAnimWindow::FindSubMenu(g, title);
      ASSERT_NE(sub, nullptr) << title;
      // A marker no reload would produce: it must survive while there is no primary segment and
      // vanish once there is one.
      sub->AddMenuItem("Stale", 2999);
      lists.push_back(sub);
    }
  window->ReloadStructureList();
  for (qrMenu* sub : lists) EXPECT_EQ(describe(sub), "2999 Stale") << "no primary segment";
  tracks().SelectSegment(bar(row, 1), true, false, false);
  window->ReloadStructureList();
  qrArrayClass<CString> groups;
  tracks().GetGroupList(lane(row), groups);
  // The reload replaces the lists rather than adding to them; a marker left behind would make the
  // count one too high.
  for (qrMenu* sub : lists) EXPECT_EQ(sub->ItemCount(), groups.count) << describe(sub);
  window->ReloadGroupList(lists[0], 2000);
}

}  // namespace
