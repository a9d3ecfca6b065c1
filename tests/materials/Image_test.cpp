/*
 * Exercises Image through its public calls: building by format or from a file, swapping to disk,
 * recognising file types, and the pixel operations from resampling to compositing. Tests write
 * typed pixels through storageAs<T>() or colours through setPixel, run one operation, then read
 * single pixels back and compare them with values worked out by hand. storageAs must name the
 * pixel type that matches the image's format. crop and createARGB return new images, which the
 * tests take into unique_ptr, while over, premultiply and mirrorY change the image they are called
 * on. Soft failures come back as -1, whereas impossible formats and sizes raise a failure with a
 * kind.
 */
#include "materials/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>

#include "../core/ScratchFolder.h"
#include "tests/support/FailureExpect.h"
#include "tests/ui/toolkit/PicturePixels.h"

namespace {

using halvoren_test::ScratchFolder;

TEST(Image, ChannelsAndBitsChooseTheFormat) {
  Image rgb(10, 10, 3, 8, "picture.tga", 0, false);
  EXPECT_EQ(rgb.format(), Image::kRGB8Bit);
  EXPECT_STREQ(rgb.name(), "picture.tga");
  EXPECT_STREQ(rgb.file().name, "picture.tga");
  Image depth(4, 3, 1, 32, nullptr, 0, true);
  EXPECT_EQ(depth.format(), Image::kFLOATPix);
  ASSERT_NE(depth.depth(), nullptr);
  // Index 11 is the last of the 4 x 3 floats, so this also shows that the buffer is zeroed to its
  // end.
  EXPECT_EQ(depth.depth()[11], 0.0);
  EXPECT_FAILURE(Image(10, 10, 2, 8, nullptr, 0, false), eFailureKind::kBaseError);
  EXPECT_FAILURE(Image(10, 10, static_cast<Image::eImgFormat>(9), AFileSpec("x", 0, 0), 50, 50, 1),
                 eFailureKind::kBaseError);
}

TEST(Image, SizesAreRefusedBeforeAnyAllocation) {
  // 2^60 pixels of four floats come to 2^64 bytes, which a 64-bit product would wrap to 0, so the
  // size has to be refused before it is multiplied out carelessly.
  EXPECT_FAILURE(Image(1 << 30, 1 << 30, Image::kRGBAFloat, nullptr, 0), eFailureKind::kAllocation);
  // The pixels need 3,000,000 bytes. With a budget of 1,000,000 the constructor fails, while
  // 2,024,000 in the next test is enough to work from a swap file.
  EXPECT_FAILURE(Image(1000, 1000, Image::kRGB8Bit, nullptr, 1000000), eFailureKind::kAllocation);
  // A negative width does not fail: it is held at 0, and every coordinate then lies outside the
  // image.
  Image negative(-5, 3, Image::kRGB8Bit, nullptr, 0);
  EXPECT_EQ(negative.width, 0);
  Color c(1, 1, 1, 1);
  EXPECT_EQ(negative.setPixel(0, 0, c), -1);
}

TEST(Image, AboveItsBudgetAnImageLivesInASwapFileWithTheSamePixels) {
  Image big(1000, 1000, Image::kRGB8Bit, nullptr, 2024000);
  auto* tiled = big.storageAs<RGB8Bit>();
  ASSERT_EQ(tiled->pixels, nullptr);
  ASSERT_NE(tiled->cache, nullptr);
  EXPECT_EQ(big.getPixelBuffer(), nullptr);
  // One byte more than the 3,000,000 the pixels take, so the image stays in memory and has a plain
  // buffer.
  Image small(1000, 1000, Image::kRGB8Bit, nullptr, 3000001);
  EXPECT_NE(small.getPixelBuffer(), nullptr);

  // The same writes in memory and in a swap file holding 3 tiles read back alike.
  Image inMemory(600, 600, Image::kRGB8Bit, nullptr, 0);
  // The last term is 3 tiles of 2500 pixels at 3 bytes, 22,500 bytes. The total of 1,046,500 is
  // still below the 1,080,000 bytes of the whole image, which is what forces the swap file.
  Image swapped(600, 600, Image::kRGB8Bit, nullptr, 1024000 + 3 * 3 * 2500);
  ASSERT_EQ(swapped.getPixelBuffer(), nullptr);
  std::mt19937 random(7);
  for (int k = 0; k < 5000; ++k) {
    const int x = random() % 600, y = random() % 600;
    // The order in which the arguments draw from the generator is unspecified, but both images
    // receive the same finished colour, so the comparison does not depend on it.
    Color c((random() % 256) / 255.0f, (random() % 256) / 255.0f, 0.5f, 1.0f);
    inMemory.setPixel(x, y, c);
    swapped.setPixel(x, y, c);
  }
  // Mirroring pairs rows from opposite ends of the image, far more than three tiles hold, so tiles
  // changed earlier must survive being swapped out and read again.
  swapped.mirrorY();
  inMemory.mirrorY();
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 600; ++x) {
      RGB8Bit a, b;
      inMemory.storageAs<RGB8Bit>()->getPixel(x, y, &a);
      swapped.storageAs<RGB8Bit>()->getPixel(x, y, &b);
      ASSERT_EQ(a, b) << x << ", " << y;
    }
}

