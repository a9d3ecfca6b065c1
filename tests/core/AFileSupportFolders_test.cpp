/*
 * Checks how a user's local support folder is made from the master folders beside the program, and
 * how single files are copied. The SupportFolders fixture points XDG_DOCUMENTS_DIR at a scratch
 * folder and fills a program folder with masters; CheckLocalFolders then copies them if the local
 * folder is missing and leaves an existing one alone. The common rule is all or nothing: a copy
 * that fails part way must not leave something that a later start takes for complete.
 */
#include <gtest/gtest.h>

#include <climits>
#include <unistd.h>

#include "core/AFile.h"
#include "tests/core/ScratchFolder.h"

using halvoren_test::readFile;
using halvoren_test::ScopedEnv;
using halvoren_test::ScopedFileSizeLimit;
using halvoren_test::ScratchFolder;
using halvoren_test::writeFile;
namespace fs = std::filesystem;

namespace {

const char kProduct[] = "Kinemastral";

// Every path under root, relative to it, sorted.
std::vector<std::string> treeOf(const std::string& root) {
  std::vector<std::string> paths;
  // recursive_directory_iterator throws on a missing folder, so that case gives an empty list, the
  // same as an empty folder.
  if (!fs::exists(root)) return paths;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    paths.push_back(fs::relative(entry.path(), root).string() + (entry.is_directory() ? "/" : ""));
  // Directory order is unspecified; the sort makes the list comparable with kCopiedTree, which
  // must stay in byte order, capitals before small letters.
  std::sort(paths.begin(), paths.end());
  return paths;
}

// A documents folder in the scratch folder, and master folders beside a stand-in program.
class SupportFolders : public ::testing::Test {
 protected:
  SupportFolders()
      : documents(dir / "Documents"),
        docsEnv("XDG_DOCUMENTS_DIR", documents.c_str()),
        local(documents + "/Halvoren/" + kProduct) {
    writeFile(dir / "program/Halvoren Swatches/index", "swatch index");
    writeFile(dir / "program/Halvoren Swatches/Material Swatches/gold.qrm", "gold");
    // Names with a leading dot, file and folder alike, are absent from kCopiedTree: the copy has
    // to skip them.
    writeFile(dir / "program/Halvoren Swatches/.DS_Store", "finder");
    writeFile(dir / "program/Halvoren Swatches/.svn/entries", "hidden folder");
    writeFile(dir / "program/Custom Edges/round", "");  // an empty file is copied too
    writeFile(dir / "program/Kinemast Presets/Spin/fast", "preset");
    masters.spec.folder = dir / "program";
  }

  // Members are built in this order: documents needs dir, and docsEnv and local need documents.
  // Moving them would use strings not yet built.
  ScratchFolder dir;
  std::string documents;
  ScopedEnv docsEnv;
  std::string local;
  AFileSpec masters;
};

// Halvoren Environments and Halvoren Maps have no master in the fixture and are still expected, as
// empty folders.
const std::vector<std::string> kCopiedTree = {
    "Custom Edges/",
    "Custom Edges/round",
    "Halvoren Environments/",
    "Halvoren Maps/",
    "Halvoren Swatches/",
    "Halvoren Swatches/Material Swatches/",
    "Halvoren Swatches/Material Swatches/gold.qrm",
    "Halvoren Swatches/index",
    "Kinemast Presets/",
    "Kinemast Presets/Spin/",
    "Kinemast Presets/Spin/fast",
};

}  // namespace

TEST_F(SupportFolders, MissingLocalFolderIsMadeFromTheMasters) {
  EXPECT_FALSE(AFile::DoesLocalFolderExist(kProduct));
  ASSERT_EQ(AFile::CheckLocalFolders(kProduct, &masters), 0);
  EXPECT_EQ(treeOf(local), kCopiedTree);
  EXPECT_EQ(readFile(local + "/Halvoren Swatches/Material Swatches/gold.qrm"), "gold");
  // nothing else is left beside it
  EXPECT_EQ(std::distance(fs::directory_iterator(documents + "/Halvoren"), {}), 1);
  EXPECT_TRUE(AFile::DoesLocalFolderExist(kProduct));
  // DoesLocalFolderExist tries the folder with a file of this name, which must be gone afterwards.
  EXPECT_FALSE(fs::exists(local + "/_test file"));
}

