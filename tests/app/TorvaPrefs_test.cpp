/*
 * Tests the preferences object in two parts. Plain tests construct it and check its default values
 * and the rules of its recent projects list, with no files read. The others read folders of custom
 * edge artwork and presets, and check the scenes and renderers built for thumbnails; their fixture
 * points the documents folder at a scratch directory and makes its application the current one
 * before each test body runs.
 */
#include "app/TorvaPrefs.h"

#include <gtest/gtest.h>

#include "tests/app/SharedDataScope.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/TorvaApp.h"
#include "core/AFileSpec.h"
#include "scene/ProfileI.h"
#include "scene/SceneX.h"
#include "tests/core/ScratchFolder.h"
#include "ui/toolkit/qrEvent.h"

namespace {

namespace fs = std::filesystem;

AFileSpec project(int n) { return AFileSpec(("/projects/p" + std::to_string(n) + ".qra").c_str(), 0, 0); }

std::vector<std::string> recentNames(const TorvaPrefs& prefs) {
  std::vector<std::string> out;
  for (int i = 0; i < prefs.GetRecentProjectCount(); ++i) out.emplace_back(prefs.GetRecentProject(i)->name);
  return out;
}

std::vector<std::string> names(std::initializer_list<int> numbers) {
  std::vector<std::string> out;
  for (int n : numbers) out.push_back("p" + std::to_string(n) + ".qra");
  return out;
}

TEST(TorvaPrefs, AFreshObjectHoldsTheDefaults) {
  // This switch is static and shared by the whole process. Clearing it first shows, at the check
  // further down, that the constructor turns it on.
  qrEvent::m_RealtimeSliders = false;
  TorvaPrefs prefs;
  EXPECT_EQ(prefs.GetDefaultGroup(), 1);
  EXPECT_EQ(prefs.GetShadowQuality(), 512);
  EXPECT_EQ(prefs.GetDuplicationOffset().x, 50.0);
  EXPECT_EQ(prefs.GetDuplicationOffset().y, -50.0);
  EXPECT_EQ(prefs.GetDuplicationOffset().z, 0.0);
  EXPECT_TRUE(prefs.GetGroundPlaneOn());
  EXPECT_EQ(prefs.GetGroundPlaneValue(), 0);
  EXPECT_EQ(prefs.GetNumUndos(), 5);
  EXPECT_FALSE(prefs.GetAdvancedGLLighting());
  EXPECT_FALSE(prefs.HighQualityGLTextures);
  EXPECT_TRUE(prefs.HideGLRenderWindows);
  EXPECT_FALSE(prefs.ShowTexturesECW);
  EXPECT_FALSE(prefs.ShowTexturesComp);
  EXPECT_FALSE(prefs.ShowTexturesSetup);
  EXPECT_TRUE(prefs.RealtimeSliders);
  EXPECT_EQ(prefs.GetHardShadingAngle(), 40.0);
  EXPECT_FALSE(prefs.RetainTexturesBetweenRenders);
  EXPECT_FALSE(prefs.SaveMode);
  EXPECT_TRUE(prefs.AlertUsersOfOffscreenWindows);
  EXPECT_EQ(prefs.GetRecentProjectCount(), 0);
  EXPECT_EQ(prefs.GetCustomEdgeScene(), nullptr);
  EXPECT_EQ(prefs.GetRenderBallsScene(), nullptr);
  // The toolkit's switch starts equal to the preference.
  EXPECT_TRUE(qrEvent::m_RealtimeSliders);
  // Filled beforehand so that a write on failure would show: with no file at index 0 the call
  // returns false and leaves the buffer alone.
  char name[256] = "unchanged";
  EXPECT_FALSE(prefs.GetEnvironmentFileName(0, name));
  EXPECT_STREQ(name, "unchanged");
}

TEST(TorvaPrefs, RecentProjectsKeepTheTenNewestWithoutDuplicates) {
  struct Case {
    const char* what;
    std::vector<int> opened;
    std::vector<std::string> expected;
  };
  // Projects are opened from left to right, so the last one opened heads the expected list. In the
  // third case 1, 2, 3 gives 3, 2, 1, and opening 2 again makes it 2, 3, 1. In the last case 1 is
  // already listed, so its move drops nothing.
  const std::vector<Case> cases = {
      {"ten", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, names({10, 9, 8, 7, 6, 5, 4, 3, 2, 1})},
      {"an eleventh drops the oldest", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, names({11, 10, 9, 8, 7, 6, 5, 4, 3, 2})},
      {"a re-add moves to the front", {1, 2, 3, 2}, names({2, 3, 1})},
      {"the newest again changes nothing", {1, 2, 2}, names({2, 1})},
      {"a re-add of the oldest of ten", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1}, names({1, 10, 9, 8, 7, 6, 5, 4, 3, 2})},
  };
  for (const Case& c : cases) {
    TorvaPrefs prefs;
    for (int n : c.opened) {
      // p ends with each turn while the names are read after the loop, so the list has to keep its
      // own copy.
      AFileSpec p = project(n);
      prefs.NewRecentProject(&p);
    }
    EXPECT_EQ(recentNames(prefs), c.expected) << c.what;
  }
}