TEST(Image, FileTypesByExtension) {
  const struct {
    const char* name;
    int type;
  } cases[] = {{"a.JPEG", Image::kJPEGFile}, {"b.shd", Image::kShadowFile},  {"noextension", Image::kUnknownFile},
               {"c.tga", Image::kTargaFile}, {"d.Targa", Image::kTargaFile}, {"e.rgba", Image::kSGIFile},
               {"f.pct", Image::kPICTFile},  {"g.tiff", Image::kTIFFFile},   {"h.png", Image::kUnknownFile}};
  // None of these files is created here, so the answer has to come from the name alone; the
  // mixed-case entries show that case is ignored.
  for (const auto& c : cases) {
    AFileSpec file(c.name, 0, 0);
    EXPECT_EQ(Image::getImageType(file), c.type) << c.name;
  }
  AFileSpec empty;
  EXPECT_EQ(Image::getImageType(empty), Image::kUnknownFile);
}

TEST(Image, FilesWithoutTypeOrKnownExtensionAreJudgedByContent) {
  ScratchFolder scratch;
  Image image(5, 3, Image::kRGB8Bit, nullptr, 0);
  ASSERT_EQ(image.writeTGA(AFileSpec((scratch / "typed.tga").c_str(), 0, 0), 0.0), 0);
  ASSERT_EQ(image.writeJPG(AFileSpec((scratch / "typed.jpg").c_str(), 0, 0), 80), 0);
  // Plain copies carry no type code, and their names say nothing.
  const struct {
    const char* from;
    const char* to;
    int type;
  } cases[] = {{"typed.tga", "render.bin", Image::kTargaFile}, {"typed.jpg", "photo", Image::kJPEGFile}};
  for (const auto& c : cases) {
    std::filesystem::copy_file(scratch / c.from, scratch / c.to);
    AFileSpec file((scratch / c.to).c_str(), 0, 0);
    EXPECT_EQ(Image::getImageType(file), c.type) << c.to;
    // Reading goes by content as well: the width of 5 can only come from decoding the copied file.
    Image read(file);
    EXPECT_EQ(read.width, 5) << c.to;
  }
  halvoren_test::writeFile(scratch / "notes", "plain words, no picture");
  AFileSpec notes((scratch / "notes").c_str(), 0, 0);
  EXPECT_EQ(Image::getImageType(notes), Image::kUnknownFile);
}

// A format 1 image whose pixel (x, y) is (x, y, x + y, 255).
std::unique_ptr<Image> gradient(int w, int h) {
  auto image = std::make_unique<Image>(w, h, Image::kRGBA8Bit, nullptr, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Red and green step by 10 for each column and row, so a pixel tells where it came from.
      // Coordinates above 25 would wrap the byte.
      const RGBA8Bit p{uint8_t(x * 10), uint8_t(y * 10), uint8_t(x + y), 255};
      image->storageAs<RGBA8Bit>()->setPixel(x, y, &p);
    }
  return image;
}

TEST(Image, ResampleAveragesWhenShrinkingAndReplicatesWhenEnlarging) {
  auto source = gradient(4, 4);
  Image half(2, 2, Image::kRGBA8Bit, nullptr, 0);
  ASSERT_EQ(source->resample(&half), 0);
  RGBA8Bit p;
  half.storageAs<RGBA8Bit>()->getPixel(1, 0, &p);
  // Red averages 20 and 30, green 0 and 10, and blue 2, 3, 3 and 4.
  EXPECT_EQ(p, (RGBA8Bit{25, 5, 3, 255}));  // the mean of x 2..3, y 0..1
  auto tiny = gradient(2, 2);
  Image twice(4, 4, Image::kRGBA8Bit, nullptr, 0);
  tiny->resample(&twice);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      RGBA8Bit q, r;
      twice.storageAs<RGBA8Bit>()->getPixel(x, y, &q);
      tiny->storageAs<RGBA8Bit>()->getPixel(x / 2, y / 2, &r);
      EXPECT_EQ(q, r) << x << ", " << y;
    }
}

