/*
 * Checks the ResourceFork reader against resource files that makeResourceFile lays out in memory.
 * One suitcase of five resources in three types feeds each test: it is searched by index, id and
 * name, then written to disk and opened by path, then overwritten in one field or cut short. A
 * refused file gives a result that tests false, and the damage cases also compare the error text.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/resources/ResourceFork.h"
#include "tests/platform/ResourceForkBuilder.h"
#include "tests/support/TestPaths.h"

using namespace platform;
using resourcetest::makeResourceFile;
using resourcetest::Res;

namespace {

// The three sfnt entries stand together because the builder starts a new type entry whenever the
// type changes. Resource 302 has neither name nor data, so its reference holds 0xFFFF as name
// offset and its data is a bare zero length.
const std::vector<Res> kSuitcase = {
    {"FOND", 128, "Serif", "fond-data"},     {"sfnt", 300, "Serif", "plain"},
    {"sfnt", 301, "Serif Bold", "bold"},     {"sfnt", 302, "", ""},
    {"POST", 501, "", "%!PS-AdobeFont-1.0"},
};

}  // namespace

TEST(ResourceFork, FindsResourcesByIndexIdAndName) {
  std::string error;
  auto fork = ResourceFork::fromBytes(makeResourceFile(kSuitcase), &error);
  ASSERT_TRUE(fork) << error;
  const ResType sfnt = makeResType("sfnt");
  EXPECT_EQ(fork->count(sfnt), 3);
  EXPECT_EQ(fork->count(makeResType("FOND")), 1);
  EXPECT_EQ(fork->count(makeResType("NFNT")), 0);
  // Indexes count from 1 within the type: 2 is the second sfnt, id 301, while 0 and 4 fall outside
  // 1 to 3.
  ASSERT_NE(fork->byIndex(sfnt, 2), nullptr);
  EXPECT_EQ(fork->byIndex(sfnt, 2)->id, 301);
  EXPECT_EQ(fork->byIndex(sfnt, 4), nullptr);
  EXPECT_EQ(fork->byIndex(sfnt, 0), nullptr);
  const Resource* bold = fork->byName(sfnt, "Serif Bold");
  ASSERT_NE(bold, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bold->data), bold->size), "bold");
  // An empty resource is still found, with size 0; null is kept for an id that is absent.
  EXPECT_EQ(fork->byId(sfnt, 302)->size, 0u);
  EXPECT_EQ(fork->byId(sfnt, 303), nullptr);
  EXPECT_EQ(fork->byName(sfnt, "serif bold"), nullptr);
  const Resource* post = fork->byId(makeResType("POST"), 501);
  ASSERT_NE(post, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(post->data), post->size), "%!PS-AdobeFont-1.0");
}

TEST(ResourceFork, OpensDataForkFiles) {
  const std::string path = std::string(HALVOREN_TEST_TMP) + "/ResourceFork_suitcase.dfont";
  const std::vector<uint8_t> bytes = makeResourceFile(kSuitcase);
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before open reads it.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  std::string error;
  auto fork = ResourceFork::open(path, &error);
  ASSERT_TRUE(fork) << error;
  EXPECT_EQ(fork->resources().size(), kSuitcase.size());
  EXPECT_FALSE(ResourceFork::open(path + ".missing", &error));
  EXPECT_EQ(error, "Cannot open resource file.");
}

TEST(ResourceFork, DamagedMapsAreRefused) {
  const std::vector<uint8_t> good = makeResourceFile(kSuitcase);
  // Bytes 4 to 7 hold the map's offset, high byte first: 256 of header plus 56 of data gives 312,
  // and so firstRef is 366.
  const size_t map = (size_t(good[4]) << 24) | (size_t(good[5]) << 16) | (size_t(good[6]) << 8) | good[7];
  const size_t firstRef = map + 28 + 2 + 8 * 3;  // after the three type entries
  struct Case {
    const char* what;
    size_t at;
    int width;  // bytes to overwrite
    uint32_t value;
    const char* error;
  } cases[] = {
      {"data offset", 0, 4, 0xFFFFFF00, "Resource file header points past the end of the file."},
      {"map length", 12, 4, 0x7FFFFFFF, "Resource file header points past the end of the file."},
      {"type list offset", map + 24, 2, 0xFFF0, "Resource type list lies outside the map."},
      {"type count", map + 28, 2, 0x7FFF, "Resource type list is truncated."},
      {"reference count", map + 28 + 2 + 4, 2, 0x7FFF, "Resource reference list is truncated."},
      {"data of a resource", firstRef + 4, 4, 0x00FFFFFF, "Resource data offset lies past the data area."},
      {"length of a resource", 256, 4, 0x10000000, "Resource data length runs past the data area."},
      {"name list offset", map + 26, 2, 0xFFF0, "Resource name lies outside the map."},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = good;
    // Writes the value high byte first, as the file stores it: 0xFFF0 with width 2 becomes FF,
    // then F0.
    for (int k = 0; k < c.width; ++k) bad[c.at + k] = uint8_t(c.value >> (8 * (c.width - 1 - k)));
    std::string error;
    EXPECT_FALSE(ResourceFork::fromBytes(bad, &error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
  // The cuts leave nothing, one byte less than the four header fields, an end inside the data area
  // (256 to 311), and a name list short of its last byte.
  for (size_t cut : {size_t(0), size_t(15), size_t(300), good.size() - 1}) {
    std::string error;
    EXPECT_FALSE(ResourceFork::fromBytes(std::vector<uint8_t>(good.begin(), good.begin() + long(cut)), &error)) << cut;
  }
}