TEST_F(SupportFolders, ExistingLocalFolderKeepsTheUsersFiles) {
  ASSERT_EQ(AFile::CheckLocalFolders(kProduct, &masters), 0);
  writeFile(local + "/Halvoren Swatches/index", "the user's own index");
  writeFile(dir / "program/Halvoren Swatches/index", "a newer master");
  EXPECT_EQ(AFile::CheckLocalFolders(kProduct, &masters), 0);
  EXPECT_EQ(readFile(local + "/Halvoren Swatches/index"), "the user's own index");

  // The folder exists but takes no new file (here "_test file" is a folder): still not
  // taken for missing, so nothing of the user's is overwritten.
  fs::create_directories(local + "/_test file");
  EXPECT_FALSE(AFile::DoesLocalFolderExist(kProduct));
  EXPECT_EQ(AFile::CheckLocalFolders(kProduct, &masters), 0);
  EXPECT_EQ(readFile(local + "/Halvoren Swatches/index"), "the user's own index");
}

// A copy cut short (here a full disk) leaves no local folder, so the next start tries
// again instead of taking half a copy for the user's folder.
TEST_F(SupportFolders, CopyCutShortIsNotTakenForTheFolder) {
  writeFile(dir / "program/Halvoren Maps/big.jpg", std::string(8000, 'j'));
  int result;
  {
    // big.jpg needs 8000 bytes but no file may pass 4000, so the copy fails part way. The limit
    // ends with the block, which lets the second try succeed.
    ScopedFileSizeLimit full(4000);
    result = AFile::CheckLocalFolders(kProduct, &masters);
  }
  EXPECT_NE(result, 0);
  EXPECT_FALSE(fs::exists(local));
  EXPECT_EQ(treeOf(documents + "/Halvoren"), std::vector<std::string>());
  ASSERT_EQ(AFile::CheckLocalFolders(kProduct, &masters), 0);
  EXPECT_EQ(readFile(local + "/Halvoren Maps/big.jpg").size(), 8000u);
}

TEST_F(SupportFolders, LinksInTheMastersAreNotFollowedIntoLoops) {
  fs::create_directories(dir / "program/Halvoren Maps");
  // The link points at a folder above itself; a copy that followed it would come back to Halvoren
  // Maps/loop again and again.
  fs::create_directory_symlink(dir / "program", dir / "program/Halvoren Maps/loop");
  writeFile(dir / "elsewhere/secret", "outside");
  fs::create_symlink(dir / "elsewhere/secret", dir / "program/Halvoren Maps/linked file");
  ASSERT_EQ(AFile::CheckLocalFolders(kProduct, &masters), 0);
  EXPECT_FALSE(fs::exists(local + "/Halvoren Maps/loop"));
  EXPECT_EQ(readFile(local + "/Halvoren Maps/linked file"), "outside");  // a linked file is copied
}

TEST_F(SupportFolders, CopyNeverWritesThroughALinkedLocalFolder) {
  fs::create_directories(local);
  fs::create_directories(dir / "outside");
  // The target name already exists as a link to a folder elsewhere, so following it would put the
  // files in outside; the call has to fail instead.
  fs::create_directory_symlink(dir / "outside", local + "/Halvoren Swatches");
  AFileSpec master = masters, target;
  master.addToSpec("Halvoren Swatches");
  target.spec.folder = local;
  target.addToSpec("Halvoren Swatches");
  EXPECT_NE(AFile::CopyMasterFolderToLocalFolder(kProduct, "Halvoren Swatches", &master, &target), 0);
  EXPECT_TRUE(fs::is_empty(dir / "outside"));
}