TEST(TorvaPrefs, ReadingTwelveRecentProjectsKeepsTheFirstTen) {
  TorvaPrefs prefs;
  for (int n = 1; n <= 12; ++n) {
    AFileSpec p = project(n);
    // Adds at the end, where NewRecentProject adds at the front. That keeps the order of reading,
    // and once ten are held the call drops the newcomer, here 11 and 12.
    prefs.AddRecentProject(&p);
  }
  EXPECT_EQ(recentNames(prefs), names({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(TorvaPrefs, DeletingARecentProjectOutsideTheListDoesNothing) {
  struct Case {
    int index;
    std::vector<std::string> expected;
  };
  // Opening 1, 2, 3 gives 3, 2, 1, so index 0 removes p3 and index 2 removes p1, while -1 and 3
  // lie just outside.
  const Case cases[] = {
      {-1, names({3, 2, 1})}, {3, names({3, 2, 1})}, {4, names({3, 2, 1})}, {0, names({2, 1})}, {2, names({3, 2})},
  };
  for (const Case& c : cases) {
    TorvaPrefs prefs;
    for (int n = 1; n <= 3; ++n) {
      AFileSpec p = project(n);
      prefs.NewRecentProject(&p);
    }
    prefs.DelRecentProject(c.index);
    EXPECT_EQ(recentNames(prefs), c.expected) << c.index;
  }
}

// The support folder of these tests: the documents folder is a scratch
// folder, so nothing of the user's is read or made.
class PrefsFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override { SetApp(&app); }
  // Cleared before the fixture's members are destroyed, so no pointer to a dead app stays behind.
  void TearDown() override { SetApp(nullptr); }
  fs::path support() const { return fs::path(scratch.path()) / "Halvoren" / "Kinemastral"; }
  // Writes a small Illustrator-style file holding one filled square with its lower left corner at
  // (100, 100). A size of 40 gives the other corners (140, 100), (140, 140) and (100, 140).
  void artwork(const fs::path& path, int size) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "%!PS-Adobe-3.0\n%%Creator: prefs tests\n%%EndComments\n%%BeginSetup\n%%EndSetup\n"
                        << "0 g\n100 100 m\n"
                        << 100 + size << " 100 l\n"
                        << 100 + size << " " << 100 + size << " l\n100 " << 100 + size
                        << " l\nf\n%%PageTrailer\n%%Trailer\n%%EOF\n";
  }

  apptest::SharedDataScope shared;
  // Declared before documents, which takes its path, and before app, so the variable is set when
  // the app is built and still set when it is destroyed.
  halvoren_test::ScratchFolder scratch;
  halvoren_test::ScopedEnv documents{"XDG_DOCUMENTS_DIR", scratch.path().c_str()};
  TorvaApp app;
};

TEST_F(PrefsFoldersTest, CustomEdgesAreReadInNameOrder) {
  // Written out of order, so that the sorted result cannot come from the order of creation.
  artwork(support() / "Custom Edges" / "b.ai", 40);
  artwork(support() / "Custom Edges" / "a.ai", 20);
  artwork(support() / "Custom Edges" / "c.ai", 30);
  TorvaPrefs prefs;
  ASSERT_TRUE(prefs.LoadUserEdgeStyles());
  SceneX* edges = prefs.GetCustomEdgeScene();
  ASSERT_NE(edges, nullptr);
  EXPECT_STREQ(edges->getName(), "UserEdgeStyles");
  std::vector<std::string> files;
  for (int i = 0; i < edges->profileCount(); ++i)
    if (auto* profile = dynamic_cast<ProfileI*>(edges->profile(i))) files.emplace_back(profile->getFileSpec()->name);
  EXPECT_EQ(files, (std::vector<std::string>{"a.ai", "b.ai", "c.ai"}));
  // Read again, the scene is made afresh.
  ASSERT_TRUE(prefs.LoadUserEdgeStyles());
  // Three and not six: the second load replaces the scene, so it is fetched again here.
  EXPECT_EQ(prefs.GetCustomEdgeScene()->profileCount(), 3);
}

TEST_F(PrefsFoldersTest, AMissingCustomEdgesFolderGivesAnEmptyScene) {
  TorvaPrefs prefs;
  ASSERT_TRUE(prefs.LoadUserEdgeStyles());
  ASSERT_NE(prefs.GetCustomEdgeScene(), nullptr);
  EXPECT_EQ(prefs.GetCustomEdgeScene()->profileCount(), 0);
  // Reading edges does not make the folder, unlike LoadPresetsList below.
  EXPECT_FALSE(fs::exists(support() / "Custom Edges"));
}

TEST_F(PrefsFoldersTest, MissingPresetFoldersAreMadeAndHiddenFilesLeftOut) {
  app.Init(false);
  TorvaPrefs& prefs = app.prefs;
  // A leftover entry shows that the list is emptied even when the folder has nothing to offer.
  std::vector<std::string> list = {"stale"};
  ASSERT_TRUE(prefs.LoadPresetsList("Poses", list));
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(fs::is_directory(support() / "Kinemast Presets" / "Poses"));

  std::ofstream(support() / "Kinemast Presets" / "Poses" / "Spin") << "x";
  std::ofstream(support() / "Kinemast Presets" / "Poses" / ".hidden") << "x";
  std::ofstream(support() / "Kinemast Presets" / "Poses" / "Arc") << "x";
  ASSERT_TRUE(prefs.LoadPresetsList("Poses", list));
  EXPECT_EQ(list, (std::vector<std::string>{"Arc", "Spin"}));

  AFileSpec where("unchanged", 0, 0);
  prefs.GetPresetFile("Poses", "Spin", where);
  EXPECT_EQ(where.path(), (support() / "Kinemast Presets" / "Poses" / "Spin").string());
  // Nothing is made for a file of a folder that does not exist.
  AFileSpec untouched("unchanged", 0, 0);
  prefs.GetPresetFile("Paths", "Arc", untouched);
  EXPECT_STREQ(untouched.name, "unchanged");
  EXPECT_FALSE(fs::exists(support() / "Kinemast Presets" / "Paths"));
}

TEST_F(PrefsFoldersTest, LoadPrefDataBuildsTheThumbnailScenes) {
  // Init alone has to load the preference data, as the test makes no other loading call before its
  // checks.
  app.Init(false);
  const TorvaPrefs& prefs = app.prefs;
  ASSERT_NE(prefs.GetRenderBallsScene(), nullptr);
  EXPECT_STREQ(prefs.GetRenderBallsScene()->getName(), "renderBalls");
  ASSERT_NE(prefs.GetDirectionScene(), nullptr);
  EXPECT_STREQ(prefs.GetDirectionScene()->getName(), "direction");
  ASSERT_NE(prefs.GetObjectStyleScene(), nullptr);
  EXPECT_STREQ(prefs.GetObjectStyleScene()->getName(), "oStyleScene");
  EXPECT_NE(prefs.GetRenderBallsRenderer(), nullptr);
  EXPECT_NE(prefs.GetDirectionRenderer(), nullptr);
  EXPECT_NE(prefs.GetObjectStyleRenderer(), nullptr);
  EXPECT_NE(prefs.GetCustomEdgeScene(), nullptr);
}

}  // namespace
