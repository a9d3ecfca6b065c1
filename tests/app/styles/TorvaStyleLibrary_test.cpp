/*
 * Writes a library file and reads it back through a small manager and swatch kind defined here,
 * then checks how a name conflict is answered. WriteLibrary gets a manager whose saveState puts
 * out the scene block and the placed swatches. On reading, the manager's begin command hands each
 * block to BeginLibraryBlock, and the swatch's own name line puts it into the bin. That line
 * reaches the bin through gReading, so a read has to go through TestLibraryManager::read, which
 * sets the pointer and destroys the swatches that found no place.
 */
#include "app/styles/TorvaStyleLibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/CommandIO.h"
#include "core/Diagnostics.h"
#include "core/Registry.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/styles/StylesTestSupport.h"

namespace {

using stylestest::LibraryFile;

class TestLibraryManager;
// Set only while TestLibraryManager::read runs. A name line is handed just its swatch, so this is
// its way to the bin; while it is null, nameLine fails.
TestLibraryManager* gReading = nullptr;  // whose bin a swatch's name line fills

int nameLine(CommandIO& io, CommandEnabler* object);
int endLine(CommandIO& io, CommandEnabler*);

// A swatch kind of the test's own: a name line that adds the swatch to the
// reading manager's bin (a name "bad" fails the line), and its end line.
class TestSwatch : public TorvaStyle {
 public:
  // commandRegistry returns one static table for the whole class, so the first swatch built
  // registers the commands and the flag keeps later ones from doing it again.
  explicit TestSwatch(Scene* s) : TorvaStyle(s) {
    static bool registered = false;
    if (registered) return;
    registered = true;
    registerCommand("Name", nameLine);
    registerCommand("end", endLine);
  }
  int saveState(CommandIO& io) const override {
    io.writeLine("Name \"%s\"\n", GetName());
    return 0;
  }
  Registry& commandRegistry() const override;
  const char* className() const override { return "TestSwatch"; }
  SceneMember* GetMember() const override { return nullptr; }
};

// A manager over a bin of test swatches, with or without a scene block.
class TestLibraryManager : public CommandEnabler {
 public:
  explicit TestLibraryManager(bool withScene) : acceptsScene(withScene) {
    static bool registered = false;
    if (registered) return;
    registered = true;
    registerCommand("begin", begin);
  }
  // The scene block goes ahead of the swatches and needs both a library scene and a manager that
  // accepts one. A negative row means out of the grid, and such a swatch is skipped.
  int saveState(CommandIO& io) const override {
    if (libraryScene && acceptsScene) libraryScene->saveWrappedState(io);
    for (int i = 0; i < bin.count; ++i)
      if (bin.data[i]->GetRow() >= 0) bin.data[i]->saveWrappedState(io);
    return 0;
  }
  Registry& commandRegistry() const override {
    static Registry table(7);
    return table;
  }
  const char* className() const override { return "TestLibraryManager"; }

  // The strays are destroyed after the read, when the bin's content is settled: a swatch listed in
  // made but not held by the bin has no other owner. Two blocks named "A" make two swatches; the
  // bin keeps the first and the second goes here.
  int read(AFile& file) {
    gReading = this;
    const int status = styles::ReadLibrary(*this, libraryScene, file);
    gReading = nullptr;
    styles::DestroyStrays(made, bin);
    return status;
  }

  TorvaStyleList<TestSwatch> bin{5};
  SceneX* libraryScene = nullptr;
  bool acceptsScene;
  // Filled through kinds.made while blocks are read, so that a swatch whose block fails or has no
  // name can still be found and destroyed.
  qrArrayClass<TorvaStyle*> made;

