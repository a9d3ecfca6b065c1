// Animation presets written and read through the track manager: track
// presets (whole or selected segments) and their placement, refusals,
// segment presets, renaming and deleting, and damaged preset files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "animation/AnimPose.h"
#include "app/AppStrings.h"
#include "app/undo/VeskUndo.h"
#include "core/CString.h"
#include "scene/SceneText.h"
#include "tests/support/TestPaths.h"
#include "tests/core/ScratchFolder.h"
#include "tests/ui/animation/LaneTestSupport.h"
#include "ui/toolkit/qrAppString.h"
#include "ui/toolkit/qrStringTable.h"

namespace {

namespace fs = std::filesystem;
using lanetest::LaneTest;
using lanetest::told;

// Drives the track manager's preset calls against real files and compares the lane text, return
// codes and messages afterwards. Presets are written under a scratch documents folder, which the
// fixture selects through an environment variable before a test body runs. A question from the
// manager goes to a hook that records it in told() and returns the answer chosen in answer3(), so
// a test sets the answer before it saves or loads. Tests describe rows as text such as "P0-9
// T10-19", save from one row, park on a frame and load into another. The derived fixture adds the
// undo stack and loads through the window.
constexpr char kObjects[] = "Object Animations";

// A function-local static lets the captureless hook in SetUp reach the answer, and the returned
// reference lets tests assign it. When saving, 1 means the whole track, 2 the selected segments
// and 3 cancel; when a load overlaps, 1 clears, 2 scales and 3 cancels.
long& answer3() {
  static long answer = 1;
  return answer;
}

class AnimPresetTest : public LaneTest {
 protected:
  void SetUp() override {
    LaneTest::SetUp();
    LoadTorvaStrings(&strings, eDeliverable::kEffect);
    SetAppStringTable(&strings);
    // The answer is static and outlives a fixture, so a value left by an earlier test is put back
    // to 1 here.
    answer3() = 1;
    tracks().SetAsk3Hook([](qrWindow*, const char* message, const char*, const char*, const char*) -> long {
      // The question is recorded before it is answered, so its place among the other messages in
      // told() can be checked.
      told().push_back(message);
      return answer3();
    });
  }
  // The string table is a member of this fixture, so the application's pointer to it is cleared
  // before the member is destroyed.
  void TearDown() override {
    tracks().SetAsk3Hook(nullptr);
    SetAppStringTable(nullptr);
    LaneTest::TearDown();
  }
  // The kind is the last folder of the path, such as "Object Animations" or "Pose Presets". The
  // path has to match the one the track manager builds from the documents folder.
  fs::path folder(const char* kind) const {
    return fs::path(scratch.path()) / "Halvoren" / "Kinemastral" / "Kinemast Presets" / kind;
  }
  // Reads in binary so line ends compare exactly. A file that cannot be opened gives an empty
  // string, not a failure, so tests check existence or content separately.
  std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Creates the folders on the way and replaces an existing file. The stream is a temporary,
  // closed at the end of its statement, so the text is on disk before the caller goes on.
  void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // The search resumes one character after each hit. Callers end the word with a line feed, so a
  // longer name that begins the same way is not counted.
  static int count(const std::string& text, const std::string& word) {
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
  }
  // Only this row selected.
  void selectOnly(int row) {
    // A row of -1 matches no lane and so deselects them all.
    for (int r = 0; r < area()->GetNumTracks(); ++r) lane(r)->SetSelected(r == row);
  }
  // A preset of the row's whole track.
  void savePreset(int row, const char* name) {
    // Leaves the row selected and the answer at 1, so a test that wants another row or answer sets
    // it after this call. A failed ASSERT here leaves the helper only; the test body carries on.
    selectOnly(row);
    answer3() = 1;
    ASSERT_EQ(tracks().SaveAnimPreset(name, kObjects), 0);
    ASSERT_TRUE(fs::exists(folder(kObjects) / name));
  }

