/*
 * Checks where FindFolder and FindProgramFolder look. Scoped environment variables point the
 * lookups into a scratch folder, so the user's real folders stay out of it. For documents, an
 * absolute XDG_DOCUMENTS_DIR wins, then the entry in user-dirs.dirs, then Documents under HOME.
 */
#include "platform/files/FolderManager.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/files/FileErrors.h"
#include "tests/core/ScratchFolder.h"

using halvoren_test::ScopedEnv;
using halvoren_test::ScratchFolder;
using halvoren_test::writeFile;
namespace fs = std::filesystem;

TEST(FolderManager, DocumentsFolder) {
  ScratchFolder dir;
  ScopedEnv home("HOME", (dir / "home").c_str());
  // A null value unsets the variable, so settings of the machine running the test cannot decide
  // the result.
  ScopedEnv config("XDG_CONFIG_HOME", nullptr);
  ScopedEnv docs("XDG_DOCUMENTS_DIR", nullptr);
  std::string found;

  EXPECT_EQ(FindFolder(FSKnownFolder::Documents, false, &found), fnfErr);  // missing, not made
  EXPECT_EQ(found, "");
  ASSERT_EQ(FindFolder(FSKnownFolder::Documents, true, &found), noErr);
  EXPECT_EQ(found, dir / "home/Documents");
  EXPECT_TRUE(fs::is_directory(found));

  // With XDG_CONFIG_HOME unset, the file is looked for in .config under HOME, and $HOME inside its
  // value is expanded.
  writeFile(dir / "home/.config/user-dirs.dirs",
            "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
            "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
  ASSERT_EQ(FindFolder(FSKnownFolder::Documents, true, &found), noErr);
  EXPECT_EQ(found, dir / "home/Papers");

  {
    ScopedEnv direct("XDG_DOCUMENTS_DIR", (dir / "direct/docs").c_str());
    ASSERT_EQ(FindFolder(FSKnownFolder::Documents, true, &found), noErr);
    EXPECT_EQ(found, dir / "direct/docs");
  }
  {
    ScopedEnv relative("XDG_DOCUMENTS_DIR", "relative/docs");  // ignored, as the XDG rules say
    // Works without creating because Papers was made by the earlier call.
    ASSERT_EQ(FindFolder(FSKnownFolder::Documents, false, &found), noErr);
    EXPECT_EQ(found, dir / "home/Papers");
  }
}

TEST(FolderManager, PreferencesFolder) {
  ScratchFolder dir;
  ScopedEnv home("HOME", (dir / "home").c_str());
  std::string found;
  {
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    ASSERT_EQ(FindFolder(FSKnownFolder::Preferences, true, &found), noErr);
    EXPECT_EQ(found, dir / "home/.config");
  }
  ScopedEnv config("XDG_CONFIG_HOME", (dir / "cfg").c_str());
  ASSERT_EQ(FindFolder(FSKnownFolder::Preferences, true, &found), noErr);
  EXPECT_EQ(found, dir / "cfg");
  ASSERT_EQ(FindFolder(FSKnownFolder::Home, false, &found), noErr);
  EXPECT_EQ(found, dir / "home");
}

TEST(FolderManager, ProgramFolderIsTheExecutablesFolder) {
  char exe[PATH_MAX] = {};
  // readlink writes no terminator; the zeroed array and the byte held back supply it.
  ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
  // Static, so its address lies in the program's own image and can identify the executable.
  static int anchor;
  std::string found;
  ASSERT_EQ(FindProgramFolder(&anchor, &found), noErr);
  EXPECT_EQ(found, fs::path(exe).parent_path().string());
}
