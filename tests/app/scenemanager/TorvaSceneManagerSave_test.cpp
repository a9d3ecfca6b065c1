// Saving projects and the preferences, the scene stream in a memory block,
// and merging the cameras or objects of another project.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/api/VeskSceneInit.h"
#include "core/Diagnostics.h"
#include "platform/files/FileDialog.h"
#include "platform/memory/MemoryManager.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/Camera.h"
#include "tests/app/SceneLifeTestSupport.h"

using namespace apptest;

namespace {

constexpr char kHostHeader[] = "HOSTDATA";  // what a host keeps before the stream
// Equals the eight letters of kHostHeader without its terminating zero, so the copies below bring
// over only the letters and the stream begins right behind them.
constexpr int kOffset = 8;

// Fixture for saves to memory and to files. A test gets its stream from saved(), cuts or alters
// the text that streamOf() returns, and wraps the result with blockWith() to load it again. The
// fixture owns the blocks these helpers make.
class SceneSaveTest : public SceneLifeTest {
 protected:
  // Releases the blocks the helpers made, so a test may hold several handles at once and must not
  // dispose of one itself.
  void TearDown() override {
    for (Handle h : handles) DisposeHandle(h);
    SceneLifeTest::TearDown();
  }

  // A block holding the host's header.
  Handle hostBlock() {
    // The block is just the header's size, with no room for a stream, so saving into it has to
    // enlarge it.
    Handle h = NewHandle(kOffset);
    std::memcpy(*h, kHostHeader, kOffset);
    handles.push_back(h);
    return h;
  }
  // The stream written after the header.
  static std::string streamOf(Handle h) { return std::string(*h + kOffset, std::strlen(*h + kOffset)); }
  // Builds the block a host would hand back: header, stream and a closing zero. The extra byte is
  // for that zero, which streamOf() needs to find the end. An empty stream therefore gives a block
  // of 9 bytes, 8 of header and the zero.
  Handle blockWith(const std::string& stream) {
    Handle h = NewHandle(kOffset + stream.size() + 1);
    std::memcpy(*h, kHostHeader, kOffset);
    std::memcpy(*h + kOffset, stream.c_str(), stream.size() + 1);
    handles.push_back(h);
    return h;
  }
  // Saves the current scene into a new block on each call, so earlier streams stay intact for
  // comparison. The checks are EXPECT because gtest's ASSERT cannot be used in a function that
  // returns a value.
  Handle saved() {
    Handle h = hostBlock();
    int length = 0;
    EXPECT_EQ(manager->SaveSceneToMemory(h, kOffset, 5000000, &length, false, true, true), 0);
    // The reported length counts from the start of the block, header included, not from kOffset.
    EXPECT_EQ(length, static_cast<int>(GetHandleSize(h)));
    return h;
  }

