/*
 * Exercises the path and folder functions: cleaning leaf names, splitting and joining paths, then
 * listing, renaming and deleting on a scratch tree. The path cases are mostly plain string work,
 * while the last test runs its steps on one tree, each relying on what the earlier ones left.
 */
#include "platform/files/FileCatalog.h"

#include <gtest/gtest.h>

#include "platform/files/FSSpec.h"
#include "platform/files/FileErrors.h"
#include "tests/core/ScratchFolder.h"

using halvoren_test::ScratchFolder;
using halvoren_test::writeFile;
namespace fs = std::filesystem;

TEST(FileCatalog, LeafNamesStayInTheirFolder) {
  struct Case {
    const char* in;
    std::string out;
  } cases[] = {
      {"plain", "plain"}, {"..", "__"},           {".", "_"}, {"a/b", "a_b"}, {"../x", ".._x"},
      {"/abs", "_abs"},   {".hidden", ".hidden"}, {"", ""},   {nullptr, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FSLeafName(c.in), c.out) << (c.in ? c.in : "null");
  // Longer names are cut to 255 bytes, the usual limit for a file name on Linux.
  EXPECT_EQ(FSLeafName(std::string(300, 'x').c_str()).size(), 255u);
}

TEST(FileCatalog, SplitAndJoinPaths) {
  std::string folder, name;
  ASSERT_TRUE(FSSplitPath("/a/b/c.txt", &folder, &name));
  EXPECT_EQ(folder, "/a/b");
  EXPECT_EQ(name, "c.txt");
  ASSERT_TRUE(FSSplitPath("/top", &folder, &name));
  EXPECT_EQ(folder, "/");
  // Without a slash there is no folder to split off, while "rel/x" below is completed from the
  // current folder.
  EXPECT_FALSE(FSSplitPath("bare", &folder, &name));
  ASSERT_TRUE(FSSplitPath("rel/x", &folder, &name));
  EXPECT_EQ(folder, FSCurrentFolder() + "/rel");
  EXPECT_EQ(FSJoinPath("/", "x"), "/x");
  EXPECT_EQ(FSJoinPath("", "x"), "x");
  EXPECT_EQ(FSJoinPath("/f", ""), "/f");
}

TEST(FileCatalog, ListsDeletesAndRenames) {
  ScratchFolder dir;
  writeFile(dir / "t/b", "");
  writeFile(dir / "t/.a", "");
  writeFile(dir / "t/sub/c", "");
  writeFile(dir / "keep/file", "kept");
  // The link leads out of the tree to be deleted, so following it would destroy keep/file.
  fs::create_directory_symlink(dir / "keep", dir / "t/link");
  std::vector<std::string> names;
  ASSERT_EQ(FSListFolder(dir / "t", &names), noErr);
  EXPECT_EQ(names, (std::vector<std::string>{".a", "b", "link", "sub"}));
  EXPECT_EQ(FSListFolder(dir / "none", &names), fnfErr);

  EXPECT_EQ(FSGetItemKind(dir / "t/link"), FSItemKind::Folder);
  EXPECT_FALSE(FSIsRealFolder(dir / "t/link"));
  EXPECT_EQ(FSGetItemKind(dir / "t/b"), FSItemKind::File);
  EXPECT_EQ(FSGetItemKind(dir / "none"), FSItemKind::None);

  // A folder with something in it is not deleted by FSDeleteItem; FSDeleteTree is needed for that.
  EXPECT_EQ(FSDeleteItem(dir / "t/sub"), fBsyErr);
  // Renaming does not overwrite an existing item.
  EXPECT_EQ(FSRenameItem(dir / "t/b", dir / "t/.a"), dupFNErr);
  EXPECT_EQ(FSRenameItem(dir / "t/b", dir / "t/b2"), noErr);
  EXPECT_EQ(FSDirCreate(dir / "t/sub"), dupFNErr);
  EXPECT_EQ(FSDeleteTree(dir / "t"), noErr);
  EXPECT_FALSE(fs::exists(dir / "t"));
  EXPECT_EQ(halvoren_test::readFile(dir / "keep/file"), "kept");  // a link is removed, not followed
}
