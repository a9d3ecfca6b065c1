// Imports that cannot finish: files that are no scene, suites the host does
// not offer, suite functions that fail, memory the host will not give. The
// host hears the reason as an error code; nothing thrown reaches it; a file
// or a missing suite leaves its project as it was and no handle behind.
#include <fstream>

#include "tests/importer/ImportHostTestSupport.h"

namespace importtest {
namespace {

struct BadFile {
  const char* name;
  const char* bytes;  // null: the file does not exist
  size_t size;
  A_Err answer;
};

void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class BadFiles : public ImportHostTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFiles, LeaveTheProjectUnchanged) {
  const BadFile& c = GetParam();
  const std::string path = scratch(c.name);
  std::filesystem::remove(path);
  if (c.bytes) std::ofstream(path, std::ios::binary).write(c.bytes, std::streamsize(c.size));
  EXPECT_EQ(host.importFile(path), c.answer);
  EXPECT_EQ(projectText(), kUntouched);
}

constexpr char kTruncated[] = " Version \"Orbixandrel Mac-Qam Scene Format 4.0\"\n begin SceneX\n  name \"cut\n";
constexpr char kBinary[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xff\xff\xff";
constexpr char kSettingsOnly[] = " Version \"Orbixandrel Mac-Qam Scene Format 4.0\"\n RenderSize 320 240\n";
constexpr char kZeroRate[] =
    " begin SceneX\n  name \"z\"\n  begin AnimGlobals\n   framesPerSecond 0.000000\n  end AnimGlobals\n end SceneX\n";
constexpr char kBackwardsWorkArea[] =
    " begin SceneX\n  name \"w\"\n  begin AnimGlobals\n   workFrameStart 40.000000\n   workFrameEnd 10.000000\n"
    "  end AnimGlobals\n end SceneX\n";
// Five million frames: refused rather than keyframed for hours.
constexpr char kHugeWorkArea[] =
    " begin SceneX\n  name \"h\"\n  begin AnimGlobals\n   frameEnd 5000000.000000\n   workFrameStart 0.000000\n"
    "   workFrameEnd 5000000.000000\n  end AnimGlobals\n end SceneX\n";

INSTANTIATE_TEST_SUITE_P(
    Files, BadFiles,
    ::testing::Values(BadFile{"missing.scene", nullptr, 0, A_Err_ALLOC}, BadFile{"empty.scene", "", 0, A_Err_GENERIC},
                      BadFile{"truncated.scene", kTruncated, sizeof kTruncated - 1, A_Err_GENERIC},
                      BadFile{"picture.scene", kBinary, sizeof kBinary - 1, A_Err_GENERIC},
                      BadFile{"settings-only.scene", kSettingsOnly, sizeof kSettingsOnly - 1, A_Err_GENERIC},
                      BadFile{"zero-rate.scene", kZeroRate, sizeof kZeroRate - 1, A_Err_GENERIC},
                      BadFile{"backwards-work-area.scene", kBackwardsWorkArea, sizeof kBackwardsWorkArea - 1,
                              A_Err_GENERIC},
                      BadFile{"huge-work-area.scene", kHugeWorkArea, sizeof kHugeWorkArea - 1, A_Err_GENERIC}));

TEST_F(ImportHostTest, FolderIsAcceptedUnseenAndRefused) {
  EXPECT_EQ(host.importFile(std::string(HALVOREN_TEST_TMP)), A_Err_ALLOC);
  EXPECT_EQ(host.importable, 1);
  EXPECT_EQ(projectText(), kUntouched);
}

// Every suite an import reaches, removed in turn, for the answer that uses it.
struct MissingSuite {
  const char* suite;
  int answer;
};

void PrintTo(const MissingSuite& c, std::ostream* os) { *os << c.suite << " answer " << c.answer; }

class MissingSuites : public ImportHostTest, public ::testing::WithParamInterface<MissingSuite> {};

TEST_P(MissingSuites, LeaveTheProjectUnchanged) {
  host.removed.insert(GetParam().suite);
  EXPECT_EQ(host.importFile(fixture("work-area.scene"), GetParam().answer), A_Err_MISSING_SUITE);
  EXPECT_EQ(projectText(), kUntouched);
}

INSTANTIATE_TEST_SUITE_P(Suites, MissingSuites,
                         ::testing::Values(MissingSuite{"PF AE Adv App Suite", 1}, MissingSuite{"AEGP Memory Suite", 1},
                                           MissingSuite{"AEGP Utility Suite", 1}, MissingSuite{"AEGP Proj Suite", 1},
                                           MissingSuite{"AEGP Item Suite", 1}, MissingSuite{"AEGP Comp Suite", 1},
                                           MissingSuite{"AEGP Layer Suite", 2}, MissingSuite{"AEGP Stream Suite", 3},
                                           MissingSuite{"AEGP Keyframe Suite", 1},
                                           MissingSuite{"AEGP Camera Suite", 3}));

// A suite the answer does not need may be missing.
TEST_F(ImportHostTest, CameraOnlyNeedsNoLayerSuite) {
  host.removed.insert("AEGP Layer Suite");
  EXPECT_EQ(host.importFile(fixture("work-area.scene"), 3), A_Err_NONE);
  ASSERT_EQ(host.project.items.size(), 3u);
  ASSERT_EQ(host.project.items[2].layers.size(), 1u);
  EXPECT_TRUE(host.project.items[2].layers[0].camera);
}

// A suite function that fails: the import answers its code and stops where
// the conversion says, the undo group ended and every stream given back.
struct FailingCall {
  const char* function;
  int call;  // 0: every call
  int answer;
  A_Err expected;
  size_t items, layers;  // items made (the root counts), layers of the composition
  // The failing call is the host's own release of a stream, value record or
  // undo group: that one stays with the host.
  bool releaseRefused = false;
};

void PrintTo(const FailingCall& c, std::ostream* os) { *os << c.function << " call " << c.call; }

class FailingCalls : public ImportHostTest, public ::testing::WithParamInterface<FailingCall> {};

TEST_P(FailingCalls, AnswerTheFirstFailure) {
  const FailingCall& c = GetParam();
  host.fail(c.function, 77, c.call);
  EXPECT_EQ(host.importFile(fixture("work-area.scene"), c.answer), c.expected);
  EXPECT_EQ(host.project.items.size(), c.items);
  if (c.items == 3) {
    EXPECT_EQ(host.project.items[2].layers.size(), c.layers);
  }
  ASSERT_EQ(host.project.undoGroups.size(), 1u);
  const int refused = c.releaseRefused ? 1 : 0;
  EXPECT_EQ(host.project.openUndoGroups + host.openStreams() + host.openValues, refused);
  EXPECT_TRUE(host.memory.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Calls, FailingCalls,
    ::testing::Values(
        FailingCall{"AEGP_GetProjectByIndex", 0, 1, 77, 1, 0}, FailingCall{"AEGP_CreateNewFolder", 0, 1, 77, 1, 0},
        FailingCall{"AEGP_CreateComp", 0, 1, 77, 2, 0}, FailingCall{"AEGP_SetCompDisplayStartTime", 0, 1, 77, 3, 0},
        // A failing object part makes no camera layer.
        FailingCall{"AEGP_CreateSolidInComp", 0, 1, 77, 3, 0}, FailingCall{"AEGP_SetLayerFlag", 0, 1, 77, 3, 1},
        // One keyframe of the loop fails, the later ones succeed.
        FailingCall{"AEGP_InsertKeyframe", 5, 1, 77, 3, 1}, FailingCall{"AEGP_SetKeyframeValue", 40, 2, 77, 3, 1},
        FailingCall{"AEGP_DisposeStreamValue", 93, 3, 77, 3, 1, true},
        FailingCall{"AEGP_CreateCameraInComp", 0, 3, 77, 3, 0}, FailingCall{"AEGP_SetCameraFilmSize", 0, 3, 77, 3, 1},
        FailingCall{"AEGP_SetStreamValue", 2, 3, 77, 3, 1}, FailingCall{"AEGP_DisposeStream", 3, 2, 77, 3, 1, true},
        FailingCall{"AEGP_EndUndoGroup", 0, 1, 77, 3, 2, true}));

// Two calls of a keyframe loop fail with different codes: the first one is
// the answer, and the keyframes around them are still written.
TEST_F(ImportHostTest, KeyframeLoopReportsItsFirstFailure) {
  host.fail("AEGP_InsertKeyframe", 12, 4);
  host.fail("AEGP_InsertKeyframe", 13, 9);
  EXPECT_EQ(host.importFile(fixture("work-area.scene"), 2), 12);
  ASSERT_EQ(host.project.items.size(), 3u);
  const HostProject::Layer& box = host.project.items[2].layers.at(0);
  size_t keys = 0;
  for (const auto& [which, stream] : box.streams) keys += stream.keys.size();
  EXPECT_EQ(keys, 3u * 31u - 2u);
}

// A film size the host refuses leaves zoom and aperture unset; the camera's
// keyframes are still written.
TEST_F(ImportHostTest, RefusedFilmSizeStillKeyframesTheCamera) {
  host.fail("AEGP_SetCameraFilmSize", 77);
  EXPECT_EQ(host.importFile(fixture("work-area.scene"), 3), 77);
  const HostProject::Layer& camera = host.project.items.at(2).layers.at(0);
  EXPECT_EQ(camera.streams.count(AEGP_LayerStream_ZOOM), 0u);
  EXPECT_EQ(camera.streams.count(AEGP_LayerStream_APERTURE), 0u);
  EXPECT_EQ(camera.streams.at(AEGP_LayerStream_POSITION).keys.size(), 31u);
}

// Memory the host will not give ends the import with 4 before anything is
// made, nothing thrown across, every handle given back; the next import
// goes through.
TEST_F(ImportHostTest, RefusedMemoryAnswersOutOfMemory) {
  host.fail("AEGP_NewMemHandle", 77);
  EXPECT_EQ(host.importFile(fixture("work-area.scene")), A_Err_ALLOC);
  EXPECT_EQ(projectText(), kUntouched);
  host.faults.clear();
  EXPECT_EQ(host.importFile(fixture("work-area.scene")), A_Err_NONE);
  EXPECT_TRUE(host.memory.empty());
}

}  // namespace
}  // namespace importtest