TEST(Image, CropCopiesAWindowAndKeepsItInside) {
  auto source = gradient(5, 4);
  // A width and height of 0 ask for the whole image.
  std::unique_ptr<Image> all(source->crop(0, 0, 0, 0, false));
  RGBA8Bit p;
  all->storageAs<RGBA8Bit>()->getPixel(4, 3, &p);
  EXPECT_EQ(p, (RGBA8Bit{40, 30, 7, 255}));
  // Columns 3 to 5 would run past the last column, 4, so the window keeps its width and shifts;
  // its first pixel is source pixel (2, 1).
  std::unique_ptr<Image> window(source->crop(3, 1, 3, 2, false));  // moved left to start at column 2
  window->storageAs<RGBA8Bit>()->getPixel(0, 0, &p);
  EXPECT_EQ(p, (RGBA8Bit{20, 10, 3, 255}));
  std::unique_ptr<Image> wide(source->crop(0, 0, 50, 50, false));  // wider than the image: cut to it
  EXPECT_EQ(wide->width, 5);
  EXPECT_EQ(wide->height, 4);
  std::unique_ptr<Image> flipped(source->crop(0, 0, 0, 0, true));
  flipped->storageAs<RGBA8Bit>()->getPixel(0, 0, &p);
  // Green 30 belongs to source row 3, so the last argument turns the rows upside down.
  EXPECT_EQ(p.g, 30);
}

TEST(Image, OverCompositesBelowIntoThisImage) {
  Image top(3, 1, Image::kRGBA8Bit, nullptr, 0);
  const RGBA8Bit pixels[] = {{10, 20, 30, 255}, {10, 20, 30, 0}, {100, 0, 0, 128}};
  for (int x = 0; x < 3; ++x) top.storageAs<RGBA8Bit>()->setPixel(x, 0, &pixels[x]);
  Image below(3, 1, Image::kRGB8Bit, nullptr, 0);
  for (int x = 0; x < 3; ++x) {
    const RGB8Bit b{200, 200, 200};
    below.storageAs<RGB8Bit>()->setPixel(x, 0, &b);
  }
  ASSERT_EQ(top.over(&below), 0);
  RGBA8Bit p;
  top.storageAs<RGBA8Bit>()->getPixel(0, 0, &p);
  EXPECT_EQ(p, pixels[0]);
  top.storageAs<RGBA8Bit>()->getPixel(1, 0, &p);
  // Alpha 0 is a case of its own: the colour below replaces this one, where adding the two would
  // give 210, 220, 230.
  EXPECT_EQ(p, (RGBA8Bit{200, 200, 200, 0}));  // below without alpha leaves alpha alone
  top.storageAs<RGBA8Bit>()->getPixel(2, 0, &p);
  // The top colour counts as already multiplied by its alpha: 100 + 200 * 127 / 255 = 199.6, and
  // 99.6 for the other channels, both cut down to whole numbers.
  EXPECT_EQ(p, (RGBA8Bit{199, 99, 99, 128}));
  Image other(2, 1, Image::kRGB8Bit, nullptr, 0);
  EXPECT_EQ(top.over(&other), -1);
}

TEST(Image, PremultiplyAndARGBCopies) {
  Image image(1, 2, Image::kRGBA8Bit, nullptr, 0);
  const RGBA8Bit bottom{200, 100, 51, 128}, topRow{1, 2, 3, 255};
  image.storageAs<RGBA8Bit>()->setPixel(0, 0, &bottom);
  image.storageAs<RGBA8Bit>()->setPixel(0, 1, &topRow);
  std::unique_ptr<Image> argb(image.createARGB(true));
  ARGB8Bit q;
  argb->storageAs<ARGB8Bit>()->getPixel(0, 0, &q);
  // The copy's first row is the source's second, so true flips the rows; alpha moves to the front.
  EXPECT_EQ(q, (ARGB8Bit{255, 1, 2, 3}));
  image.premultiply();
  RGBA8Bit p;
  image.storageAs<RGBA8Bit>()->getPixel(0, 0, &p);
  // 51 * 128 / 255 is 25.6, so the 25 shows that products are truncated, not rounded. Alpha itself
  // is unchanged.
  EXPECT_EQ(p, (RGBA8Bit{100, 50, 25, 128}));
}