 private:
  // Registered in the manager's own table, which is why the cast holds. The kinds are built anew
  // for each block from the manager's current fields.
  static int begin(CommandIO& io, CommandEnabler* object) {
    auto* self = static_cast<TestLibraryManager*>(object);
    styles::LibraryBlockKinds kinds;
    kinds.libraryScene = self->libraryScene;
    kinds.acceptsScene = self->acceptsScene;
    kinds.swatchClass = "TestSwatch";
    kinds.newSwatch = [](SceneX* scene) -> TorvaStyle* { return new TestSwatch(scene); };
    kinds.made = &self->made;
    return styles::BeginLibraryBlock(io, kinds);
  }
};

// Fails before the bin is touched, so a refused swatch stays a stray. The tag is set before
// AddStyle because the bin compares names; -2, -2 asks for the first free cell. AddStyle's answer
// can be ignored: a swatch it does not take is still in made, and read destroys it.
int nameLine(CommandIO& io, CommandEnabler* object) {
  auto* swatch = static_cast<TestSwatch*>(object);
  char name[CommandIO::kTokenSize];
  if (io.getToken(name, sizeof name) != 0 || std::strcmp(name, "bad") == 0 || !gReading) return -1;
  swatch->SetNameTag(NameTag(nullptr, name), nullptr);
  gReading->bin.AddStyle(swatch, -2, -2);
  return 0;
}

// Takes the class word off the line, then pops the finished swatch so that the next begin goes to
// the manager again.
int endLine(CommandIO& io, CommandEnabler*) {
  char word[CommandIO::kTokenSize];
  io.getToken(word, sizeof word);
  io.stackPop();
  return 0;
}

Registry& TestSwatch::commandRegistry() const {
  static Registry table(7);
  return table;
}

std::string binLayout(const TorvaStyleList<TestSwatch>& bin) {
  std::string out;
  for (int i = 0; i < bin.count; ++i)
    out += (out.empty() ? "" : " ") + std::string(bin.data[i]->GetName()) + ":" +
           std::to_string(bin.data[i]->GetRow()) + "," + std::to_string(bin.data[i]->GetCol());
  return out;
}

class StyleLibraryTest : public apptest::AppTest {
 protected:
  std::string folder = stylestest::scratchFolder("style-library");
};

TEST_F(StyleLibraryTest, ALibraryHoldsTheSceneAndThePlacedSwatchesAndReadsBack) {
  const std::string path = folder + "/lib.txt";
  {
    TestLibraryManager writer(true);
    SceneX libraryScene("MaterialLib");
    material("red", &libraryScene);
    writer.libraryScene = &libraryScene;
    for (const char* name : {"A", "U", "B"}) {
      auto* s = new TestSwatch(&scene);
      s->SetNameTag(NameTag(nullptr, name), nullptr);
      // U lands at -1,-1, out of the grid, so it takes no cell and B gets 0,1 right after A.
      writer.bin.AddStyle(s, name[0] == 'U' ? -1 : -2, name[0] == 'U' ? -1 : -2);
    }
    LibraryFile out(path, true);
    ASSERT_TRUE(out.isOpen());
    EXPECT_EQ(styles::WriteLibrary(writer, &libraryScene, out.get()), 0);
    EXPECT_EQ(out.close(), 0);
  }
  const std::string text = stylestest::readText(path);
  EXPECT_NE(text.find("begin SceneX"), std::string::npos) << text;
  EXPECT_NE(text.find("Name \"B\""), std::string::npos) << text;
  // A swatch out of the grid is not written.
  EXPECT_EQ(text.find("Name \"U\""), std::string::npos) << text;

  TestLibraryManager reader(true);
  SceneX into("read");
  reader.libraryScene = &into;
  LibraryFile in(path, false);
  EXPECT_EQ(reader.read(in.get()), 0);
  // The cells follow from the reading order, as nameLine asks for the first free one each time.
  EXPECT_EQ(binLayout(reader.bin), "A:0,0 B:0,1");
  EXPECT_NE(into.material("red"), nullptr);
}

// What a read of a library text leaves in the bin, and whether the read
// ended on a failed line.
TEST_F(StyleLibraryTest, AReadStopsAtWhatItCannotReadAndKeepsWhatItRead) {
  // A good block put behind the faulty text in several cases: whether its "A" reaches the bin
  // shows if the read went on.
  const char* a = "begin TestSwatch\nName \"A\"\nend TestSwatch\n";
  struct Case {
    const char* what;
    std::string text;
    // withScene becomes the manager's acceptsScene, while hasLibraryScene decides whether it has a
    // scene to read into.
    bool withScene, hasLibraryScene;
    bool failed;
    const char* layout;
  } cases[] = {
      {"an unknown class word", std::string("begin Foo\nName \"X\"\nend Foo\n") + a, true, true, true, ""},
      {"a scene block where none belongs", std::string("begin SceneX\nend SceneX\n") + a, false, true, true, ""},
      {"no library scene", a, true, false, true, ""},
      {"a failed name line", std::string(a) + "begin TestSwatch\nName \"bad\"\nend TestSwatch\n" + a, true, true, true,
       "A:0,0"},
      {"a block without a name", std::string("begin TestSwatch\nend TestSwatch\n") + a, true, true, false, "A:0,0"},
      {"a name the bin holds", std::string(a) + a, true, true, false, "A:0,0"},
      {"a block cut short", std::string(a) + "begin TestSwatch\nName \"B\"\n", true, true, false, "A:0,0 B:0,1"},
      {"an empty file", "", true, true, false, ""},
  };
  for (const Case& c : cases) {
    const std::string path = folder + "/case.txt";
    stylestest::writeText(path, c.text);
    TestLibraryManager reader(c.withScene);
    SceneX into("read");
    reader.libraryScene = c.hasLibraryScene ? &into : nullptr;
    DiagnosticsCapture quiet;
    LibraryFile in(path, false);
    ASSERT_TRUE(in.isOpen()) << c.what;
    EXPECT_EQ(reader.read(in.get()) != 0, c.failed) << c.what;
    EXPECT_EQ(binLayout(reader.bin), c.layout) << c.what;
    // Swatches that found no place in the bin are gone (the leak check
    // would tell).
    EXPECT_EQ(reader.made.count, 0) << c.what;
  }
}

TEST_F(StyleLibraryTest, QuietUseAnswersIgnoreNewAndReportsTheQuestion) {
  app.SetQuiet(true);
  DiagnosticsCapture messages;
  EXPECT_EQ(styles::AskNameConflict("Some incoming names are taken."), styles::kIgnoreNew);
  EXPECT_TRUE(messages.contains("Some incoming names are taken."));
}

TEST_F(StyleLibraryTest, TheUsersButtonDecidesTheAnswer) {
  stylestest::AlertUser user;
  app.SetQuiet(false);
  const struct {
    int button;
    styles::eNameConflict answer;
  } cases[] = {{1, styles::kReplaceOld}, {2, styles::kRenameNew}, {3, styles::kIgnoreNew}};
  for (const auto& c : cases) {
    // The press is arranged beforehand because AskNameConflict returns with the answer already
    // decided.
    user.willPress(c.button);
    EXPECT_EQ(styles::AskNameConflict("Conflict"), c.answer) << "button " << c.button;
    user.settle();
  }
}

}  // namespace
