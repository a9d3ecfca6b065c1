// The image file readers and writers: round trips, files made by the outside
// tools (ImageMagick, netpbm, libjpeg's own programs) and files we write read
// back by them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "../core/ScratchFolder.h"
#include "ImageTestSupport.h"
#include "core/Diagnostics.h"
#include "materials/Image.h"
#include "materials/ImageFileLoader.h"
#include "ui/toolkit/qrServiceHooks.h"

namespace {

using namespace halvoren_test;

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::vector<uint8_t> readBytes(const std::string& path) {
  const std::string s = readFile(path);
  return {s.begin(), s.end()};
}

class ImageFiles : public ::testing::Test {
 protected:
  ScratchFolder folder;
  std::string path(const char* name) { return folder / name; }
  AFileSpec spec(const char* name) { return AFileSpec(path(name).c_str(), 0, 0); }
};

// --- Targa ---

std::vector<uint8_t> targaHeader(int type, int w, int h, int bits, int descriptor = 0) {
  std::vector<uint8_t> b(18, 0);
  b[2] = static_cast<uint8_t>(type);
  b[12] = w & 0xFF, b[13] = w >> 8, b[14] = h & 0xFF, b[15] = h >> 8;
  b[16] = static_cast<uint8_t>(bits);
  b[17] = static_cast<uint8_t>(descriptor);
  return b;
}

TEST_F(ImageFiles, TargaPixelsOfEveryDepth) {
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    Image::eImgFormat format;
    std::vector<uint8_t> first;  // bytes of pixel (0, 0)
  };
  auto with = [](std::vector<uint8_t> header, std::vector<uint8_t> data) {
    header.insert(header.end(), data.begin(), data.end());
    return header;
  };
  const Case cases[] = {
      {"24 bits", with(targaHeader(2, 1, 1, 24), {10, 20, 30}), Image::kRGB8Bit, {30, 20, 10}},
      {"16 bits white", with(targaHeader(2, 1, 1, 16), {0xFF, 0x7F}), Image::kRGBA8Bit, {255, 255, 255, 255}},
      {"16 bits black", with(targaHeader(2, 1, 1, 16), {0, 0}), Image::kRGBA8Bit, {0, 0, 0, 255}},
      {"grey", with(targaHeader(3, 1, 1, 8), {77}), Image::kRGB8Bit, {77, 77, 77}},
      {"grey with alpha", with(targaHeader(3, 2, 1, 16), {77, 128, 5, 0}), Image::kRGBA8Bit, {77, 77, 77, 128}},
      {"32 bits, no alpha set", with(targaHeader(2, 1, 1, 32), {1, 2, 3, 0}), Image::kRGBA8Bit, {3, 2, 1, 255}},
      {"32 bits, black under alpha 0",
       with(targaHeader(2, 2, 1, 32), {1, 2, 3, 0, 4, 5, 6, 9}),
       Image::kRGBA8Bit,
       {0, 0, 0, 0}},
      {"run of 24 bits", with(targaHeader(10, 3, 1, 24), {0x82, 10, 20, 30}), Image::kRGB8Bit, {30, 20, 10}},
      {"colour map skipped by bytes",
       with(
           [] {
             auto h = targaHeader(2, 1, 1, 24);
             h[1] = 1, h[5] = 2, h[7] = 24;  // two entries of three bytes
             return h;
           }(),
           {9, 9, 9, 9, 9, 9, 10, 20, 30}),
       Image::kRGB8Bit,
       {30, 20, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeBytes(path("t.tga"), c.file);
    AFileSpec file = spec("t.tga");
    Image image(file);
    ASSERT_EQ(image.format(), c.format);
    const auto got = imageBytes(image, 0, 0);
    EXPECT_EQ(std::vector<uint8_t>(got.begin(), got.begin() + c.first.size()), c.first);
  }
}

TEST_F(ImageFiles, TargaRowsFollowTheOriginAndRunsCrossRows) {
  // Two rows of two pixels; the first file row is the top when bit 5 is set.
  auto topFirst = targaHeader(2, 2, 2, 24, 0x20);
  for (uint8_t v : {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}) topFirst.push_back(v);
  writeBytes(path("top.tga"), topFirst);
  AFileSpec top = spec("top.tga");
  Image a(top);
  EXPECT_EQ(imageBytes(a, 0, 0), (std::vector<uint8_t>{1, 1, 1}));
  EXPECT_EQ(a.storageAs<RGB8Bit>()->pixels[0], (RGB8Bit{3, 3, 3}));  // row 0 is the bottom row
  // One run of three pixels, then one raw pixel: the run crosses the row end.
  auto runs = targaHeader(10, 2, 2, 24);
  for (uint8_t v : {0x82, 7, 7, 7, 0x00, 9, 9, 9}) runs.push_back(v);
  writeBytes(path("runs.tga"), runs);
  AFileSpec across = spec("runs.tga");
  Image b(across);
  ASSERT_EQ(b.format(), Image::kRGB8Bit);
  EXPECT_EQ(b.storageAs<RGB8Bit>()->pixels[2], (RGB8Bit{7, 7, 7}));
  EXPECT_EQ(b.storageAs<RGB8Bit>()->pixels[3], (RGB8Bit{9, 9, 9}));
}

TEST_F(ImageFiles, TargaWriterHeaderAndByteOrder) {
  Image image(2, 1, Image::kRGB8Bit, nullptr, 0);
  const RGB8Bit p{1, 2, 3};
  image.storageAs<RGB8Bit>()->setPixel(0, 0, &p);
  ASSERT_EQ(image.writeTGA(spec("w.tga"), 0.0), 0);
  const auto bytes = readBytes(path("w.tga"));
  ASSERT_EQ(bytes.size(), 24u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 12, bytes.begin() + 18), (std::vector<uint8_t>{2, 0, 1, 0, 24, 0}));
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 18, bytes.begin() + 21),
            (std::vector<uint8_t>{3, 2, 1}));  // blue first
  AFileSpec file = spec("w.tga");
  Image back(file);
  EXPECT_EQ(back.storageAs<RGB8Bit>()->pixels[0], p);
}