  // Each block from hostBlock() and blockWith() is entered here and lives until TearDown().
  std::vector<Handle> handles;
};

// Read, written, read and written again: the same stream. (A scene made in
// memory may differ from its first reading: readers raise some values to
// what a file may hold.)
TEST_F(SceneSaveTest, AMemoryStreamAfterTheHostsHeaderReadsBackToTheSameStream) {
  makeAnimatedScene();
  timing()->setFrameEnd(90);
  Handle made = saved();
  // The string is built from exactly 8 bytes because no zero follows the header; the stream starts
  // there.
  EXPECT_EQ(std::string(*made, kOffset), kHostHeader);
  ASSERT_NE(streamOf(made).find("**EndOfStream**"), std::string::npos);

  // Emptied first, so that the box found after the load can only have come from the stream.
  manager->ClearScene(true);
  ASSERT_EQ(manager->LoadSceneFromMemory(made, false, kOffset, false), 0);
  ASSERT_NE(manager->GetScene(), nullptr);
  EXPECT_NE(manager->GetScene()->object("Box"), nullptr);
  EXPECT_NE(manager->GetLightBinScene(), nullptr);
  EXPECT_EQ(timing()->getFrameEnd(), 90);
  // The baseline is this save, taken after one reading. The second load goes over the live scene
  // without clearing it first.
  Handle first = saved();
  ASSERT_EQ(manager->LoadSceneFromMemory(first, false, kOffset, false), 0);
  EXPECT_EQ(firstDifference(streamOf(saved()), streamOf(first)), "");
}

// A stream that fails leaves the scene that was there, so that the host's
// next save writes that scene and not a half-read one.
TEST_F(SceneSaveTest, AMemoryStreamThatFailsKeepsTheSceneThatWasThere) {
  makeAnimatedScene();
  const std::string good = streamOf(saved());
  const size_t box = good.find("begin ObjectP");
  const size_t end = good.find("**EndOfStream**");
  ASSERT_NE(box, std::string::npos);
  struct Case {
    const char* what;
    std::string stream;
  };
  // Each stream is wrong in one way. The unknown block is followed by the complete good stream, so
  // that block alone must cause the failure. The second cut keeps 40 characters from "begin
  // ObjectP" on and so ends inside the block; the third lacks only the end token and what follows
  // it.
  const Case cases[] = {
      {"unknown block", "begin Nonsense\nend Nonsense\n" + good},
      {"cut inside the box", good.substr(0, box + 40)},
      {"cut before its end token", good.substr(0, end)},
      {"empty", ""},
  };

  // The scene in place during the loads differs from the one in the streams, so a partly read box
  // would show up in the comparison with the earlier save.
  manager->ClearScene(true);
  ASSERT_EQ(manager->NewScene(nullptr, false, false, false), 0);
  // The constructor enters the object in the scene, so the pointer need not be kept.
  new ObjectP(manager->GetScene(), "Kept");
  SceneX* scene = manager->GetScene();
  const std::string before = streamOf(saved());
  // The scene is not rebuilt between cases: each load starts from what the previous failure left,
  // and all must match the one save made before the loop.
  for (const Case& c : cases) {
    DiagnosticsCapture messages;
    Handle h = blockWith(c.stream);
    EXPECT_NE(manager->LoadSceneFromMemory(h, false, kOffset, false), 0) << c.what;
    // Compares addresses: the very same scene must stay, in the manager and in the renderer, not
    // an equal copy.
    EXPECT_EQ(manager->GetScene(), scene) << c.what;
    EXPECT_EQ(manager->GetRenderer()->GetScene(), scene) << c.what;
    EXPECT_EQ(streamOf(saved()), before) << c.what;
  }
}

TEST_F(SceneSaveTest, SavingUnderThePreferencesNameAddsNoRecentProject) {
  makeAnimatedScene();
  app.prefs.ClearRecentProjects();
  ASSERT_EQ(saveProject(projectPath(TorvaSceneManager::kPrefsFileName)), 0);
  EXPECT_EQ(app.prefs.GetRecentProjectCount(), 0);
  // The counterpart: an ordinary name does enter the list, so the zero above is due to the
  // preferences' name.
  ASSERT_EQ(saveProject(projectPath("title.qra")), 0);
  ASSERT_EQ(app.prefs.GetRecentProjectCount(), 1);
  EXPECT_EQ(app.prefs.GetRecentProject(0)->path(), projectPath("title.qra"));
}

TEST_F(SceneSaveTest, SavingAsAsksForTheFileAndCancelSavesNothing) {
  makeAnimatedScene();
  FakeFileSpec cancelled(projectPath("chosen.qra"), false);
  EXPECT_EQ(manager->SaveScene(cancelled, true), -1);
  EXPECT_EQ(cancelled.asked, "Save Kinemastral Project");
  EXPECT_FALSE(exists(projectPath("chosen.qra")));

  // This location would also cancel if asked, so a result of 0 and an empty prompt show that the
  // dialog was never reached.
  FakeFileSpec named(projectPath("chosen.qra"), false);
  EXPECT_EQ(manager->SaveScene(named, false), 0) << "a named project is saved without asking";
  EXPECT_EQ(named.asked, "");
  EXPECT_TRUE(exists(projectPath("chosen.qra")));
}

// A project named in the save dialog without an extension gets the
// projects' own, and the scene's file is the one written; a name with an
// extension is kept as given, and so is a bare name whose extended form is
// taken (the dialog asked about replacing the bare name, not that file).
TEST_F(SceneSaveTest, AProjectNamedWithoutAnExtensionGetsTheProjectsOwn) {
  makeAnimatedScene();
  writeText(projectPath("taken.qra"), "kept\n");
  // The comparison covers the edges of what counts as an extension: "mine.QRA" has one despite its
  // capitals, "title.v2" has one though it is not the projects' own, and the leading dot of
  // ".hidden" does not make one. "taken" stays bare because taken.qra was written above.
  struct Case {
    const char* named;
    const char* written;
  } cases[] = {
      {"plain", "plain.qra"},     {"mine.QRA", "mine.QRA"}, {"title.v2", "title.v2"},
      {".hidden", ".hidden.qra"}, {"taken", "taken"},
  };
  for (const Case& c : cases) {
    platform::FileDialogAnswer answer;
    answer.path = projectPath(c.named);
    platform::queueFileDialogAnswer(answer);
    // A plain location rather than the fake one, so the save takes the answer queued just before;
    // each case queues exactly one.
    qrFileSpec spec;
    ASSERT_EQ(manager->SaveScene(spec, true), 0) << c.named;
    EXPECT_EQ(spec.GetPath(), projectPath(c.written)) << c.named;
    EXPECT_NE(readText(projectPath(c.written)).find("begin SceneX"), std::string::npos) << c.named;
    // Only where the name was extended must the bare name be absent; otherwise it is the written
    // file itself.
    if (std::string(c.named) != c.written) {
      EXPECT_FALSE(exists(projectPath(c.named))) << c.named;
    }
  }
  EXPECT_EQ(readText(projectPath("taken.qra")), "kept\n");
}

// The standalone application's windows are titled after the scene: when a
// new scene is made and when it is saved under a name.
TEST_F(SceneSaveTest, TheStandaloneApplicationsWindowsTakeTheScenesName) {
  // Static so that the lambda can reach it without a capture. It outlives the test, hence the
  // clear before use.
  static std::vector<std::string> renames;
  renames.clear();
  app.renameSceneWindows = [](const char* oldName, const char* newName) {
    renames.push_back(std::string(oldName) + " -> " + newName);
  };
  TorvaSceneManager::SetStandaloneApplication(true);
  ASSERT_EQ(manager->NewScene(nullptr, false, false, false), 0);
  FakeFileSpec named(projectPath("titled.qra"), false);
  EXPECT_EQ(manager->SaveScene(named, false), 0);
  // The flag belongs to the class, not to this manager, so it has to be put back for whatever runs
  // next.
  TorvaSceneManager::SetStandaloneApplication(false);
  ASSERT_EQ(manager->NewScene(nullptr, false, false, false), 0);  // the plug-in renames nothing
  // The old name is the one the file location held before the save.
  EXPECT_EQ(renames,
            (std::vector<std::string>{" -> Untitled", std::string(named.GetFileNameOnly()) + " -> titled.qra"}));
}

// The background map belongs to the project, not to a material: the purge
// before the write must not take it.
TEST_F(SceneSaveTest, TheBackgroundPictureIsSavedWithTheProject) {
  makeAnimatedScene();
  AFileSpec plate("/plates/plate.jpg", 0, 0);
  manager->SetBGMedia(&plate, nullptr);
  ASSERT_EQ(saveProject(projectPath("plate.qra")), 0);
  // The map must still be in the live scene after the save, not just in the written text.
  ASSERT_NE(manager->GetBGMedia(), nullptr);
  const std::string text = readText(projectPath("plate.qra"));
  EXPECT_NE(text.find("BackgroundMedia \"defaultBGImageMap\""), std::string::npos);
  EXPECT_NE(text.find("/plates/plate.jpg"), std::string::npos);
}

TEST_F(SceneSaveTest, ASaveThatCannotWriteLeavesTheOldFile) {
  makeAnimatedScene();
  writeText(projectPath("old.qra"), "old text");
  AFileSpec location(projectPath("old.qra").c_str(), 0, 0);
  AFile file(&location);
  // Opening for writing succeeds although old.qra exists; the failure comes later, from the empty
  // scene, and the old text must survive both steps.
  ASSERT_EQ(file.openFileWrite(FourCC("QRKM"), FourCC("HVN1"), TorvaSceneManager::kFileBufferSize), 0);
  manager->ClearScene(true);  // nothing to save
  EXPECT_NE(manager->SaveSceneToFile(file), 0);
  EXPECT_EQ(readText(projectPath("old.qra")), "old text");
}

TEST_F(SceneSaveTest, ThePreferencesAreWrittenInTheirFormAndTheSavedFlagsComeBack) {
  makeAnimatedScene();
  timing()->setFrameEnd(44);
  AFileSpec recent(projectPath("recent.qra").c_str(), 0, 0);
  app.prefs.NewRecentProject(&recent);
  // Set before the save so that the check below can tell that the preferences' own writing leaves
  // the caller's mode as it was.
  CommandIO::saveMode = 1;
  ASSERT_EQ(manager->SavePrefsScene(), 0);
  EXPECT_EQ(CommandIO::saveMode, 1);
  EXPECT_FALSE(manager->GetScene()->prefsScene);
  // The objects and tracks are left out of the preferences' text, yet their flags must read true
  // afterwards, or a later project save could miss them.
  EXPECT_TRUE(manager->GetScene()->object("Box")->saved);
  EXPECT_TRUE(manager->GetScene()->animTrack(0)->saved);

  const std::string text = readText(prefsPath());
  EXPECT_EQ(text.find("Version"), std::string::npos);
  EXPECT_EQ(text.find("MotionBlurPasses"), std::string::npos);
  EXPECT_NE(text.find("UseBackgroundMedia 0"), std::string::npos);
  EXPECT_NE(text.find("CompBackgroundMedia 0"), std::string::npos);
  EXPECT_NE(text.find("RecentProject"), std::string::npos);
  EXPECT_NE(text.find("begin AnimGlobals"), std::string::npos);
  EXPECT_EQ(text.find("ObjectP"), std::string::npos) << "only the timing block in the scene";
  EXPECT_EQ(text.find("CameraX"), std::string::npos);
  // The one entry is recent.qra, added above.
  EXPECT_EQ(app.prefs.GetRecentProjectCount(), 1) << "the preferences are no project";
}

TEST_F(SceneSaveTest, WithoutAPreferencesFolderTheFailureIsReported) {
  makeAnimatedScene();
  // The folder is placed beneath the preferences file's own name. With a plain file at that name,
  // no folder can exist below it.
  setenv("XDG_CONFIG_HOME", (prefsFolder() + "/" + TorvaSceneManager::kPrefsFileName + "/x").c_str(), 1);
  writeText(prefsFolder() + "/" + TorvaSceneManager::kPrefsFileName, "a file where a folder should be");
  DiagnosticsCapture messages;
  EXPECT_NE(manager->SavePrefsScene(), 0);
  EXPECT_TRUE(messages.contains("Unable to open 'Halvoren Kinemastral Prefs' file for writing."));
}

// Merging: an incoming project with a ball on its own track, a camera track
// and a camera with another lens, into a scene with a box.
class SceneMergeTest : public SceneSaveTest {
 protected:
  // Order matters: the ball gets its track and the camera its lens before incoming.qra is saved,
  // and only then does makeAnimatedScene() put the box scene in place as the target of the merge.
  void SetUp() override {
    SceneSaveTest::SetUp();
    ASSERT_EQ(manager->NewScene(nullptr, false, false, false), 0);
    new ObjectP(manager->GetScene(), "Ball");
    app.trackManager.CreateTracksForOrphanObjects();
    qrArrayClass<SceneMember*> none;
    ASSERT_EQ(app.trackManager.AddTrack("Camera Track", none, AnimTrack::kCameraTrack, true, false, true, false), 0);
    // A marker value: a lens of 123 after a merge means that the incoming camera was taken.
    dynamic_cast<Camera*>(manager->GetScene()->camera("dflt_cam"))->setLens(123);
    ASSERT_EQ(saveProject(projectPath("incoming.qra")), 0);
    makeAnimatedScene();
  }