TEST_F(SupportFolders, LocalFolderLocations) {
  // Comes before the call with true: while the local folder is missing, false gives an empty spec.
  // Once it exists, false gives the path of an item even if that item is not there.
  EXPECT_TRUE(AFile::CreateLocalFolderSpec(kProduct, "x", false).isEmpty());
  AFileSpec folder = AFile::CreateLocalFolderSpec(kProduct, nullptr, true);
  EXPECT_EQ(folder.path(), local);
  EXPECT_STREQ(folder.name, kProduct);
  AFileSpec item = AFile::CreateLocalFolderSpec(kProduct, "Custom Edges", false);
  EXPECT_EQ(item.path(), local + "/Custom Edges");
  // a product name cannot climb out of the documents folder
  AFileSpec odd = AFile::CreateLocalFolderSpec("../../Escaped", nullptr, true);
  // rfind with start 0 can match only at the front, so this asks whether the path begins with that
  // folder.
  EXPECT_EQ(odd.path().rfind(documents + "/Halvoren/", 0), 0u);
  EXPECT_FALSE(fs::exists(dir / "Escaped"));
}

TEST(SupportFiles, CopyFileReplacesWholeOrNotAtAll) {
  ScratchFolder dir;
  writeFile(dir / "empty", "");
  writeFile(dir / "data", std::string(5000, 'd'));
  writeFile(dir / "dest", "previous");
  AFileSpec empty((dir / "empty").c_str(), false), data((dir / "data").c_str(), false);
  AFileSpec dest((dir / "dest").c_str(), false), fresh((dir / "fresh").c_str(), false);
  AFileSpec missing((dir / "missing").c_str(), false), folder(dir.path().c_str(), false);

  // Copying zero bytes is a success and still has to create the file.
  EXPECT_EQ(AFile::CopyFile(empty, fresh), 0);
  EXPECT_TRUE(fs::exists(dir / "fresh"));
  EXPECT_EQ(fs::file_size(dir / "fresh"), 0u);

  EXPECT_NE(AFile::CopyFile(missing, dest), 0);
  EXPECT_NE(AFile::CopyFile(folder, dest), 0);
  EXPECT_EQ(readFile(dir / "dest"), "previous");
  {
    // The copy can write at most 1000 of 5000 bytes, yet dest must keep its old text, so the new
    // bytes cannot go straight into dest.
    ScopedFileSizeLimit full(1000);
    EXPECT_NE(AFile::CopyFile(data, dest), 0);
  }
  EXPECT_EQ(readFile(dir / "dest"), "previous");
  EXPECT_EQ(AFile::CopyFile(data, dest), 0);
  EXPECT_EQ(readFile(dir / "dest"), std::string(5000, 'd'));
}

TEST(SupportFiles, PreferencesAndProgramFolders) {
  ScratchFolder dir;
  ScopedEnv config("XDG_CONFIG_HOME", (dir / "config").c_str());
  AFileSpec prefs = AFile::SetupUserPrefsSpec("Halvoren Kinemastral Prefs");
  EXPECT_EQ(prefs.path(), dir / "config/Halvoren Kinemastral Prefs");
  EXPECT_TRUE(fs::is_directory(dir / "config"));
  EXPECT_TRUE(AFile::SetupUserPrefsSpec(nullptr).isEmpty());

  char exe[PATH_MAX] = {};
  // readlink adds no terminator; the zeroed array and the byte held back supply it.
  ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
  std::string programFolder = fs::path(exe).parent_path().string();
  EXPECT_EQ(AFile::CreateProgramSpec().path(), programFolder);
  EXPECT_EQ(AFile::CreateProgramSpec("Halvoren Orbixandrel Startup").path(),
            programFolder + "/Halvoren Orbixandrel Startup");
}
