/*
 * Checks how a file location turns into text and back, how names are kept inside their folder, and
 * how specs reach real files. With two arguments, true makes the AFileSpec constructor parse the
 * displayable form, a name followed by two numbers, and false makes it take a file system path. A
 * location sits in vRefNum and parID or, for a path, in the folder string, with the leaf in name.
 */
#include "core/AFileSpec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/files/FileErrors.h"
#include "tests/core/ScratchFolder.h"

using halvoren_test::ScratchFolder;
using halvoren_test::writeFile;

namespace {

// size is the whole room, terminator included; going through c_str() drops the unused zero bytes,
// which would make comparisons fail.
std::string displayable(const AFileSpec& spec, int size = AFileSpec::kMaxDisplayableName) {
  std::string text(size_t(size), '\0');
  spec.makeDisplayableName(text.data(), size);
  return text.c_str();
}

}  // namespace

TEST(AFileSpec, DisplayableNameEscapesQuotes) {
  AFileSpec spec("a\"b", 0, 0);
  EXPECT_EQ(displayable(spec), "a\\\"b,0,0");
  // The stream has turned the escape back by the time the text is parsed.
  AFileSpec parsed("a\"b,0,0", true);
  EXPECT_STREQ(parsed.name, "a\"b");
  EXPECT_EQ(parsed.spec.vRefNum, 0);
  EXPECT_EQ(parsed.spec.parID, 0);
  EXPECT_TRUE(parsed == spec);
}

// The two numbers come from the end of the text: dir\/sub\/file.tga,5,6 gives up ,5,6 and
// everything through the last \/, leaving file.tga. When the last two fields are not numbers, as
// in a,b,c, the commas belong to the name and both numbers are 0.
TEST(AFileSpec, ParsesDisplayableNames) {
  struct Case {
    const char* text;
    const char* name;
    int volume;
    int folder;
  } cases[] = {
      {"picture.jpg,-100,4321", "picture.jpg", -100, 4321},
      {"picture.jpg", "picture.jpg", 0, 0},
      {",0,0", "", 0, 0},
      {"", "", 0, 0},
      {"a,b,c", "a,b,c", 0, 0},                                // no numbers: all of it is the name
      {"dir\\/sub\\/file.tga,5,6", "file.tga", 5, 6},          // cut after the last backslash-slash
      {"dir\\sub\\file.tga,5,6", "dir\\sub\\file.tga", 5, 6},  // with numbers a lone backslash stays
      {"dir\\sub\\file.tga", "file.tga", 0, 0},                // without, it cuts
      {"Macintosh HD:Users:me:pic.pct,0,0", "pic.pct", 0, 0},  // a Mac path keeps its leaf
      {"../../etc/passwd,3,4", ".._.._etc_passwd", 3, 4},      // a bare name never leaves its folder
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    AFileSpec spec(c.text, true);
    EXPECT_STREQ(spec.name, c.name);
    EXPECT_EQ(spec.spec.vRefNum, c.volume);
    EXPECT_EQ(spec.spec.parID, c.folder);
    EXPECT_TRUE(spec.spec.folder.empty());
  }
}

// Locations of this platform are paths, and their text form keeps the whole path.
TEST(AFileSpec, PathsRoundTripWhole) {
  // Pieces of 30 characters take the folder from 4 to 604 characters, with 40 quotes. The text
  // form adds 12 for the file name, a backslash for each quote and 4 for the numbers, 660 in all,
  // and must fit kMaxDisplayableName uncut.
  std::string longFolder = "/tmp";
  while (longFolder.size() < 600) longFolder += "/a folder with a \"quoted\" name";
  AFileSpec spec((longFolder + "/picture.jpg").c_str(), false);
  EXPECT_STREQ(spec.name, "picture.jpg");
  EXPECT_EQ(spec.spec.folder, longFolder);
  EXPECT_EQ(spec.path(), longFolder + "/picture.jpg");

  std::string text = displayable(spec);
  EXPECT_EQ(text.substr(text.size() - 4), ",0,0");
  // unescape as the stream does, then parse
  std::string unescaped;
  // Drops a backslash only when a quote follows. The parser does not undo the escape itself, so
  // this step has to come first.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '"') continue;
    unescaped += text[i];
  }
  AFileSpec back(unescaped.c_str(), true);
  EXPECT_EQ(back.path(), spec.path());
  EXPECT_TRUE(back == spec);
  AFileSpec other((longFolder + "/other.jpg").c_str(), false);
  EXPECT_FALSE(other == spec);
}