TEST_F(ImageFiles, TargaFromAndToTheOutsideTools) {
  if (!haveTool("ppmtotga") || !haveTool("convert")) GTEST_SKIP() << "netpbm and ImageMagick are test packages";
  const RGBPicture picture = patternPicture(37, 21);
  writePPM(path("p.ppm"), picture);
  const char* commands[] = {"ppmtotga -rgb -norle",
                            "ppmtotga -rgb",
                            "convert ppm:- -compress none tga:-",
                            "convert ppm:- -compress RLE tga:-",
                            "convert ppm:- -alpha on tga:-",
                            "convert ppm:- -orient TopLeft tga:-"};
  for (const char* command : commands) {
    SCOPED_TRACE(command);
    ASSERT_TRUE(runTool(std::string(command) + " < " + path("p.ppm") + " > " + path("p.tga")));
    AFileSpec file = spec("p.tga");
    Image image(file);
    // netpbm's reader is the reference (ImageMagick 6 may store the rows turned over).
    ASSERT_TRUE(runTool("tgatoppm " + path("p.tga") + " > " + path("ref.ppm")));
    EXPECT_TRUE(sameColours(image, readPNM(path("ref.ppm"))));
  }
  AFileSpec netpbm = spec("p.tga");
  ASSERT_TRUE(runTool("ppmtotga -rgb < " + path("p.ppm") + " > " + path("p.tga")));
  Image fromNetpbm(netpbm);
  EXPECT_TRUE(sameColours(fromNetpbm, picture));
  // Ours, read by netpbm.
  std::unique_ptr<Image> image(imageOf(picture));
  ASSERT_EQ(image->writeTGA(spec("ours.tga"), 0.0), 0);
  ASSERT_TRUE(runTool("tgatoppm " + path("ours.tga") + " > " + path("back.ppm")));
  const RGBPicture back = readPNM(path("back.ppm"));
  EXPECT_EQ(back.rgb, picture.rgb);
}

