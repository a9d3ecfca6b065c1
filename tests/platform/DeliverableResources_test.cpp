#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/memory/MemoryManager.h"
#include "platform/quickdraw/PascalString.h"
#include "platform/resources/PictureResources.h"
#include "platform/quickdraw/PngCodec.h"
#include "platform/resources/DeliverableResources.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A scratch resource folder: a 5 x 3 picture 128, a damaged picture 129, a
// string list 200, a cursor 300 and a cursor of the wrong size 301.
class DeliverableResources : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(root);
    platform::PixelBuffer pixels;
    ASSERT_TRUE(pixels.allocate(5, 3, 0xFF336699));
    fs::create_directories(root / "PICT");
    ASSERT_TRUE(platform::writePngFile((root / "PICT" / "128.png").string(), pixels));
    writeFile(root / "PICT" / "129.png", std::string("\x89PNG\r\n\x1a\nnot really", 18));
    // Line 2 has "café" in UTF-8 and a Windows line end; line 3 is empty.
    writeFile(root / "STR#" / "200.txt",
              "\xEF\xBB\xBF"
              "First\ncaf\xC3\xA9\r\n\nFourth\n");
    std::string cursor(68, '\0');
    cursor[0] = '\x80';  // top-left pixel black
    cursor[32] = '\xC0';
    cursor[65] = 3;  // hot spot v = 3
    cursor[67] = 7;  // hot spot h = 7
    writeFile(root / "CURS" / "300.curs", cursor);
    writeFile(root / "CURS" / "301.curs", std::string(40, '\0'));
    SetDeliverableResourceFolder(root.string());
  }
  void TearDown() override { SetDeliverableResourceFolder(""); }

  const fs::path root = fs::path(HALVOREN_TEST_TMP) / "deliverable_resources";
};

TEST_F(DeliverableResources, PicturesByNumber) {
  PicHandle pic = GetPicture(128);
  ASSERT_NE(pic, nullptr);
  Rect bounds;
  QDGetPictureBounds(pic, &bounds);
  EXPECT_EQ(bounds.right - bounds.left, 5);
  EXPECT_EQ(bounds.bottom - bounds.top, 3);
  platform::PixelBuffer image;
  ASSERT_TRUE(platform::pictureImage(pic, image));
  EXPECT_EQ(image.rgb(4, 2), 0x336699u);
  KillPicture(pic);

  EXPECT_EQ(GetPicture(129), nullptr);  // damaged
  EXPECT_EQ(GetPicture(130), nullptr);  // absent
  EXPECT_EQ(GetPicture(-128), nullptr);
}

TEST_F(DeliverableResources, StringsByListAndIndex) {
  struct Case {
    short list, index;
    const char* expected;  // Mac OS Roman
  } const cases[] = {
      {200, 1, "First"}, {200, 2, "caf\x8E"}, {200, 3, ""}, {200, 4, "Fourth"}, {200, 5, ""},  // past the list
      {200, 0, ""},      {200, -1, ""},       {201, 1, ""},                                    // absent list
  };
  for (const Case& c : cases) {
    Str255 s;
    s[0] = 9;
    GetIndString(s, c.list, c.index);
    EXPECT_EQ(platform::pascalToString(s), c.expected) << c.list << "," << c.index;
  }
}

TEST_F(DeliverableResources, CursorsByNumber) {
  CursHandle cursor = GetCursor(300);
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ((*cursor)->data[0], 0x8000);
  EXPECT_EQ((*cursor)->mask[0], 0xC000);
  EXPECT_EQ((*cursor)->data[1], 0);
  EXPECT_EQ((*cursor)->hotSpot.v, 3);
  EXPECT_EQ((*cursor)->hotSpot.h, 7);
  DisposeHandle(reinterpret_cast<Handle>(cursor));
  EXPECT_EQ(GetCursor(301), nullptr);  // wrong size
  EXPECT_EQ(GetCursor(302), nullptr);  // absent
}

TEST_F(DeliverableResources, LookupsStayInsideTheFolder) {
  const std::string path = platform::deliverableResourcePath(platform::makeResType("PICT"), -5, "png");
  EXPECT_EQ(path, root.string() + "/PICT/-5.png");
  // Types and extensions that would make other paths are refused.
  EXPECT_EQ(platform::deliverableResourcePath(platform::makeResType("../x"), 1, "png"), "");
  EXPECT_EQ(platform::deliverableResourcePath(platform::makeResType("..xx"), 1, "png"), "");
  EXPECT_EQ(platform::deliverableResourcePath(platform::makeResType("PICT"), 1, "/png"), "");
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_FALSE(platform::readDeliverableResource(platform::makeResType("../x"), 1, "png", bytes, &error));
  EXPECT_FALSE(error.empty());
  // A folder set that does not exist gives no resources at all.
  SetDeliverableResourceFolder((root / "missing").string());
  EXPECT_EQ(GetPicture(128), nullptr);
  EXPECT_EQ(platform::deliverableResourceFolder(), "");
}

}  // namespace
