// The Photoshop reader: files written by ImageMagick at test time (raw and
// RLE, RGB and greyscale, with and without alpha) read back pixel for pixel;
// other depths, and every cut-short or damaged file, are refused with a message.
#include <gtest/gtest.h>

#include "platform/movies/Movie.h"
#include "platform/movies/PhotoshopFile.h"
#include "tests/platform/MovieFixtures.h"

using namespace movietest;

namespace {

constexpr int kW = 7, kH = 5;

uint8_t patternByte(int x, int y, int c) { return static_cast<uint8_t>(x * 37 + y * 11 + c * 71 + (x * y) % 5); }

// The pattern as a PPM (channels 3), PGM (1) or PAM with alpha (4); alpha is 40 + 10 x.
std::string writePattern(const char* name, int channels) {
  const std::string path = scratch(name);
  std::ofstream out(path, std::ios::binary);
  if (channels == 3) out << "P6\n" << kW << " " << kH << "\n255\n";
  if (channels == 1) out << "P5\n" << kW << " " << kH << "\n255\n";
  if (channels == 4)
    out << "P7\nWIDTH " << kW << "\nHEIGHT " << kH << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      for (int c = 0; c < channels; ++c)
        out.put(static_cast<char>(c == 3 ? 40 + 10 * x : patternByte(x, y, channels == 1 ? 0 : c)));
  return path;
}

std::string makePSD(const std::string& source, const char* name, const std::string& options) {
  const std::string path = scratch(name);
  EXPECT_TRUE(runTool("convert '" + source + "' " + options + " '" + path + "'")) << name;
  return path;
}

const uint8_t* pixel(const PhotoshopImage& image, int x, int y) {
  return image.argb.data() + (static_cast<size_t>(y) * image.width + x) * 4;
}

struct Case {
  const char* what;
  int channels;
  const char* options;
};

class PhotoshopRead : public ::testing::TestWithParam<Case> {};

TEST_P(PhotoshopRead, PixelsComeBackExactly) {
  MOVIETEST_REQUIRE("convert");
  const Case& c = GetParam();
  const std::string source = writePattern((std::string(c.what) + ".pnm").c_str(), c.channels);
  const std::string psd = makePSD(source, (std::string(c.what) + ".psd").c_str(), c.options);
  PhotoshopImage image;
  std::string error;
  ASSERT_TRUE(ReadPhotoshopFile(psd, &image, &error)) << error;
  ASSERT_EQ(image.width, kW);
  ASSERT_EQ(image.height, kH);
  EXPECT_EQ(image.hasAlpha, c.channels == 4);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const uint8_t* p = pixel(image, x, y);
      const int grey = c.channels == 1;
      ASSERT_EQ(p[1], patternByte(x, y, 0)) << x << "," << y;
      ASSERT_EQ(p[2], patternByte(x, y, grey ? 0 : 1)) << x << "," << y;
      ASSERT_EQ(p[3], patternByte(x, y, grey ? 0 : 2)) << x << "," << y;
      ASSERT_EQ(p[0], c.channels == 4 ? 40 + 10 * x : 255) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PhotoshopRead,
                         ::testing::Values(Case{"rgb_raw", 3, "-compress none"}, Case{"rgb_rle", 3, "-compress RLE"},
                                           Case{"grey_raw", 1, "-compress none"}, Case{"grey_rle", 1, "-compress RLE"},
                                           Case{"rgba_rle", 4, "-compress RLE"}, Case{"rgba_raw", 4, "-compress none"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.what); });

TEST(PhotoshopRefused, OtherDepthsAndModes) {
  MOVIETEST_REQUIRE("convert");
  const std::string source = writePattern("deep.ppm", 3);
  const struct {
    const char* name;
    const char* options;
    const char* says;
  } cases[] = {{"deep16.psd", "-depth 16", "depth"}, {"cmyk.psd", "-colorspace CMYK", "colour mode"}};
  for (const auto& c : cases) {
    PhotoshopImage image;
    std::string error;
    EXPECT_FALSE(ReadPhotoshopFile(makePSD(source, c.name, c.options), &image, &error)) << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    EXPECT_TRUE(image.argb.empty());
  }
}

// Every prefix of a valid file is refused, without a crash or a read past the end.
TEST(PhotoshopRefused, EveryCutShortFile) {
  MOVIETEST_REQUIRE("convert");
  for (const char* options : {"-compress RLE", "-compress none"}) {
    const std::vector<uint8_t> whole = readBytes(makePSD(writePattern("cut.pam", 4), "cut.psd", options));
    ASSERT_GT(whole.size(), 26u);
    PhotoshopImage image;
    std::string error;
    ASSERT_TRUE(ReadPhotoshopBytes(whole.data(), whole.size(), &image, &error)) << error;
    // The composite ends the file: every shorter prefix lacks some of it.
    for (size_t n = 0; n < whole.size(); ++n) {
      std::vector<uint8_t> part(whole.begin(), whole.begin() + static_cast<long>(n));
      EXPECT_FALSE(ReadPhotoshopBytes(part.data(), part.size(), &image, &error)) << options << " cut at " << n;
      EXPECT_FALSE(error.empty());
    }
  }
}

// Read from a file (which passes over the sections it skips on the disk)
// every prefix of a file, and files whose skipped sections are large or
// run past the end, answer what the same bytes answer in memory.
TEST(PhotoshopRefused, FilesAnswerAsTheirBytes) {
  MOVIETEST_REQUIRE("convert");
  for (const char* options : {"-compress RLE", "-compress none"}) {
    const std::vector<uint8_t> whole = readBytes(makePSD(writePattern("cutfile.pam", 4), "cutfile.psd", options));
    ASSERT_GT(whole.size(), 38u);
    std::vector<std::vector<uint8_t>> files;
    for (size_t n = 0; n <= whole.size(); n += (n < 64 ? 1 : 7))
      files.emplace_back(whole.begin(), whole.begin() + long(n));
    files.push_back(whole);
    // A large image-resources section (the second), and one that claims more than the file holds.
    std::vector<uint8_t> grown = whole;
    const size_t second =
        26 + 4 + (size_t(whole[26]) << 24 | size_t(whole[27]) << 16 | size_t(whole[28]) << 8 | whole[29]);
    const uint32_t length = uint32_t(grown[second]) << 24 | uint32_t(grown[second + 1]) << 16 |
                            uint32_t(grown[second + 2]) << 8 | grown[second + 3];
    const uint32_t more = length + 100000;
    for (int k = 0; k < 4; ++k) grown[second + size_t(k)] = uint8_t(more >> (24 - 8 * k));
    grown.insert(grown.begin() + long(second + 4), 100000, 0x5a);
    files.push_back(grown);
    std::vector<uint8_t> lying = whole;
    lying[second] = 0x7f;
    files.push_back(lying);
    for (const std::vector<uint8_t>& bytes : files) {
      SCOPED_TRACE(std::string(options) + ", " + std::to_string(bytes.size()) + " bytes");
      const std::string path = scratch("answer.psd");
      writeBytes(path, bytes);
      PhotoshopImage fromFile, fromBytes;
      std::string fileError, bytesError;
      const bool fileOk = ReadPhotoshopFile(path, &fromFile, &fileError);
      const bool bytesOk = ReadPhotoshopBytes(bytes.data(), bytes.size(), &fromBytes, &bytesError);
      EXPECT_EQ(fileOk, bytesOk);
      EXPECT_EQ(fileError, bytesError);
      EXPECT_EQ(fromFile.width, fromBytes.width);
      EXPECT_EQ(fromFile.height, fromBytes.height);
      EXPECT_EQ(fromFile.hasAlpha, fromBytes.hasAlpha);
      EXPECT_EQ(fromFile.argb, fromBytes.argb);
    }
  }
}

// Hand-made headers and RLE rows that lie about their sizes.
TEST(PhotoshopRefused, LyingCounts) {
  auto header = [](uint16_t channels, uint32_t h, uint32_t w, uint16_t depth, uint16_t mode) {
    std::vector<uint8_t> b = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0};
    b.push_back(uint8_t(channels >> 8)), b.push_back(uint8_t(channels));
    for (uint32_t v : {h, w})
      for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
    b.push_back(uint8_t(depth >> 8)), b.push_back(uint8_t(depth));
    b.push_back(uint8_t(mode >> 8)), b.push_back(uint8_t(mode));
    return b;
  };
  auto withSections = [](std::vector<uint8_t> b, uint32_t firstLength) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(firstLength >> s));
    for (int i = 0; i < 8; ++i) b.push_back(0);
    return b;
  };
  // One grey 2x1 RLE image: counts (2 bytes per row), then the packed row.
  std::vector<uint8_t> good = withSections(header(1, 1, 2, 8, 1), 0);
  for (uint8_t v : {0, 1, 0, 3, 1, 9, 8}) good.push_back(v);  // RLE, count 3, literal of 2 bytes
  PhotoshopImage image;
  std::string error;
  ASSERT_TRUE(ReadPhotoshopBytes(good.data(), good.size(), &image, &error)) << error;
  EXPECT_EQ(pixel(image, 1, 0)[1], 8);

  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"section longer than the file", withSections(header(1, 1, 2, 8, 1), 0xFFFFFFF0u)},
      {"zero width", withSections(header(1, 1, 0, 8, 1), 0)},
      {"huge size", withSections(header(1, 30000, 30000, 8, 1), 0)},
      {"no channels", withSections(header(0, 1, 2, 8, 1), 0)},
      {"RGB with one channel", withSections(header(1, 1, 2, 8, 3), 0)},
      {"version 2",
       [&] {
         auto b = good;
         b[5] = 2;
         return b;
       }()},
      {"row count past the data",
       [&] {
         auto b = good;
         b[b.size() - 4] = 200;
         return b;
       }()},
      {"run longer than the row",
       [&] {
         auto b = good;
         b[b.size() - 3] = 5;  // a literal of 6 bytes in a row of 2
         return b;
       }()},
      {"zip compression",
       [&] {
         auto b = good;
         b[b.size() - 6] = 2;
         return b;
       }()},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(ReadPhotoshopBytes(c.bytes.data(), c.bytes.size(), &image, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

// Photoshop files open through the movie layer as a one-frame movie.
TEST(PhotoshopMovie, OneFrameOfTheComposite) {
  MOVIETEST_REQUIRE("convert");
  const std::string psd = makePSD(writePattern("movie.pam", 4), "movie.psd", "-compress RLE");
  std::string error;
  auto movie = Movie::open(psd, &error);
  ASSERT_NE(movie, nullptr) << error;
  EXPECT_EQ(movie->width(), kW);
  EXPECT_EQ(movie->height(), kH);
  EXPECT_TRUE(movie->hasAlpha());
  EXPECT_FALSE(movie->hasMoreThanOneFrame());
  EXPECT_EQ(movie->durationSeconds(), 0.0);
  ASSERT_TRUE(movie->drawFrame(0));
  const uint8_t* p = movie->pixels() + 2 * movie->rowBytes() + 4 * 3;
  EXPECT_EQ(p[0], 70);
  EXPECT_EQ(p[1], patternByte(3, 2, 0));
}

}  // namespace