TEST_F(ImageFiles, TargaRefusesWhatItCannotHold) {
  Image huge(70000, 1, Image::kRGB8Bit, nullptr, 0);
  DiagnosticsCapture messages;
  EXPECT_EQ(huge.writeTGA(spec("huge.tga"), 0.0), -1);
  EXPECT_FALSE(std::filesystem::exists(path("huge.tga")));
  Image floats(1, 1, Image::kRGBAFloat, nullptr, 0);
  EXPECT_EQ(floats.writeTGA(spec("f.tga"), 0.0), -1);
}

TEST_F(ImageFiles, AFailedWriteKeepsTheOldFile) {
  writeBytes(path("keep.tga"), {1, 2, 3});
  std::unique_ptr<Image> image(imageOf(patternPicture(100, 100)));
  {
    ScopedFileSizeLimit limit(100);
    EXPECT_EQ(image->writeTGA(spec("keep.tga"), 0.0), -1);
    EXPECT_EQ(image->writeJPG(spec("keep.tga"), 100), -1);
    EXPECT_EQ(image->writePICT(spec("keep.tga")), -1);
    EXPECT_EQ(image->writeSGI(path("keep.tga").c_str(), 0.0), -1);
  }
  EXPECT_EQ(readBytes(path("keep.tga")), (std::vector<uint8_t>{1, 2, 3}));
}

// --- Bad input of every reader ---

