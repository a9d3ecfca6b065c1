/*
 * Feeds the text forms of item lists and dialog templates to their parsers and checks the
 * resulting structures. Good input must fill each field; malformed input must be refused as a
 * whole, with the offending line named for item lists.
 */
#include "platform/resources/DialogResources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

TEST(DialogResources, ReadsItemsOfEveryKind) {
  std::vector<DialogItemTemplate> items;
  std::string error;
  ASSERT_TRUE(
      parseItemList("# a comment\n"
                    "button 10 20 80 40 \"OK\"\n"
                    "\n"
                    "checkbox 0 0 100 20 \"Say \\\"yes\\\"\"\n"
                    "icon 1 2 33 34 \"caution\"\n"
                    "icon 1 2 33 34 128\n"
                    "popup 0 0 200 20 \"A|B|C\"\n"
                    "user 0 0 10 10\n",
                    items, &error))
      << error;
  // Eight lines give six items, as the comment and the empty line are skipped.
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[0].kind, DialogItemKind::Button);
  EXPECT_EQ(items[0].box.left, 10);
  EXPECT_EQ(items[0].box.top, 20);
  EXPECT_EQ(items[0].box.right, 80);
  EXPECT_EQ(items[0].box.bottom, 40);
  EXPECT_EQ(items[1].text, "Say \"yes\"");
  EXPECT_EQ(items[2].text, "caution");
  // An icon is named either by a quoted string, which lands in text, or by a bare number, which
  // lands in resourceID.
  EXPECT_EQ(items[3].resourceID, 128);
  EXPECT_EQ(items[4].text, "A|B|C");
  EXPECT_EQ(items[5].kind, DialogItemKind::User);
}

TEST(DialogResources, RefusesMalformedLinesWithTheirNumber) {
  const char* bad[] = {
      "slider 0 0 10 10 \"x\"",           // unknown kind
      "button 0 0 10 \"x\"",              // three numbers
      "button 0 0 10 10",                 // no title
      "button 0 0 10 10 \"open",          // unterminated
      "button 40000 0 10 10 \"x\"",       // beyond a coordinate
      "button 20 0 10 10 \"x\"",          // right before left
      "button 0 0 10 10 \"x\" trailing",  // more than an item
  };
  for (const char* line : bad) {
    std::vector<DialogItemTemplate> items;
    std::string error;
    EXPECT_FALSE(parseItemList(std::string("text 0 0 1 1 \"ok\"\n") + line + "\n", items, &error)) << line;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    EXPECT_TRUE(items.empty());
  }
  std::string many;
  // Each line is valid by itself; it is the number of items that is refused.
  for (int i = 0; i < 300; ++i) many += "user 0 0 1 1\n";
  std::vector<DialogItemTemplate> items;
  EXPECT_FALSE(parseItemList(many, items));
}

TEST(DialogResources, ReadsDialogTemplates) {
  DialogTemplate t;
  ASSERT_TRUE(parseDialogTemplate("bounds 0 0 420 140\ntitle \"Caf\xC3\xA9\"\nitems 805\n", t));
  EXPECT_EQ(t.bounds.right, 420);
  EXPECT_EQ(t.bounds.bottom, 140);
  EXPECT_EQ(t.title, "Caf\x8E");  // Mac OS Roman
  EXPECT_EQ(t.itemList, 805);
  // The bounds are required, and the next case shows that an unknown keyword is refused.
  EXPECT_FALSE(parseDialogTemplate("title \"x\"\n", t));
  EXPECT_FALSE(parseDialogTemplate("bounds 0 0 1 1\nwidth 3\n", t));
}