  // Opens incoming.qra and merges the chosen parts into the current scene. A file that will not
  // open gives 1, so it cannot pass for the 0 the tests expect.
  int merge(bool cameras, bool objects) {
    AFileSpec location(projectPath("incoming.qra").c_str(), 0, 0);
    AFile file(&location);
    if (file.openFileRead(TorvaSceneManager::kFileBufferSize) != 0) return 1;
    return manager->MergeSceneFromFile(file, cameras, objects);
  }
  AnimTrack* firstTrack() const { return dynamic_cast<AnimTrack*>(manager->GetScene()->animTrack(0)); }
  double lens() const { return dynamic_cast<Camera*>(manager->GetScene()->camera("dflt_cam"))->getLens(); }
};

TEST_F(SceneMergeTest, TheAnswerDecidesWhatComesIn) {
  struct Case {
    const char* answer;
    bool cameras, objects;
  };
  const Case cases[] = {
      {"Camera", true, false}, {"Objects", false, true}, {"Both", true, true}, {"none", false, false}};
  const double ownLens = lens();
  // Without this difference the lens could not tell the two cameras apart.
  ASSERT_NE(ownLens, 123);
  for (const Case& c : cases) {
    // Rebuilt for each case, so that nothing merged by an earlier answer is still there.
    makeAnimatedScene();
    EXPECT_EQ(merge(c.cameras, c.objects), 0) << c.answer;
    SceneX* scene = manager->GetScene();
    EXPECT_NE(scene->object("Box"), nullptr) << c.answer;
    EXPECT_EQ(scene->object("Ball") != nullptr, c.objects) << c.answer;
    EXPECT_EQ(lens(), c.cameras ? 123 : ownLens) << c.answer;
    ASSERT_NE(firstTrack(), nullptr) << c.answer;
    // An incoming camera track takes the first place; without the cameras, that place holds a
    // track of another kind.
    EXPECT_EQ(firstTrack()->trackType == AnimTrack::kCameraTrack, c.cameras) << c.answer;
    int cameraTracks = 0, ballTracks = 0;
    for (int i = 0; i < scene->animTrackCount(); ++i) {
      auto* track = dynamic_cast<AnimTrack*>(scene->animTrack(i));
      cameraTracks += track->trackType == AnimTrack::kCameraTrack;
      int at = -1;
      auto* ball = dynamic_cast<Object*>(scene->object("Ball"));
      // When the ball did not come in, the pointer is null and the search is skipped, leaving the
      // count at 0.
      ballTracks += ball && track->findObject(ball, &at);
    }
    EXPECT_EQ(cameraTracks, c.cameras ? 1 : 0) << c.answer << ": the incoming camera track only with the cameras";
    EXPECT_EQ(ballTracks, c.objects ? 1 : 0) << c.answer;
    if (c.cameras) {
      EXPECT_GT(firstTrack()->getSegmentCount(), 0) << c.answer << ": the incoming camera track's poses";
    }
  }
}

TEST_F(SceneMergeTest, TheCameraTrackOfTheSceneGivesWayToTheIncomingOne) {
  qrArrayClass<SceneMember*> none;
  // The third flag is false here but true in SetUp(), and this track starts with no segments.
  // Segments found after the merge therefore belong to the incoming track.
  ASSERT_EQ(app.trackManager.AddTrack("Camera Track", none, AnimTrack::kCameraTrack, true, false, false, false), 0);
  ASSERT_EQ(firstTrack()->getSegmentCount(), 0);
  EXPECT_EQ(merge(true, false), 0);
  int cameraTracks = 0;
  for (int i = 0; i < manager->GetScene()->animTrackCount(); ++i)
    cameraTracks += dynamic_cast<AnimTrack*>(manager->GetScene()->animTrack(i))->trackType == AnimTrack::kCameraTrack;
  EXPECT_EQ(cameraTracks, 1);
  EXPECT_GT(firstTrack()->getSegmentCount(), 0);
}

TEST_F(SceneMergeTest, MergingFromTheDialogAsksWhatToTake) {
  FakeFileSpec cancelled(projectPath("incoming.qra"), false);
  EXPECT_FALSE(manager->MergeScene(cancelled));
  EXPECT_EQ(cancelled.asked, "Select Kinemastral Scene file");
  // In quiet use the question answers no button: nothing comes in.
  FakeFileSpec picked(projectPath("incoming.qra"), true);
  DiagnosticsCapture messages;
  // True although nothing was merged: the result does not tell whether members came in.
  EXPECT_TRUE(manager->MergeScene(picked));
  EXPECT_TRUE(messages.contains("Would you like to import the Camera data, Object data, or both?"));
  EXPECT_EQ(manager->GetScene()->object("Ball"), nullptr);
  FakeFileSpec missing(projectPath("missing.qra"), true);
  EXPECT_FALSE(manager->MergeScene(missing));
}

TEST_F(SceneMergeTest, AnIncomingNameTheSceneHoldsIsMadeUnique) {
  ObjectP* clash = new ObjectP(manager->GetScene(), "Ball");
  EXPECT_EQ(merge(false, true), 0);
  // The scene's own ball keeps its name and identity; the incoming one has to take another.
  EXPECT_EQ(manager->GetScene()->object("Ball"), clash);
  // The box, the ball made here and the renamed incoming ball.
  EXPECT_EQ(manager->GetScene()->objectCount(), 3);
}

}  // namespace