TEST(Image, GenericAccessThroughColour) {
  Image floats(2, 2, Image::kRGBAFloat, nullptr, 0);
  // The 9s are a marker: they show below that a refused read leaves the output colour untouched.
  Color c(0.25f, 0.5f, 0.75f, 1.0f), out(9, 9, 9, 9);
  EXPECT_EQ(floats.setPixel(1, 1, c), 0);
  EXPECT_EQ(floats.getPixel(1, 1, &out), -1);  // no colour read-out for float pixels
  EXPECT_EQ(out.r, 9.0f);
  Image wide(2, 2, Image::kRGBA16Bit, nullptr, 0);
  wide.setPixel(0, 0, c);
  EXPECT_EQ(wide.getPixel(0, 0, &out), 0);
  EXPECT_NEAR(out.g, 0.5f, 1e-4);
  AFileSpec nothing("missing.xyz", 0, 0);
  // A file that cannot be read gives an image without pixels instead of a failure, and its calls
  // then return -1.
  Image none(nothing);
  EXPECT_EQ(none.format(), Image::kNoPixels);
  EXPECT_EQ(none.getPixel(0, 0, &out), -1);
  EXPECT_EQ(none.mirrorY(), -1);
}

}  // namespace

namespace {

TEST(Image, QrPicturesAreBlendedOnBlackOrABackground) {
  Image image(3, 3, Image::kRGBA8Bit, nullptr, 0);
  const RGBA8Bit edge{10, 20, 30, 255}, middle{200, 100, 50, 128};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) image.storageAs<RGBA8Bit>()->setPixel(x, y, &edge);
  image.storageAs<RGBA8Bit>()->setPixel(1, 1, &middle);
  // The picture's fourth byte is never written: a new picture keeps its 0xFF.
  std::unique_ptr<qrPicture> plain(image.createQrPicture(nullptr, nullptr, false));
  ASSERT_TRUE(plain);
  EXPECT_EQ(pictest::pixel(*plain, 1, 1), 0xFF643219u);  // 200, 100, 50 times 128 / 255
  EXPECT_EQ(pictest::pixel(*plain, 0, 2), 0xFF0A141Eu);
  std::unique_ptr<qrPicture> bordered(image.createQrPicture(nullptr, nullptr, true));
  EXPECT_EQ(pictest::pixel(*bordered, 0, 2), 0xFF000000u);
  EXPECT_EQ(pictest::pixel(*bordered, 1, 1), 0xFF643219u);
  // Over a blue background the half-covered pixel takes half the blue.
  Image blue(3, 3, Image::kRGBA8Bit, nullptr, 0);
  const RGBA8Bit b{0, 0, 255, 255};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) blue.storageAs<RGBA8Bit>()->setPixel(x, y, &b);
  qrPicture given(3, 3, 24);
  // A picture passed in is filled and returned itself, so the result must not go into a unique_ptr
  // as the new pictures do.
  EXPECT_EQ(image.createQrPicture(&blue, &given, false), &given);
  EXPECT_EQ(pictest::pixel(given, 1, 1), 0xFF643298u);  // blue 50 * 0.502 + 255 * 0.498 = 152
  // Other formats leave the picture as it was.
  Image grey(3, 3, Image::kRGB8Bit, nullptr, 0);
  std::unique_ptr<qrPicture> white(grey.createQrPicture(nullptr, nullptr, false));
  EXPECT_EQ(pictest::pixel(*white, 1, 1), 0xFFFFFFFFu);
}

TEST(Image, ClearPixelsKeepsTheSizeAndFormat) {
  Image image(4, 2, Image::kRGBA8Bit, nullptr, 0);
  image.clearPixels();
  EXPECT_EQ(image.getPixelBuffer(), nullptr);
  // Typed storage is gone too, so callers must check for null after clearing even though the size
  // and format still look valid.
  EXPECT_EQ(image.storageAs<RGBA8Bit>(), nullptr);
  EXPECT_EQ(image.width, 4);
  EXPECT_EQ(image.format(), Image::kRGBA8Bit);
  Color c;
  EXPECT_EQ(image.getPixel(1, 1, &c), -1);
}

}  // namespace
