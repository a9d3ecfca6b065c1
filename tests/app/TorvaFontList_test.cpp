/*
 * Checks how font families become a sorted list of font records and then a font menu. A fake
 * family source feeds BuildFontList, which fills an array of records; FillFontMenu turns that
 * array into items and submenus and numbers the records, so the list has to be built first. The
 * menu is compared as indented text. Further tables try the name helpers by themselves, and a last
 * test follows the same path over real font files found through fontconfig.
 */
#include "app/TorvaFontList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/fonts/FontManager.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "tests/core/ScratchFolder.h"
#include "ui/toolkit/qrMenu.h"
#include "ui/toolkit/qrWindow.h"

namespace {

using fontlist::Family;
using fontlist::Instance;

constexpr uint32_t kType1 = 0x4C57464E;
constexpr uint32_t kTrueType = 0x74727565;

// Families as a test lists them.
class FixtureFamilies : public fontlist::Enumerator {
 public:
  // When set, Families() still fills its output but returns false, so a test can tell whether the
  // builder heeds the result.
  bool refuse = false;
  std::vector<Family> families;

  void add(const char* name, uint32_t format, std::vector<int> styles = {0}) {
    Family f;
    f.id = static_cast<int16_t>(families.size() + 1);
    f.name = name;
    for (int style : styles) {
      Instance i;
      // Font numbers run on across families and start at 1, so 0 is free to stand for a missing
      // font in a test.
      i.font = ++fonts;
      i.style = style;
      i.format = format;
      i.containerPath = std::string("/fonts/") + name;
      f.instances.push_back(i);
    }
    families.push_back(f);
  }
  bool Families(std::vector<Family>& out) const override {
    out = families;
    return !refuse;
  }

