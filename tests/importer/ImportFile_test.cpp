// Importing scenes through the stand-in host: the project each answer of
// the question builds, compared with expected text, and two imports in a row.
#include <cstdlib>
#include <fstream>

#include "tests/importer/ImportHostTestSupport.h"

namespace importtest {
namespace {

struct ExpectedImport {
  const char* scene;
  int answer;  // 0: none given
  const char* expected;
};

void PrintTo(const ExpectedImport& c, std::ostream* os) { *os << c.scene << " answer " << c.answer; }

class ExpectedText : public ImportHostTest, public ::testing::WithParamInterface<ExpectedImport> {};

// Work area 10 to 40 at 30 fps with a box that slides, turns and grows
// between two poses and a rolled camera; a scene at 29.97 fps and pixel
// aspect 0.9 whose objects are on a shown track, a hidden track, no track,
// flat in x, and flat in x and y.
TEST_P(ExpectedText, ProjectAsExpected) {
  const ExpectedImport& c = GetParam();
  ASSERT_EQ(host.importFile(fixture(c.scene), c.answer), A_Err_NONE);
  const std::string text = host.describe();
  const std::string path = fixture(c.expected);
  if (std::getenv("HALVOREN_REGENERATE_FIXTURES")) std::ofstream(path, std::ios::binary) << text;
  EXPECT_EQ(text, readText(path));
  EXPECT_EQ(host.importedItem, nullptr);  // no item is handed back
}

INSTANTIATE_TEST_SUITE_P(Scenes, ExpectedText,
                         ::testing::Values(ExpectedImport{"work-area.scene", 1, "work-area.both.txt"},
                                           ExpectedImport{"work-area.scene", 2, "work-area.objects.txt"},
                                           ExpectedImport{"work-area.scene", 3, "work-area.camera.txt"},
                                           // No answer from the host: both.
                                           ExpectedImport{"work-area.scene", 0, "work-area.both.txt"},
                                           ExpectedImport{"tracks.scene", 0, "tracks.both.txt"}));

// Header lines (Info panel, undo groups), body (items) and footer (handles)
// of a host's text.
struct Parts {
  std::string info, undo, body, footer;
};
Parts split(const std::string& text) {
  Parts p;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    line += "\n";
    if (line.rfind("info ", 0) == 0)
      p.info += line;
    else if (line.rfind("undo group ", 0) == 0)
      p.undo += line;
    else if (line.rfind("memory ", 0) == 0 || line.rfind("streams ", 0) == 0 || line.rfind("suites ", 0) == 0)
      p.footer += line;
    else
      p.body += line;
  }
  return p;
}

TEST_F(ImportHostTest, SecondImportFindsNothingOfTheFirst) {
  ImportHost alone(HALVOREN_DEFAULT_IMPORTER);
  ASSERT_EQ(alone.start(), A_Err_NONE);
  ASSERT_EQ(alone.importFile(fixture("tracks.scene")), A_Err_NONE);
  const Parts second = split(alone.describe());

  ASSERT_EQ(host.importFile(fixture("work-area.scene")), A_Err_NONE);
  const Parts first = split(host.describe());
  ASSERT_EQ(host.importFile(fixture("tracks.scene")), A_Err_NONE);
  const Parts both = split(host.describe());

  EXPECT_EQ(both.info, first.info + second.info);
  EXPECT_EQ(both.undo, first.undo + second.undo);
  EXPECT_EQ(both.body, first.body + second.body);
  EXPECT_EQ(both.footer, first.footer);
  EXPECT_TRUE(host.memory.empty());
}

TEST(ImportFolderName, NameTakesWhatFollowsTheLastSlash) {
  ImportHost host(HALVOREN_DEFAULT_IMPORTER);
  ASSERT_EQ(host.start(), A_Err_NONE);
  // A copy of a fixture under names a Mac path would have cut elsewhere.
  const std::string scene = readText(fixture("tracks.scene"));
  const struct {
    const char* file;
    const char* folder;
  } cases[] = {
      {"a:b.scene", "a:b.scene"},
      {"name-longer-than-thirty-two-characters.scene", "name-longer-than-thirty-two-char"},
      // The 32nd byte starts a two-byte character: the name stops before it.
      {"caf\xc3\xa9-caf\xc3\xa9-caf\xc3\xa9-caf\xc3\xa9-caf\xc3\xa9-x\xc3\xa9.scene",
       "caf\xc3\xa9-caf\xc3\xa9-caf\xc3\xa9-caf\xc3\xa9-caf\xc3\xa9-x"},
  };
  for (const auto& c : cases) {
    const std::string path = scratch(c.file);
    std::ofstream(path, std::ios::binary) << scene;
    ASSERT_EQ(host.importFile(path), A_Err_NONE) << c.file;
    EXPECT_EQ(host.project.items.size() >= 2 ? host.project.items[host.project.items.size() - 2].name : "", c.folder)
        << c.file;
  }
}

}  // namespace
}  // namespace importtest