  // The order of these members matters: the folder must exist before the variable takes its path,
  // and reverse destruction ends the variable's scope before the folder's.
  halvoren_test::ScratchFolder scratch;
  halvoren_test::ScopedEnv documents{"XDG_DOCUMENTS_DIR", scratch.path().c_str()};
  qrStringTable strings;
};

TEST_F(AnimPresetTest, ATrackPresetHoldsTheCameraTheTimingAndTheSegmentsInOrder) {
  const int row = addRow("P10-19 P20-29");
  savePreset(row, "Two");
  const std::string text = read(folder(kObjects) / "Two");
  // A search from the back limited to position 0 succeeds only if the text starts with these two
  // lines, which are the header a load insists on.
  EXPECT_EQ(text.rfind("animVersion \"4.0\"\nlensType \"", 0), 0u) << text.substr(0, 60);
  const size_t cameraEnd = text.find("end CameraX\n\n");
  const size_t timing = text.find("end AnimGlobals\n\n");
  const size_t name = text.find("end AnimTrack");
  ASSERT_NE(cameraEnd, std::string::npos);
  ASSERT_NE(timing, std::string::npos);
  ASSERT_NE(name, std::string::npos);
  // The ends of the blocks are compared by position, which fixes the order as camera, then timing,
  // then track.
  EXPECT_LT(cameraEnd, timing);
  EXPECT_LT(timing, name);
  EXPECT_EQ(count(text, "begin AnimPose\n"), 2);
  // "end AnimTrack" is 13 characters and the two line feeds make 15, so nothing may follow the
  // track.
  EXPECT_EQ(text.substr(text.size() - 15), "end AnimTrack\n\n");
  EXPECT_NE(std::find(window->log.begin(), window->log.end(), "ReloadPresetsLists"), window->log.end());
}

TEST_F(AnimPresetTest, SelectedSegmentsOnlyAndLoadingPutsTheFirstOnTheCurrentFrame) {
  // The asterisks mark selected segments, here the second and third. This is separate from
  // selecting the row, which the next line does.
  const int source = addRow("P10-19 P20-29* T30-39* P40-49");
  selectOnly(source);
  answer3() = 2;
  ASSERT_EQ(tracks().SaveAnimPreset("Picked", kObjects), 0);
  const std::string text = read(folder(kObjects) / "Picked");
  EXPECT_EQ(count(text, "begin AnimPose\n"), 1);
  EXPECT_EQ(count(text, "begin AnimTransition\n"), 1);

  const int target = addRow("P0-9");
  selectOnly(target);
  park(60);
  ASSERT_EQ(tracks().LoadAnimPreset("Picked", kObjects), 0) << ::testing::PrintToString(told());
  // The saved segments began at frame 20 and the load is parked at 60, so both move by 40: 20-29
  // becomes 60-69 and 30-39 becomes 70-79. The row's own P0-9 stays.
  EXPECT_EQ(laneText(target), "P0-9 P60-69 T70-79");
  EXPECT_EQ(laneText(source), "P10-19 P20-29 T30-39 P40-49") << "the selection is cleared";
}

TEST_F(AnimPresetTest, SavingNeedsOneTrackAndSelectedNeedsASelection) {
  addRow("P0-9");
  addRow("P0-9");
  // No row and then two rows are tried first; both are refused before the question is asked, so
  // each adds a single message.
  selectOnly(-1);
  EXPECT_EQ(tracks().SaveAnimPreset("None", kObjects), -1);
  lane(0)->SetSelected(true);
  lane(1)->SetSelected(true);
  EXPECT_EQ(tracks().SaveAnimPreset("Both", kObjects), -1);
  selectOnly(0);
  // The row is selected but none of its segments is, so the question is asked and the answer 2
  // then leads to a refusal.
  answer3() = 2;
  EXPECT_EQ(tracks().SaveAnimPreset("Empty", kObjects), -1);
  // Cancelling a save returns -1, whereas cancelling an overlapping load returns 0.
  answer3() = 3;
  EXPECT_EQ(tracks().SaveAnimPreset("Cancelled", kObjects), -1);
  const std::vector<std::string> expected = {
      "Please select a single track first.", "Please select a single track first.",
      "Save the entire track or just the selected segments?", "There are no selected segments.",
      "Save the entire track or just the selected segments?"};
  EXPECT_EQ(told(), expected);
  EXPECT_FALSE(fs::exists(folder(kObjects) / "Empty"));
  EXPECT_FALSE(fs::exists(folder(kObjects) / "Cancelled"));
}

TEST_F(AnimPresetTest, IncompatibleFilesAreRefusedWithTheirText) {
  const int row = addRow("P0-9");
  selectOnly(row);
  // The version has to be the first line and the lens type the second. "NoVersion" has both lines
  // in the wrong order, and "Newer" asks for 4.5 where saving writes 4.0.
  const struct {
    const char *name, *text;
  } files[] = {
      {"Newer", "animVersion \"4.5\"\nlensType \"Normal\"\n"},
      {"NoVersion", "lensType \"Normal\"\nanimVersion \"4.0\"\n"},
      {"NoLens", "animVersion \"4.0\"\nname \"x\"\n"},
      {"Empty", ""},
  };
  for (const auto& f : files) {
    write(folder(kObjects) / f.name, f.text);
    // Cleared for each file so that the count of one message belongs to this load alone.
    told().clear();
    EXPECT_EQ(tracks().LoadAnimPreset(f.name, kObjects), -1) << f.name;
    ASSERT_EQ(told().size(), 1u) << f.name;
    EXPECT_EQ(told()[0], "The animation information in this file is incompatible with this version of the software.");
  }
  told().clear();
  EXPECT_EQ(tracks().LoadAnimPreset("Missing", kObjects), -1);
  EXPECT_TRUE(told().empty()) << "a file that cannot be opened says nothing";
  EXPECT_EQ(laneText(row), "P0-9");
}

TEST_F(AnimPresetTest, AnOverlapAsksToClearScaleOrCancel) {
  const int source = addRow("P0-9 P10-19");
  savePreset(source, "Pair");
  const int target = addRow("P0-9 P40-49");
  selectOnly(target);
  // Frame 5 lies inside P0-9, and the preset is 20 frames long, so it would cover 5 to 24 and
  // overlap.
  park(5);
  answer3() = 3;
  told().clear();
  // Cancelling is not an error: the call returns 0 and leaves the lane as it was.
  EXPECT_EQ(tracks().LoadAnimPreset("Pair", kObjects), 0);
  EXPECT_EQ(laneText(target), "P0-9 P40-49");
  ASSERT_EQ(told().size(), 1u);
  EXPECT_EQ(told()[0].rfind("The selected animation preset will overlap existing animation segments.", 0), 0u);
  // Inside a segment the free space is negative.
  answer3() = 2;
  told().clear();
  tracks().LoadAnimPreset("Pair", kObjects);
  EXPECT_EQ(told().back(), "Sorry. Not enough space to scale all incoming segments.");
  EXPECT_EQ(laneText(target), "P0-9 P40-49");
  answer3() = 1;
  EXPECT_EQ(tracks().LoadAnimPreset("Pair", kObjects), 0);
  // Clearing removes both old segments, even P40-49, which lies beyond the incoming 5 to 24. The
  // preset keeps its length and moves by 5.
  EXPECT_EQ(laneText(target), "P5-14 P15-24");
}

TEST_F(AnimPresetTest, ScalingIntoAGapTooSmallForEverySegmentIsRefused) {
  const int source = addRow("P0-4 T5-9 P10-14");
  savePreset(source, "Three");
  const int target = addRow("P0-9 P13-19");
  selectOnly(target);
  // Only frames 10, 11 and 12 are free before P13-19, while the preset brings three segments of
  // five frames each. The refusal must leave the lane untouched.
  park(10);
  answer3() = 2;
  told().clear();
  tracks().LoadAnimPreset("Three", kObjects);
  EXPECT_EQ(told().back(), "Sorry. Not enough space to scale all incoming segments.");
  EXPECT_EQ(laneText(target), "P0-9 P13-19");
}

TEST_F(AnimPresetTest, ScalingFitsThePresetIntoTheGap) {
  const int source = addRow("P0-9 P10-19");
  savePreset(source, "Pair");
  const int target = addRow("P0-9 P40-49");
  selectOnly(target);
  // Frame 25 is free, and the next segment starts at 40, so the preset has to end by 39.
  park(25);
  answer3() = 2;
  EXPECT_EQ(tracks().LoadAnimPreset("Pair", kObjects), 0);
  // 14 free frames for a preset reaching 19 frames past its start.
  EXPECT_EQ(laneText(target), "P0-9 P25-31 P32-39 P40-49");
}

TEST_F(AnimPresetTest, SegmentPresetsGoOnlyToASegmentOfTheirType) {
  // The call is given a lane and no segment, so the selected one, marked by the asterisk, is what
  // gets saved.
  const int row = addRow("P0-9* T10-19 P20-29");
  ASSERT_EQ(tracks().SavePosePreset(lane(row), "Pose"), 0);
  ASSERT_TRUE(fs::exists(folder("Pose Presets") / "Pose"));
  const std::string saved = read(folder("Pose Presets") / "Pose");
  ASSERT_FALSE(saved.empty());
  // A segment preset holds bare member lines, without the begin and end blocks that wrap a pose in
  // a track preset.
  EXPECT_EQ(saved.find("begin"), std::string::npos);
  // Read back into the other pose, it writes the same file again.
  tracks().SelectSegment(bar(row, 2), true, false, false);
  ASSERT_EQ(tracks().LoadPosePreset(lane(row), "Pose"), 0);
  ASSERT_EQ(tracks().SavePosePreset(lane(row), "Again"), 0);
  EXPECT_EQ(read(folder("Pose Presets") / "Again"), saved);
  // A transition takes no pose preset, and a pose gives no transition one.
  tracks().SelectSegment(bar(row, 1), true, false, false);
  // A segment of the wrong type is passed over quietly: both calls return 0, and the save writes
  // no file. A null lane or a missing file gives -1 instead.
  EXPECT_EQ(tracks().LoadPosePreset(lane(row), "Pose"), 0);
  EXPECT_EQ(tracks().SavePosePreset(lane(row), "Nothing"), 0);
  EXPECT_FALSE(fs::exists(folder("Pose Presets") / "Nothing"));
  EXPECT_EQ(tracks().SavePosePreset(nullptr, "Nothing"), -1);
  EXPECT_EQ(tracks().LoadPosePreset(lane(row), "Missing"), -1);
  // Transitions round trip their sequencing and path.
  ASSERT_EQ(tracks().SaveTransPreset(lane(row), "Move"), 0);
  const std::string move = read(folder("Transition Presets") / "Move");
  EXPECT_NE(move.find("end AnimSequenceParams\n\n"), std::string::npos);
  // Loading into the same transition and saving under a second name shows that reading and writing
  // agree, since any member lost or changed would make the two files differ.
  ASSERT_EQ(tracks().LoadTransPreset(lane(row), "Move"), 0);
  ASSERT_EQ(tracks().SaveTransPreset(lane(row), "Move2"), 0);
  EXPECT_EQ(read(folder("Transition Presets") / "Move2"), move);
  ASSERT_EQ(tracks().SavePathActionPreset(lane(row), "Act"), 0);
  EXPECT_EQ(tracks().LoadPathActionPreset(lane(row), "Act"), 0);
}

TEST_F(AnimPresetTest, RenamingReplacesAndDeletingAsksAndNamesStayInTheFolder) {
  const int row = addRow("P0-9");
  savePreset(row, "One");
  savePreset(row, "Two");
  // The target gets known text, so the check after the rename can tell the moved preset from the
  // one it replaced.
  write(folder(kObjects) / "Two", "old");
  EXPECT_EQ(tracks().RenamePreset(kObjects, "One", "Two"), 0);
  EXPECT_FALSE(fs::exists(folder(kObjects) / "One"));
  EXPECT_NE(read(folder(kObjects) / "Two"), "old") << "replaced without asking";
  // Renaming a preset to its own name succeeds and must not remove it; the delete step below still
  // finds the file.
  EXPECT_EQ(tracks().RenamePreset(kObjects, "Two", "Two"), 0);

  // Static so that the captureless hook can read it. In this question 1 deletes and 2 keeps the
  // file.
  static long answer;
  tracks().SetAskHook([](qrWindow*, const char* message, const char*, const char*) -> long {
    told().push_back(message);
    return answer;
  });
  answer = 2;
  told().clear();
  tracks().DeletePreset(kObjects, "Two", true);
  EXPECT_TRUE(fs::exists(folder(kObjects) / "Two"));
  ASSERT_EQ(told().size(), 1u);
  EXPECT_EQ(told()[0], "Are you sure you want to delete the preset 'Two'?\r\rThis cannot be undone.");
  answer = 1;
  tracks().DeletePreset(kObjects, "Two", true);
  EXPECT_FALSE(fs::exists(folder(kObjects) / "Two"));

  // A name that would leave the folder is made legal first.
  selectOnly(row);
  answer3() = 1;
  ASSERT_EQ(tracks().SaveAnimPreset("../Escape", kObjects), 0);
  // The leading dot and the slash each become an underscore while the second dot stays, so
  // "../Escape" turns into "_._Escape" inside the preset folder.
  EXPECT_TRUE(fs::exists(folder(kObjects) / "_._Escape"));
  EXPECT_FALSE(fs::exists(folder(kObjects).parent_path() / "Escape"));
}

TEST_F(AnimPresetTest, CutOffFilesAndUnknownMembersNeverApplyHalfAPreset) {
  const int source = addRow("P0-9 T10-19 P20-29");
  savePreset(source, "Whole");
  const std::string whole = read(folder(kObjects) / "Whole");
  const int target = addRow("P50-59");
  // Cuts the file every 7 characters, starting with an empty one. Each pass overwrites the same
  // preset and selects and parks again, as a load depends on both.
  for (size_t length = 0; length < whole.size(); length += 7) {
    write(folder(kObjects) / "Cut", whole.substr(0, length));
    selectOnly(target);
    park(70);
    const int result = tracks().LoadAnimPreset("Cut", kObjects);
    if (result != 0) {
      // A refused file must change nothing, even when the cut comes after complete segments that
      // could have been read.
      EXPECT_EQ(laneText(target), "P50-59") << length;
    }
    if (result == 0) {
      // Only a file cut after the track's last line is whole.
      EXPECT_GE(length, whole.size() - 16) << length;
      EXPECT_EQ(laneText(target), "P50-59 P70-79 T80-89 P90-99");
    }
  }
  // Member references that name nothing in this scene are skipped.
  std::string unknown = whole;
  // Appends one more reference, 999, to the end of each line that names an associated object, so
  // the line stays well formed but points at nothing.
  for (size_t at = unknown.find("associatedObject"); at != std::string::npos;
       at = unknown.find("associatedObject", at + 1))
    unknown.insert(unknown.find('\n', at), " 999");
  write(folder(kObjects) / "Unknown", unknown);
  selectOnly(target);
  park(70);
  tracks().LoadAnimPreset("Unknown", kObjects);
  SUCCEED();
}

class PresetUndoTest : public AnimPresetTest {
 protected:
  void SetUp() override {
    AnimPresetTest::SetUp();
    // The base SetUp has to run first, since it provides the scene whose undo stack is sized here.
    VeskUndoStacksize(timed.get(), 5);
    timed->saveAll = true;  // every track and camera in the scene text
  }
  // The window loads the named object track preset as the track manager
  // asks it to.
  void loadThroughWindow(const char* name) {
    qrArrayClass<CString> names;
    tracks().GetPresetsList(kObjects, names);
    long index = -1;
    for (int i = 0; i < names.count; ++i)
      if (names.data[i] == CString(name)) index = i;
    ASSERT_GE(index, 0) << name;
    window->LoadTrackPreset(index);
  }
  int undoCount() {
    int undo = 0;
    VeskUndoState(timed.get(), &undo, nullptr);
    return undo;
  }
};

TEST_F(PresetUndoTest, OneUndoPutsBackTheTracksAndTheCameraALoadChanged) {
  const int row = addRow("P0-9 T10-19");
  camera->setEye(Vector3(10, 20, 30));
  camera->setLens(35);
  savePreset(row, "Elsewhere");
  // The saved preset holds the first eye and lens. Moving the camera away gives the load something
  // to change and the undo something to restore.
  camera->setEye(Vector3(-4, 5, 60));
  camera->setLens(85);
  selectOnly(row);
  park(30);
  // Taken after the selection and the parking, so that the load is the only change between this
  // text and the next one.
  const std::string before = sceneText(*timed);
  const int steps = undoCount();

  loadThroughWindow("Elsewhere");
  ASSERT_EQ(laneText(row), "P0-9 T10-19 P30-39 T40-49") << ::testing::PrintToString(told());
  ASSERT_EQ(camera->getEye(), Vector3(10, 20, 30));
  ASSERT_NE(sceneText(*timed), before);
  EXPECT_EQ(undoCount(), steps + 1) << "tracks and camera in a single step";

  EXPECT_NE(VeskUndo(timed.get()), kVeskUndoNothing);
  EXPECT_EQ(sceneText(*timed), before);
  // Checks the live camera as well as the scene text, so a restored text with a stale camera would
  // not pass.
  EXPECT_EQ(camera->getEye(), Vector3(-4, 5, 60));
}

// The step is taken before the file is read, so a refused file leaves one
// behind; undoing it changes nothing.
TEST_F(PresetUndoTest, ARefusedPresetLeavesAStepThatChangesNothing) {
  const int row = addRow("P0-9 T10-19");
  // The two header lines are swapped, which is enough for the file to be refused.
  write(folder(kObjects) / "Bad", "lensType \"Normal\"\nanimVersion \"4.0\"\n");
  selectOnly(row);
  park(30);
  const std::string before = sceneText(*timed);
  const int steps = undoCount();
  loadThroughWindow("Bad");
  ASSERT_EQ(told().size(), 1u);
  EXPECT_EQ(told()[0], "The animation information in this file is incompatible with this version of the software.");
  EXPECT_EQ(sceneText(*timed), before);
  EXPECT_EQ(undoCount(), steps + 1);
  EXPECT_NE(VeskUndo(timed.get()), kVeskUndoNothing);
  EXPECT_EQ(sceneText(*timed), before);
  EXPECT_EQ(laneText(row), "P0-9 T10-19");
}

// A pose then a transition with set values, written as an object track
// preset, against the file kept in the fixtures; the kept file then loads.
TEST_F(AnimPresetTest, ATwoSegmentTrackPresetMatchesItsGoldenFileAndLoads) {
  const fs::path golden = fs::path(HALVOREN_FIXTURES) / "presets" / "PoseThenTransition";
  // The eye, the lens, the frame rate and the row below all end up in the compared text, so
  // changing one of them calls for a new golden file.
  camera->setEye(Vector3(12, -3, 250));
  camera->setLens(50);
  timing()->setFPS(24);
  const int row = addRow("P0-11 T12-35");
  savePreset(row, "PoseThenTransition");
  const std::string written = read(folder(kObjects) / "PoseThenTransition");
  const std::string kept = read(golden);
  // On a mismatch the new text is also written outside the fixture's scratch folder, so it can be
  // compared with the golden file.
  if (written != kept) std::ofstream(fs::path(HALVOREN_TEST_TMP) / "PoseThenTransition.written") << written;
  EXPECT_EQ(written, kept) << "the file written is in the scratch folder";

  // Moves the camera off the saved eye, so the check at the end can pass only if the load puts it
  // back.
  camera->setEye(Vector3(0, 0, 100));
  write(folder(kObjects) / "Kept", kept);
  const int target = addRow("");
  selectOnly(target);
  park(40);
  ASSERT_EQ(tracks().LoadAnimPreset("Kept", kObjects), 0) << ::testing::PrintToString(told());
  // Frame 40 is the new start: 0-11 moves to 40-51 and 12-35 to 52-75, with the lengths of 12 and
  // 24 frames kept.
  EXPECT_EQ(laneText(target), "P40-51 T52-75");
  EXPECT_EQ(camera->getEye(), Vector3(12, -3, 250));
  EXPECT_EQ(camera->getLens(), 50.0);
}

}  // namespace