TEST(AFileSpec, RelativePathsBecomeAbsolute) {
  AFileSpec spec("sub/file.txt", false);
  EXPECT_STREQ(spec.name, "file.txt");
  ASSERT_FALSE(spec.spec.folder.empty());
  EXPECT_EQ(spec.spec.folder[0], '/');
  EXPECT_EQ(spec.path(), FSCurrentFolder() + "/sub/file.txt");
}

TEST(AFileSpec, DisplayableNameIsCutToFit) {
  AFileSpec spec("abcdefgh", 12, 34);  // suffix ",12,34" has 6 characters
  EXPECT_EQ(displayable(spec, 64), "abcdefgh,12,34");
  EXPECT_EQ(displayable(spec, 12), "abc,12,34");  // 12 - 6 - 3 name characters
  EXPECT_EQ(displayable(spec, 7), ",12,34");
  EXPECT_EQ(displayable(spec, 6), "");  // not even the numbers fit
  // 10 - 4 - 3 leaves 3 name characters, used up by a, b and the backslash; the quote still
  // follows, since an escape is not split. That makes 8 characters and the terminator, 9 bytes of
  // 10.
  AFileSpec quoted("ab\"cd", 0, 0);
  EXPECT_EQ(displayable(quoted, 10), "ab\\\",0,0");  // the escape may take the last spare byte
}

TEST(AFileSpec, GetFileNameKeepsTheLastCharacters) {
  AFileSpec spec("abcdef", 0, 0);
  char out[8];
  spec.getFileName(out, 4);
  EXPECT_STREQ(out, "cdef");
  spec.getFileName(out, 7);
  EXPECT_STREQ(out, "abcdef");
}

TEST(AFileSpec, MakeLegalFilename) {
  // The text is changed in place, and Pick_A_Different_Name takes 22 bytes with its terminator, so
  // the array needs that room even for a shorter name. Reserved names match by exact case; a dot
  // is replaced at the front but kept further in.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {".hidden:name", "_hidden_name"},
      {"a/b\\c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i"},
      {"tab\there\x7f", "tab_here\x7f"},
      {"caf\xe9", "caf_"},
      {"defaultMtl", "Pick_A_Different_Name"},
      {"defaultObjXStyle", "Pick_A_Different_Name"},
      {"defaultProfileI", "Pick_A_Different_Name"},
      {"DefaultMtl", "DefaultMtl"},
      {"plain name.1", "plain name.1"},
  };
  for (const Case& c : cases) {
    char text[64];
    std::strcpy(text, c.in);
    AFileSpec::makeLegalFilename(text);
    EXPECT_STREQ(text, c.out) << c.in;
  }
}

// Names bound for a folder stay in that folder.
TEST(AFileSpec, NamesNeverLeaveTheirFolder) {
  ScratchFolder dir;
  AFileSpec folder;
  folder.spec.folder = dir.path();
  for (const char* name : {"../escape", "..", ".", "a/../../b", "/etc/passwd"}) {
    SCOPED_TRACE(name);
    AFileSpec item = folder;
    item.addToSpec(name);
    EXPECT_EQ(item.spec.folder, dir.path());
    EXPECT_EQ(std::string(item.spec.name).find('/'), std::string::npos);
    EXPECT_NE(std::string(item.spec.name), "..");
    // The parent of dir is a real folder, so 0 for .. means the name was not followed.
    AFileSpec sub;
    EXPECT_EQ(folder.GetSubFolder(&sub, name), 0);
  }
}