TEST_F(ImageFiles, BadFilesAreReadFailuresWithoutPixels) {
  auto tga = [](int type, int w, int h, int bits, std::vector<uint8_t> data) {
    auto b = targaHeader(type, w, h, bits);
    b.insert(b.end(), data.begin(), data.end());
    return b;
  };
  std::vector<uint8_t> sgiHuge(512, 0);
  sgiHuge[0] = 0x01, sgiHuge[1] = 0xDA, sgiHuge[3] = 1;
  sgiHuge[6] = sgiHuge[7] = sgiHuge[8] = sgiHuge[9] = 0xFF;
  sgiHuge[11] = 3;
  const struct {
    const char* name;
    const char* file;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty targa", "a.tga", {}},
      {"short header", "b.tga", {0, 0, 2, 0, 0}},
      {"15 bits", "c.tga", tga(2, 1, 1, 15, {0, 0})},
      {"colour mapped", "d.tga", tga(1, 1, 1, 8, {0})},
      {"truncated pixels", "e.tga", tga(2, 4, 4, 24, {1, 2, 3})},
      {"huge size", "f.tga", tga(2, 65535, 65535, 32, {1, 2, 3, 4})},
      {"zero size", "g.tga", tga(2, 0, 5, 24, {})},
      {"run past the data", "h.tga", tga(10, 4, 4, 24, {0x83, 1})},
      {"raw packet past the data", "i.tga", tga(10, 4, 4, 24, {0x05, 1, 2, 3})},
      {"colour map past the data", "j.tga",
       [] {
         auto h = targaHeader(2, 1, 1, 24);
         h[1] = 1, h[5] = 0xFF, h[6] = 0xFF, h[7] = 32;
         return h;
       }()},
      {"empty jpeg", "k.jpg", {}},
      {"not a jpeg", "l.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0}},
      {"empty pict", "m.pict", {}},
      {"pict of empty frame", "n.pict", std::vector<uint8_t>(530, 0)},
      {"pict of a huge frame", "o.pict",
       [] {
         std::vector<uint8_t> b(512, 0);
         b.insert(b.end(), {0, 0, 0, 0, 0, 0, 0x7F, 0xFF, 0x7F, 0xFF, 0x11, 0x01, 0xFF});
         return b;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeBytes(path(c.file), c.bytes);
    AFileSpec file = spec(c.file);
    DiagnosticsCapture messages;
    Image image(file);
    EXPECT_EQ(image.format(), Image::kNoPixels);
    EXPECT_EQ(image.getPixelBuffer(), nullptr);
  }
  writeBytes(path("huge.sgi"), sgiHuge);
  Image sgi(1, 1, Image::kRGB8Bit, nullptr, 0);
  EXPECT_EQ(sgi.readSGI(path("huge.sgi").c_str()), -1);
  EXPECT_EQ(sgi.format(), Image::kNoPixels);
  EXPECT_EQ(sgi.readSGI(path("missing.sgi").c_str()), -1);
}

// --- JPEG ---

TEST_F(ImageFiles, JPEGReadsAsLibjpegsOwnDecoderAndRowsTurnOver) {
  if (!haveTool("cjpeg") || !haveTool("djpeg")) GTEST_SKIP() << "libjpeg-turbo-progs is a test package";
  const RGBPicture picture = patternPicture(33, 18);
  writePPM(path("p.ppm"), picture);
  const char* commands[] = {"cjpeg -quality 90", "cjpeg -grayscale", "cjpeg -progressive -quality 80"};
  for (const char* command : commands) {
    SCOPED_TRACE(command);
    ASSERT_TRUE(runTool(std::string(command) + " " + path("p.ppm") + " > " + path("p.jpg")));
    ASSERT_TRUE(runTool("djpeg -pnm " + path("p.jpg") + " > " + path("d.pnm")));
    AFileSpec file = spec("p.jpg");
    Image image(file);
    ASSERT_EQ(image.format(), Image::kRGB8Bit);
    EXPECT_TRUE(sameColours(image, readPNM(path("d.pnm"))));
  }
}

TEST_F(ImageFiles, JPEGOfCMYKIsConverted) {
  if (!haveTool("convert")) GTEST_SKIP() << "ImageMagick is a test package";
  ASSERT_TRUE(runTool("convert -size 8x8 xc:'rgb(255,0,0)' -colorspace CMYK " + path("cmyk.jpg")));
  AFileSpec file = spec("cmyk.jpg");
  Image image(file);
  ASSERT_EQ(image.format(), Image::kRGB8Bit);
  const auto p = imageBytes(image, 4, 4);
  EXPECT_GT(p[0], 230);
  EXPECT_LT(p[1], 25);
  EXPECT_LT(p[2], 25);
}

// A smooth picture, which JPEG keeps closely.
RGBPicture smoothPicture(int w, int h) {
  RGBPicture p{w, h, {}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.rgb.insert(p.rgb.end(), {uint8_t(x * 4), uint8_t(y * 6), 128});
  return p;
}

TEST_F(ImageFiles, JPEGWriterRoundTripsAndTheToolsReadIt) {
  const RGBPicture picture = smoothPicture(40, 24);
  std::unique_ptr<Image> image(imageOf(picture));
  ASSERT_EQ(image->writeJPG(spec("ours.jpg"), 100), 0);
  AFileSpec file = spec("ours.jpg");
  Image back(file);
  ASSERT_EQ(back.format(), Image::kRGB8Bit);
  EXPECT_TRUE(sameColours(back, picture, 4));
  if (haveTool("djpeg")) {
    ASSERT_TRUE(runTool("djpeg -pnm " + path("ours.jpg") + " > " + path("d.ppm")));
    const RGBPicture decoded = readPNM(path("d.ppm"));
    EXPECT_TRUE(sameColours(back, decoded));
  }
  // A 1 x 1 picture needs far more than its pixels' bytes.
  Image dot(1, 1, Image::kRGBA8Bit, nullptr, 0);
  const RGBA8Bit clear{255, 255, 255, 0};
  dot.storageAs<RGBA8Bit>()->setPixel(0, 0, &clear);
  ASSERT_EQ(dot.writeJPG(spec("dot.jpg"), 100), 0);
  AFileSpec dotFile = spec("dot.jpg");
  Image dotBack(dotFile);
  EXPECT_LT(imageBytes(dotBack, 0, 0)[0], 3);  // alpha 0 writes black
  Image floats(1, 1, Image::kFLOATPix, nullptr, 0);
  EXPECT_EQ(floats.writeJPG(spec("f.jpg"), 90), -1);
  Image missingFolder(2, 2, Image::kRGB8Bit, nullptr, 0);
  EXPECT_EQ(missingFolder.writeJPG(AFileSpec((folder / "no/such/x.jpg").c_str(), 0, 0), 90), -1);
}

TEST_F(ImageFiles, ATruncatedJPEGKeepsItsDecodedRows) {
  const RGBPicture picture = patternPicture(64, 64);
  std::unique_ptr<Image> image(imageOf(picture));
  ASSERT_EQ(image->writeJPG(spec("whole.jpg"), 90), 0);
  auto bytes = readBytes(path("whole.jpg"));
  bytes.resize(bytes.size() / 2);
  writeBytes(path("half.jpg"), bytes);
  AFileSpec file = spec("half.jpg");
  DiagnosticsCapture messages;
  Image half(file);
  EXPECT_EQ(half.format(), Image::kRGB8Bit);
  EXPECT_TRUE(messages.contains("Premature end"));
}

// A JPEG cut anywhere past its header comes back at full size with the rows
// it lacks grey, but marked incomplete; libjpeg's warning goes to the
// diagnostics and nothing is printed.
TEST_F(ImageFiles, ACutJPEGIsWholeSizedButIncomplete) {
  const RGBPicture picture = patternPicture(64, 48);
  std::unique_ptr<Image> image(imageOf(picture));
  ASSERT_EQ(image->writeJPG(spec("whole.jpg"), 90), 0);
  const auto whole = readBytes(path("whole.jpg"));
  {
    Image read(1, 1, Image::kRGB8Bit, nullptr, 0);
    AFileSpec file = spec("whole.jpg");
    EXPECT_EQ(read.readJPG(file), Image::kReadComplete);
    EXPECT_FALSE(read.incomplete());
  }
  for (const double cut : {0.30, 0.45, 0.6, 0.75, 0.9, 0.99, 0.995}) {
    SCOPED_TRACE(cut);
    auto bytes = whole;
    bytes.resize(static_cast<size_t>(static_cast<double>(bytes.size()) * cut));
    writeBytes(path("cut.jpg"), bytes);
    AFileSpec file = spec("cut.jpg");
    DiagnosticsCapture messages;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Image read(1, 1, Image::kRGB8Bit, nullptr, 0);
    const int result = read.readJPG(file);
    Image constructed(file);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(result, Image::kReadIncomplete);
    for (Image* got : {&read, &constructed}) {
      EXPECT_TRUE(got->incomplete());
      EXPECT_EQ(got->format(), Image::kRGB8Bit);
      EXPECT_EQ(got->width, 64);
      EXPECT_EQ(got->height, 48);
    }
    EXPECT_TRUE(messages.contains("Premature end"));
    EXPECT_TRUE(messages.contains("ends before its picture does"));
    if (cut < 0.5) {
      // The bottom row is among the lost ones: grey.
      for (int x = 0; x < 64; ++x)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(imageBytes(read, x, 47)[c], 128, 1) << x;
    }
  }
  // A read after a cut one starts afresh.
  Image again(1, 1, Image::kRGB8Bit, nullptr, 0);
  AFileSpec file = spec("whole.jpg");
  EXPECT_EQ(again.readJPG(file), Image::kReadComplete);
  EXPECT_FALSE(again.incomplete());
}

// --- SGI ---

TEST_F(ImageFiles, SGIRoundTripAndTheTools) {
  const RGBPicture picture = patternPicture(19, 13);
  std::unique_ptr<Image> image(imageOf(picture));
  ASSERT_EQ(image->writeSGI(path("ours.sgi").c_str(), 0.0), 0);
  Image back(1, 1, Image::kRGB8Bit, nullptr, 0);
  ASSERT_EQ(back.readSGI(path("ours.sgi").c_str()), 0);
  EXPECT_TRUE(sameColours(back, picture));
  if (!haveTool("sgitopnm") || !haveTool("pnmtosgi")) GTEST_SKIP() << "netpbm is a test package";
  ASSERT_TRUE(runTool("sgitopnm " + path("ours.sgi") + " > " + path("back.ppm")));
  EXPECT_EQ(readPNM(path("back.ppm")).rgb, picture.rgb);
  writePPM(path("p.ppm"), picture);
  ASSERT_TRUE(runTool("pnmtosgi -verbatim " + path("p.ppm") + " > " + path("theirs.sgi")));
  Image theirs(1, 1, Image::kRGB8Bit, nullptr, 0);
  ASSERT_EQ(theirs.readSGI(path("theirs.sgi").c_str()), 0);
  EXPECT_TRUE(sameColours(theirs, picture));
  ASSERT_TRUE(runTool("pnmtosgi -rle " + path("p.ppm") + " > " + path("rle.sgi")));
  EXPECT_EQ(theirs.readSGI(path("rle.sgi").c_str()), -1);  // run-length files are not read
}

// --- PICT ---

TEST_F(ImageFiles, PICTRoundTripAndTheTools) {
  const RGBPicture picture = patternPicture(70, 9);
  std::unique_ptr<Image> image(imageOf(picture));
  ASSERT_EQ(image->writePICT(spec("ours.pict")), 0);
  AFileSpec file = spec("ours.pict");
  Image back(file);
  ASSERT_EQ(back.format(), Image::kRGB8Bit);
  EXPECT_TRUE(sameColours(back, picture));
  if (!haveTool("convert") || !haveTool("ppmtopict")) GTEST_SKIP() << "ImageMagick and netpbm are test packages";
  ASSERT_TRUE(runTool("convert " + path("ours.pict") + " " + path("back.ppm")));
  EXPECT_EQ(readPNM(path("back.ppm")).rgb, picture.rgb);
  writePPM(path("p.ppm"), picture);
  ASSERT_TRUE(runTool("convert ppm:- pict:- < " + path("p.ppm") + " > " + path("theirs.pict")));
  AFileSpec theirs = spec("theirs.pict");
  Image read(theirs);
  EXPECT_TRUE(sameColours(read, picture));
  // netpbm writes 8-bit indexed pictures, of at most 256 colours.
  const RGBPicture few = smoothPicture(64, 3);
  writePPM(path("few.ppm"), few);
  ASSERT_TRUE(runTool("ppmtopict < " + path("few.ppm") + " > " + path("indexed.pict")));
  AFileSpec indexed = spec("indexed.pict");
  Image readIndexed(indexed);
  EXPECT_TRUE(sameColours(readIndexed, few));
}

}  // namespace

namespace {

TEST_F(ImageFiles, PicturesLoadImageFilesThroughTheInstalledLoader) {
  InstallImageFileLoader();
  const RGBPicture picture = patternPicture(6, 4);
  std::unique_ptr<Image> image(imageOf(picture));
  ASSERT_EQ(image->writeTGA(spec("p.tga"), 0.0), 0);
  AFileSpec file = spec("p.tga");
  std::vector<unsigned char> rgb(6 * 4 * 3);
  ASSERT_EQ(GetImageFileLoader()(&file, 6, 4, rgb.data()), 0);
  EXPECT_EQ(rgb, picture.rgb);
  AFileSpec missing = spec("missing.tga");
  EXPECT_EQ(GetImageFileLoader()(&missing, 6, 4, rgb.data()), -1);
}

}  // namespace