 private:
  int fonts = 0;
};

// Owns the records BuildFontList puts in the list: the array holds bare pointers, so the
// destructor deletes each one.
struct FontList {
  ~FontList() {
    for (int i = 0; i < list.count; ++i) delete list.data[i];
  }
  std::vector<std::string> fullNames() const {
    std::vector<std::string> out;
    for (int i = 0; i < list.count; ++i) out.emplace_back(list.data[i]->fullName);
    return out;
  }
  qrArrayClass<qrFontRec*> list;
};

// The menu as text: one item a line, "text=id", a submenu's items indented
// under its title.
std::string dump(qrMenu& menu, const std::string& indent = "") {
  // Recurses into submenus with two more blanks of indent. A submenu is known by its special id,
  // so its title line ends in a colon and shows no number.
  std::string out;
  for (long i = 0; i < menu.ItemCount(); ++i) {
    char text[qrMenu::kItemTextSize];
    menu.GetItemTextByIndex(i, text);
    const long id = menu.GetMenuInfoByIndex(i)->id;
    if (id == qrMenu::kSubMenuItemID) {
      out += indent + text + ":\n";
      if (qrMenu* inner = menu.SubMenuAt(i)) out += dump(*inner, indent + "  ");
    } else {
      out += indent + text + "=" + std::to_string(id) + "\n";
    }
  }
  return out;
}

// A font menu on a window of its own.
struct MenuOnScreen {
  // Members are built in this order and destroyed in reverse. The menu takes the window's address
  // and the window takes frame, so both have to come after what they use.
  platform::HeadlessScreen screen{640, 480};
  qrRect frame{0, 0, 300, 200};
  qrWindow top{frame, nullptr, "fonts", false};
  qrRect at{10, 10, 153, 28};
  qrMenu menu{at, &top, 1};
};

FixtureFamilies theFixture() {
  FixtureFamilies f;
  // Styles are bits, 1 for bold and 2 for italic, so these four give Foo, Foo Bold, Foo Italic and
  // Foo Bold Italic.
  f.add("Foo", kTrueType, {0, 1, 2, 3});
  // Added before its namesake, so this Type 1 record is the one kept: Bar is expected with kind 0.
  f.add("B Bar", kType1);
  f.add("B Bar", kTrueType);  // the same full name again: left out
  f.add("ABC Baz", kTrueType);
  f.add("ITC Qux", kTrueType);
  f.add("Zed Roman", kTrueType);
  f.add("Roman", kTrueType);
  f.add("Myriad MM", kType1);
  f.add("MinionMM_367_400", kType1);  // a multiple-master instance
  f.add(".Hidden", kTrueType);
  f.add("Copperplate33bc", kType1);
  f.add("Copperplate32bc", kType1);
  f.add("Garamond-Italic", kType1);
  f.add("Garamond-Bold", kType1);
  f.add("Sam Regular", kTrueType);
  f.add("Sam", kTrueType);
  f.add("Odd", 0x4F54544F);               // a format the list does not take
  f.add("Two Type One", kType1, {0, 0});  // one record per Type 1 family
  return f;
}

TEST(FontList, TheFixtureFamiliesGiveTheirNamesGroupsAndMenuItems) {
  const FixtureFamilies families = theFixture();
  FontList fonts;
  fontlist::BuildFontList(families, fonts.list);
  EXPECT_EQ(fonts.fullNames(),
            (std::vector<std::string>{"Bar", "Baz", "Copperplate32bc", "Copperplate33bc", "Foo", "Foo Bold",
                                      "Foo Bold Italic", "Foo Italic", "Garamond-Bold", "Garamond-Italic", "ITC Qux",
                                      "Myriad MM", "Roman", "Sam Regular", "Sam", "Two Type One", "Zed Roman"}));
  struct Expect {
    const char* full;
    const char* display;
    // 0 for Type 1 records, 1 for TrueType ones.
    int kind;
    // Set on the first record of a group to the number of records that follow it there: 3 for Foo,
    // 0 for its other styles and for a font alone.
    int groupSize;
  };
  const Expect expected[] = {
      {"Bar", "Bar", 0, 0},
      {"Baz", "Baz", 1, 0},
      {"Copperplate32bc", "Copperplate32bc", 0, 1},
      {"Copperplate33bc", "Copperplate33bc", 0, 0},
      {"Foo", "Foo", 1, 3},
      {"Foo Bold", "Foo Bold", 1, 0},
      {"Foo Bold Italic", "Foo Bold Italic", 1, 0},
      {"Foo Italic", "Foo Italic", 1, 0},
      {"Garamond-Bold", "Garamond-Bold", 0, 1},
      {"Garamond-Italic", "Garamond-Italic", 0, 0},
      {"ITC Qux", "ITC Qux", 1, 0},
      {"Myriad MM", "Myriad MM", 0, 0},
      {"Roman", "Roman", 1, 0},
      {"Sam Regular", "Sam", 1, 1},
      {"Sam", "Sam", 1, 0},
      {"Two Type One", "Two Type One", 0, 0},
      {"Zed Roman", "Zed", 1, 0},
  };
  // Fatal on a mismatch, since the loop below indexes expected with the list's count.
  ASSERT_EQ(fonts.list.count, static_cast<int>(std::size(expected)));
  for (int i = 0; i < fonts.list.count; ++i) {
    const qrFontRec* r = fonts.list.data[i];
    EXPECT_STREQ(r->fullName, expected[i].full) << i;
    EXPECT_STREQ(r->displayName, expected[i].display) << i;
    EXPECT_EQ(r->kind, expected[i].kind) << i;
    EXPECT_EQ(r->groupSize, expected[i].groupSize) << i;
  }
  // TrueType records keep their style bits, Type 1 records none.
  EXPECT_EQ(fonts.list.data[6]->style, 3);
  EXPECT_EQ(fonts.list.data[0]->style, 0);

  MenuOnScreen m;
  fontlist::FillFontMenu(fonts.list, &m.menu);
  // A group turns into a submenu whose items show what is left of the name, or Plain when nothing
  // is. Sam Regular and Sam share the display name Sam, so both read Plain.
  EXPECT_EQ(dump(m.menu),
            "Bar=1\n"
            "Baz=2\n"
            "Copperplate:\n  32bc=3\n  33bc=4\n"
            "Foo:\n  Plain=5\n  Bold=6\n  Bold Italic=7\n  Italic=8\n"
            "Garamond:\n  Bold=9\n  Italic=10\n"
            "ITC Qux=11\n"
            "Myriad MM=12\n"
            "Roman=13\n"
            "Sam:\n  Plain=14\n  Plain=15\n"
            "Two Type One=16\n"
            "Zed=17\n");
  // Ids run on through the submenus, so record i has item i + 1 and a chosen id leads back to
  // data[id - 1].
  for (int i = 0; i < fonts.list.count; ++i) EXPECT_EQ(fonts.list.data[i]->menuItem, i + 1);
}

TEST(FontList, ARefusedEnumerationLeavesTheListEmpty) {
  FixtureFamilies families = theFixture();
  families.refuse = true;
  FontList fonts;
  fontlist::BuildFontList(families, fonts.list);
  EXPECT_EQ(fonts.list.count, 0);
}

TEST(FontList, UnreadableFamiliesAndInstancesAreSkipped) {
  FixtureFamilies families;
  families.add("Alpha", kTrueType, {0, 1, 2});
  families.add("Beta", kTrueType);
  families.add("Gamma", kTrueType, {0, 1});
  families.add("Delta", kTrueType);
  families.families[1].nameReadable = false;
  families.families[0].instances[1].hasContainer = false;    // that one only
  // Gamma has no entry at all, as its second instance is not reached after the first fails.
  families.families[2].instances[0].formatReadable = false;  // ends the family
  families.families[3].instances[0].font = 0;
  FontList fonts;
  fontlist::BuildFontList(families, fonts.list);
  EXPECT_EQ(fonts.fullNames(), (std::vector<std::string>{"Alpha", "Alpha Italic"}));
}

TEST(FontList, FixFontNameDropsPrefixAbbreviations) {
  // ABC and AB go as runs of capitals, but ITC stays although it has the same shape, and Abc or
  // A1C do not count as such a run.
  const std::pair<const char*, const char*> cases[] = {
      {"B Bar", "Bar"},           {"BI Bar", "Bar"},      {"BlkI Bar", "Bar"},
      {"Blk Bar", "Bar"},         {"I Bar", "Bar"},       {"Sb Bar", "Bar"},
      {"SbI Bar", "Bar"},         {"Bk Bar", "Bar"},      {"BkI Bar", "Bar"},
      {"ABC Baz", "Baz"},         {"AB Baz", "Baz"},      {"ITC Qux", "ITC Qux"},
      {"Itc Qux", "Itc Qux"},     {"Abc Baz", "Abc Baz"}, {"DejaVu Sans", "DejaVu Sans"},
      {"ABCDE Baz", "ABCDE Baz"},  // no blank among characters 2 to 5
      {"A1C Baz", "A1C Baz"},
  };
  for (const auto& [name, fixed] : cases) {
    char buffer[256];
    std::strcpy(buffer, name);
    fontlist::fixFontName(buffer);
    EXPECT_STREQ(buffer, fixed) << name;
  }
}

TEST(FontList, CopyGroupNameFindsTheFamily) {
  struct Case {
    const char* name;
    bool keepHyphen;
    const char* group;
  };
  // More than one cut word can come off the end: Foo Bold Italic loses both. A name that is
  // nothing but a cut word stays whole, and 33bc counts as a cut while 33b1 does not.
  const Case cases[] = {
      {"Foo Bold Italic", true, "Foo"},
      {"Foo", true, "Foo"},
      {"Garamond-Bold", false, "Garamond"},
      {"Garamond-Bold", true, "Garamond"},
      {"Helvetica-Narrow-Bold", false, "Helvetica"},
      {"Futura ExtraBold", true, "Futura"},  // a glued cut, then a whole word
      {"Foo XBold", true, "Foo XBold"},      // a glued cut last: the text before it
      {"Arial MT", true, "Arial"},
      {"Copperplate33bc", true, "Copperplate"},
      {"Copperplate33b1", true, "Copperplate33b1"},
      {"Times New Roman", true, "Times"},
      {"DejaVu Sans", true, "DejaVu Sans"},
      {"Bold", true, "Bold"},
  };
  for (const Case& c : cases) {
    char group[256];
    fontlist::CopyGroupName(group, c.name, c.keepHyphen);
    EXPECT_STREQ(group, c.group) << c.name;
  }
}

TEST(FontList, DisplayNamesLoseOnePlainWord) {
  // Just one word goes, so Foo Plain Roman keeps its Plain. Roman alone stays as it is, while
  // -Roman would leave nothing and gives [Unknown].
  const std::pair<const char*, const char*> cases[] = {
      {"Zed Roman", "Zed"},    {"Roman", "Roman"},       {"Foo Regular", "Foo"},
      {"Foo-Plain", "Foo"},    {"FooStandard", "Foo"},   {"Foo Plain Roman", "Foo Plain"},
      {"-Roman", "[Unknown]"}, {"Foo Bold", "Foo Bold"},
  };
  for (const auto& [full, display] : cases) EXPECT_EQ(fontlist::DisplayNameOf(full), display) << full;
}

// The installed fonts of a fontconfig set-up that lists a folder of DejaVu
// faces made here.
TEST(FontList, TheMenuOfAFolderOfDejaVuFaces) {
  halvoren_test::ScratchFolder scratch;
  namespace fs = std::filesystem;
  const fs::path faces = fs::path(scratch.path()) / "faces";
  fs::create_directories(faces);
  // The test needs the DejaVu fonts installed in this folder: copy_file called without an error
  // code throws when a source file is missing.
  const fs::path system = "/usr/share/fonts/truetype/dejavu";
  for (const char* face : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf",
                           "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf"})
    ASSERT_TRUE(fs::copy_file(system / face, faces / face)) << face;
  const fs::path config = fs::path(scratch.path()) / "fonts.conf";
  // The temporary stream closes at the end of this statement, so the file is complete before
  // fontconfig reads it. Its single dir keeps the machine's other fonts out of the result.
  std::ofstream(config) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                        << "<dir>" << faces.string() << "</dir>\n<cachedir>"
                        << (fs::path(scratch.path()) / "cache").string() << "</cachedir>\n</fontconfig>\n";
  // Must be set before the scan, since fontconfig looks this variable up when it loads its
  // configuration.
  halvoren_test::ScopedEnv env("FONTCONFIG_FILE", config.c_str());
  const platform::FontManager installed(platform::FontManager::scanFontconfig());
  FontList fonts;
  fontlist::BuildInstalledFontList(installed, fonts.list);
  MenuOnScreen m;
  fontlist::FillFontMenu(fonts.list, &m.menu);
  // Grouping goes by prefix: the mono faces join the sans family.
  EXPECT_EQ(dump(m.menu),
            "DejaVu Sans:\n  Plain=1\n  Bold=2\n  Mono=3\n  Mono Bold=4\n"
            "DejaVu Serif:\n  Plain=5\n  Bold=6\n");
  for (int i = 0; i < fonts.list.count; ++i) EXPECT_FALSE(fonts.list.data[i]->containerPath.empty());
}

}  // namespace