TEST(AFileSpec, SubFoldersAndEntries) {
  ScratchFolder dir;
  writeFile(dir / "top/b.txt", "b");
  writeFile(dir / "top/a.txt", "a");
  writeFile(dir / "top/inner/c.txt", "c");
  AFileSpec root((dir.path() + "/").c_str(), false);  // a folder addressed as itself
  EXPECT_EQ(root.path(), dir.path());

  AFileSpec top;
  // GetSubFolder answers 1 for found and 0 for not found, the reverse of MakeFileSpec and
  // MakeFolderSpec, where 0 is success.
  ASSERT_EQ(root.GetSubFolder(&top, "top"), 1);
  EXPECT_STREQ(top.name, "top");
  EXPECT_EQ(top.path(), dir / "top");
  AFileSpec missing = top;
  EXPECT_EQ(missing.GetSubFolder(&missing, "nothing"), 0);
  EXPECT_TRUE(missing.isEmpty());

  // entries in a fixed order, files and folders alike, until null
  AFileSpec item = root;
  item.addToSpec("top");
  std::vector<std::string> seen;
  for (int n = 1;; ++n) {
    // GetNthFolderFile counts from 1 and gives the caller an object to delete, hence the
    // unique_ptr.
    std::unique_ptr<AFileSpec> entry(GetNthFolderFile(item, n));
    if (!entry) break;
    seen.push_back(entry->name);
    EXPECT_EQ(entry->path(), dir / "top/" + seen.back());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a.txt", "b.txt", "inner"}));
  EXPECT_EQ(GetNthFolderFile(item, 0), nullptr);

  AFileSpec c;
  ASSERT_EQ(c.MakeFileSpec(&top.spec, "inner"), 0);
  AFileSpec inner;
  ASSERT_EQ(top.GetSubFolder(&inner, "inner"), 1);
  c.MakeFileSpec(&inner.spec, "c.txt");
  EXPECT_EQ(c.path(), dir / "top/inner/c.txt");

  FSSpec parent;
  ASSERT_EQ(GetFolderParent(&inner.spec, &parent), 0);
  EXPECT_EQ(FSSpecPath(parent), dir / "top");
  FSSpec folderSpec;
  EXPECT_EQ(MakeFolderSpec(&top.spec, "inner", &folderSpec), 0);
  EXPECT_EQ(FSSpecPath(folderSpec), dir / "top/inner");
  EXPECT_EQ(MakeFolderSpec(&top.spec, "a.txt", &folderSpec), 1);  // a file is no folder

  AFileSpec walked;
  walked.SetUnixPath((dir.path() + "/top/inner/ignored").c_str());
  EXPECT_EQ(walked.path(), dir / "top/inner");
}

TEST(AFileSpec, DeleteRenameAndOpen) {
  ScratchFolder dir;
  writeFile(dir / "one", "1");
  writeFile(dir / "two", "2");
  AFileSpec one((dir / "one").c_str(), false), two((dir / "two").c_str(), false);
  // A rename uses only the name of its argument: three has no folder, yet the file stays in the
  // folder of one.
  AFileSpec three("three", 0, 0);
  EXPECT_EQ(one.renameFile(two), dupFNErr);  // the new name is taken
  EXPECT_EQ(one.renameFile(three), 0);
  EXPECT_EQ(halvoren_test::readFile(dir / "three"), "1");
  EXPECT_EQ(two.deleteFile(), 0);
  EXPECT_EQ(two.deleteFile(), fnfErr);

  AFileSpec moved((dir / "three").c_str(), false);
  FILE* f = FSSpecOpen(moved.spec, "r");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::fgetc(f), '1');
  std::fclose(f);
  AFileSpec folder(dir.path().c_str(), false);
  EXPECT_EQ(FSSpecOpen(folder.spec, "r"), nullptr);
}

TEST(AFileSpec, FullPathIsCutFromTheFront) {
  AFileSpec spec("/first/second/name.txt", false);
  char path[64];
  EXPECT_EQ(GetFullMacPathName(&spec.spec, path, sizeof path), 0);
  EXPECT_STREQ(path, "/first/second/name.txt");
  // Of 22 characters, 16 fit beside the terminator. They would start with the slash before second,
  // but the result begins after it, so the cut path does not read as one from the root.
  EXPECT_NE(GetFullMacPathName(&spec.spec, path, 17), 0);
  EXPECT_STREQ(path, "second/name.txt");
}

TEST(AFileSpec, ProgramResourceFileIsKept) {
  EXPECT_EQ(SetPgmResFile(7), 7);
  EXPECT_EQ(GetPgmResFile(), 7);
  // The value outlives this test, so it is set to 0 for whatever runs next in the same program.
  SetPgmResFile(0);
}
