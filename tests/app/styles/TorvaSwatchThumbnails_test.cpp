// Swatch thumbnails and the material swatch's edits: the thumbnail in each
// kind's record through memory and a file, the forms a record may hold,
// when a thumbnail is rebuilt, the setters with their undo steps, the map
// setters, and the object-style bin's selection of unused styles.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/api/VeskPutMember.h"
#include "app/styles/TorvaSwatches.h"
#include "app/styles/TorvaStyleList.h"
#include "app/undo/VeskUndo.h"
#include "core/AFileSpec.h"
#include "core/CommandIO.h"
#include "materials/ImageMap.h"
#include "materials/MaterialX.h"
#include "scene/LightX.h"
#include "scene/ObjectX.h"
#include "scene/ObjectXStyle.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/styles/SwatchTestSupport.h"
#include "ui/toolkit/qrColor.h"
#include "ui/toolkit/qrPicture.h"

using namespace apptest;
using swatchtest::load;
using swatchtest::save;
using swatchtest::Stream;

namespace {

// A picture whose pixels tell their place: red x, green y, blue x + y.
qrPicture* gradient(int w, int h, int step = 20) {
  // Pixels are four bytes: an unused 0, then red, green and blue. Blue is halved, so with step 20
  // the pixel at 3,1 holds 0, 60, 20, 40. Values past 255 would wrap, so larger pictures need a
  // smaller step. The caller owns the picture.
  auto* p = new qrPicture(w, h, 0);
  p->LockQrPixels();
  for (int y = 0; y < h; ++y) {
    unsigned char* row = p->GetPtrToDIBBits(0, y);
    for (int x = 0; x < w; ++x) {
      row[4 * x] = 0;
      row[4 * x + 1] = static_cast<unsigned char>(step * x);
      row[4 * x + 2] = static_cast<unsigned char>(step * y);
      row[4 * x + 3] = static_cast<unsigned char>(step * (x + y) / 2);
    }
  }
  p->UnlockQrPixels();
  return p;
}

// The four bytes of a pixel.
std::vector<unsigned char> pixel(qrPicture& p, long x, long y) {
  // The bytes are copied out before the unlock, as the address is meant for use under the lock. A
  // place without an address gives an empty vector.
  p.LockQrPixels();
  const unsigned char* at = p.GetPtrToDIBBits(x, y);
  std::vector<unsigned char> out = at ? std::vector<unsigned char>(at, at + 4) : std::vector<unsigned char>();
  p.UnlockQrPixels();
  return out;
}

// The largest difference of red, green and blue between two pictures of
// one size (-1 when the sizes differ).
int largestDifference(qrPicture& a, qrPicture& b) {
  if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return -1;
  // The loops below start at byte 1, since byte 0 carries no colour. Equal pictures give 0.
  int worst = 0;
  for (long y = 0; y < a.GetHeight(); ++y)
    for (long x = 0; x < a.GetWidth(); ++x)
      for (int c = 1; c < 4; ++c) worst = std::max(worst, std::abs(pixel(a, x, y)[c] - pixel(b, x, y)[c]));
  return worst;
}

// Built from the byte range and not from a C string, so zero bytes inside a picture do not end the
// text.
std::string raw(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::vector<unsigned char> jpegOf(qrPicture& p) {
  std::vector<unsigned char> out(static_cast<size_t>(qrPicture::JPEGBufferSize(p.GetWidth(), p.GetHeight())));
  // Goes in as the room in the buffer and comes back as the number of bytes written, to which the
  // vector is then cut.
  long size = static_cast<long>(out.size());
  EXPECT_EQ(p.CompressToJPEG(out.data(), &size, 100), 0);
  out.resize(static_cast<size_t>(size));
  return out;
}

// A record's thumbnail part taken apart: the text before the JPEG bytes,
// the bytes, and the text after them.
struct SplitRecord {
  std::string head, jpeg, tail;
};

// The text with each line's indentation taken off.
std::string unindented(const std::string& text) {
  // Only spaces at the start of a line are dropped; line breaks and blank lines stay. The tests
  // use it on the text around a JPEG and never on the JPEG itself, where a space byte after a
  // newline byte would be lost.
  std::string out;
  bool lineStart = true;
  for (char c : text) {
    if (lineStart && c == ' ') continue;
    lineStart = c == '\n';
    out += c;
  }
  return out;
}

// Cuts by the byte count in the record, because JPEG data may itself hold newlines. For
// "JPEGBinaryThumbnail\n6\n" the head ends after the "6" line, the next 6 bytes are the picture
// and the rest is the tail. A record without the keyword comes back whole as the head.
SplitRecord split(const std::string& record) {
  const std::string keyword = "JPEGBinaryThumbnail\n";
  const size_t at = record.find(keyword);
  if (at == std::string::npos) return {record, "", ""};
  const size_t countEnd = record.find('\n', at + keyword.size());
  const size_t count = std::stoul(record.substr(at + keyword.size(), countEnd - at - keyword.size()));
  return {record.substr(0, countEnd + 1), record.substr(countEnd + 1, count), record.substr(countEnd + 1 + count)};
}

class ThumbnailRecordTest : public AppTest {
 protected:
  MaterialX* gold(SceneX* in = nullptr) {
    MaterialX* m = material("Gold", in);
    m->setDiffuse(Color(0.9f, 0.7f, 0.1f));
    m->setSpecular(42, 0.8);
    return m;
  }
  // One swatch of each kind, with a thumbnail.
  std::unique_ptr<TorvaStyle> swatchOfKind(const std::string& kind, SceneX& in) {
    // The kind must be one of the four words below; another one would leave no swatch to give a
    // picture to.
    std::unique_ptr<TorvaStyle> s;
    if (kind == "material") s = std::make_unique<TorvaMaterialStyle>(&in, gold(&in), ePutKeepExisting);
    if (kind == "light") s = std::make_unique<TorvaLightStyle>(&in, new LightX(&in, "Key"), ePutKeepExisting);
    if (kind == "object style")
      s = std::make_unique<TorvaObjectStyle>(&in, new ObjectXStyle(&in, "Chrome", ObjectXStyle::kAllParts), true,
                                             ePutKeepExisting);
    if (kind == "lighting style") {
      // This scene ends with the block, before the swatch is saved, so the test depends on the
      // constructor keeping no pointer to it.
      SceneX lights("lights");
      new LightX(&lights, "Fill");
      s = std::make_unique<TorvaLightingStyle>(&in, &lights);
    }
    // With step 6 the 8 x 6 picture stays between 0 and 42 and changes gently, which keeps the
    // JPEG loss within the tolerance the round trip allows.
    s->SetRendering(gradient(8, 6, 6));
    return s;
  }
  // The counterpart of swatchOfKind for reading: a swatch without member or picture, so whatever
  // it holds after a load came from the record. Any word other than the first three gives a
  // lighting style.
  std::unique_ptr<TorvaStyle> emptyOfKind(const std::string& kind, SceneX& in) {
    if (kind == "material") return std::make_unique<TorvaMaterialStyle>(&in);
    if (kind == "light") return std::make_unique<TorvaLightStyle>(&in);
    if (kind == "object style") return std::make_unique<TorvaObjectStyle>(&in);
    return std::make_unique<TorvaLightingStyle>(&in, nullptr);
  }
};

class ThumbnailRoundTrip : public ThumbnailRecordTest,
                           public ::testing::WithParamInterface<std::tuple<const char*, Stream>> {};

// Four kinds times two streams make eight runs of each test in the suite.
INSTANTIATE_TEST_SUITE_P(KindsAndStreams, ThumbnailRoundTrip,
                         ::testing::Combine(::testing::Values("material", "light", "object style", "lighting style"),
                                            ::testing::Values(Stream::Memory, Stream::File)),
                         [](const auto& p) {
                           // Test names may hold no spaces, so "object style" read from a file
                           // becomes "object_style_file".
                           std::string n = std::string(std::get<0>(p.param)) +
                                           (std::get<1>(p.param) == Stream::Memory ? "_memory" : "_file");
                           for (char& c : n)
                             if (c == ' ') c = '_';
                           return n;
                         });

TEST_P(ThumbnailRoundTrip, TheThumbnailLeadsTheRecordAndReadsBack) {
  const std::string kind = std::get<0>(GetParam());
  const Stream stream = std::get<1>(GetParam());
  std::unique_ptr<TorvaStyle> swatch = swatchOfKind(kind, scene);
  const std::string first = save(*swatch, stream);
  const SplitRecord parts = split(first);
  EXPECT_EQ(unindented(parts.head),
            "ThumbnailSize 8 6\n\nJPEGBinaryThumbnail\n" + std::to_string(parts.jpeg.size()) + "\n");
  // The four checks that follow look at two bytes at each end: a JPEG stream opens with ff d8 and
  // closes with ff d9. Together with the count in the head they show that the stream was written
  // whole.
  ASSERT_GE(parts.jpeg.size(), 4u);
  EXPECT_EQ(static_cast<unsigned char>(parts.jpeg[0]), 0xff);
  EXPECT_EQ(static_cast<unsigned char>(parts.jpeg[1]), 0xd8);
  EXPECT_EQ(static_cast<unsigned char>(parts.jpeg[parts.jpeg.size() - 2]), 0xff);
  EXPECT_EQ(static_cast<unsigned char>(parts.jpeg.back()), 0xd9);
  // The record's next line begins right after the last byte: the payload,
  // or first the description of the kinds that keep one.
  const bool described = kind == "object style" || kind == "lighting style";
  // Searching backwards from position 0 can match only at the very start, so this asks whether the
  // tail begins with the expected word. A stray newline after the picture bytes would fail it.
  EXPECT_EQ(unindented(parts.tail).rfind(described ? "Description \"" : "begin SceneX", 0), 0u);
  EXPECT_NE(parts.tail.find("begin SceneX"), std::string::npos);

  // Reading into a second scene ensures that a member found there came from the record and not
  // from the scene that was saved.
  SceneX other("other");
  std::unique_ptr<TorvaStyle> copy = emptyOfKind(kind, other);
  std::string message;
  ASSERT_EQ(load(*copy, first, stream, &message), 0) << message;
  ASSERT_NE(copy->PeekRendering(), nullptr);
  EXPECT_FALSE(copy->IsRenderingDirty());
  // JPEG does not keep pixels exactly, hence a tolerance of 8 per colour and not equality.
  EXPECT_LE(largestDifference(*copy->PeekRendering(), *swatch->PeekRendering()), 8);
  // The swatch-file reader binds the payload's member; so does this test.
  SceneMember* member = kind == "material" ? other.material("Gold")
                        : kind == "light"  ? other.light("Key")
                                           : other.objectStyle("Chrome");
  // A lighting style is left out because its payload is a scene of lights, not a single named
  // member.
  if (kind != "lighting style") {
    ASSERT_NE(member, nullptr);
    copy->SetNameTag(member->getNameTag(), nullptr);
  }
  // Read and written again, the text around the picture stays the same.
  const SplitRecord again = split(save(*copy, stream));
  // The picture is compressed a second time from decoded pixels, so its byte count may change; the
  // head is checked against the new count, while the tail must match exactly.
  EXPECT_EQ(unindented(again.head),
            "ThumbnailSize 8 6\n\nJPEGBinaryThumbnail\n" + std::to_string(again.jpeg.size()) + "\n");
  EXPECT_EQ(again.tail, parts.tail);
}

// A record of each thumbnail form over a 2 x 1 picture; the pixels read.
struct FormCase {
  const char* name;
  int platform;
  std::string body;
  // Empty for the JPEG forms, which are compared with the source picture within a tolerance
  // instead.
  std::vector<unsigned char> pixels;  // 8 bytes: both pixels as stored
};

TEST_F(ThumbnailRecordTest, EveryFormFillsThePicture) {
  // Two pixels: 0, 0, 0, 0 and 0, 8, 0, 4.
  std::unique_ptr<qrPicture> source(gradient(2, 1, 8));
  const std::vector<unsigned char> jpeg = jpegOf(*source);
  // Two digits for each byte, high half first. The hex form's count line gives the number of
  // digits, which is twice the number of bytes.
  std::string hex;
  for (unsigned char b : jpeg) {
    static const char digits[] = "0123456789abcdef";
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  // The expected pixels show the row layouts. With platform 1 a pixel has four bytes, taken as
  // they stand. With platform 0 it has three and byte 0 is filled with 0; the hex form keeps their
  // order (11 22 33 gives 0 11 22 33), while the binary form turns it round (1 2 3 gives 0 3 2 1).
  const FormCase cases[] = {
      {"hex rows", 1, "Thumbnail\n\n 0011223344556677\n", {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}},
      {"hex rows of three", 0, "Thumbnail\n\n 112233445566\n", {0, 0x11, 0x22, 0x33, 0, 0x44, 0x55, 0x66}},
      {"binary rows", 1, "BinaryThumbnail\n" + raw({0, 1, 2, 3, 0, 5, 6, 7}), {0, 1, 2, 3, 0, 5, 6, 7}},
      {"binary rows of three", 0, "BinaryThumbnail\n" + raw({1, 2, 3, 4, 5, 6}), {0, 3, 2, 1, 0, 6, 5, 4}},
      {"hex jpeg", 1, "JPEGThumbnail\n\n" + std::to_string(hex.size()) + "\n " + hex + "\n", {}},
      {"binary jpeg", 1, "JPEGBinaryThumbnail\n" + std::to_string(jpeg.size()) + "\n" + raw(jpeg), {}},
  };
  // The platform is a static that other readers share, so its value is kept here and put back
  // after the loop.
  const int platform = CommandIO::filePlatform;
  for (const FormCase& c : cases) {
    CommandIO::filePlatform = c.platform;
    TorvaObjectStyle swatch(&scene);
    std::string message;
    // The NeedsUpdate line behind the picture proves that the reader took exactly the picture's
    // bytes: one too many or too few and this line would not be recognised.
    EXPECT_EQ(load(swatch, "ThumbnailSize 2 1\n\n" + c.body + "NeedsUpdate 1\n", Stream::Memory, &message), 0)
        << c.name << " " << message;
    EXPECT_TRUE(swatch.GetNeedsUpdate()) << c.name;
    qrPicture* p = swatch.PeekRendering();
    ASSERT_NE(p, nullptr) << c.name;
    EXPECT_FALSE(swatch.IsRenderingDirty()) << c.name;
    if (c.pixels.empty()) {
      EXPECT_LE(largestDifference(*p, *source), 8) << c.name;
      continue;
    }
    std::vector<unsigned char> got = pixel(*p, 0, 0);
    const std::vector<unsigned char> second = pixel(*p, 1, 0);
    got.insert(got.end(), second.begin(), second.end());
    EXPECT_EQ(got, c.pixels) << c.name;
  }
  CommandIO::filePlatform = platform;
}

TEST_F(ThumbnailRecordTest, AStreamThatDoesNotDecodeDropsTheThumbnailAndReadingGoesOn) {
  TorvaObjectStyle swatch(&scene);
  // Begins and ends like a JPEG but has no image in between, so it is the decoding that fails. The
  // count of 6 is right, which lets the reader find the next line.
  const std::string junk = raw({0xff, 0xd8, 1, 2, 0xff, 0xd9});
  ASSERT_EQ(load(swatch, "ThumbnailSize 2 1\n\nJPEGBinaryThumbnail\n6\n" + junk + "NeedsUpdate 1\n"), 0);
  EXPECT_EQ(swatch.PeekRendering(), nullptr);
  EXPECT_TRUE(swatch.IsRenderingDirty());
  EXPECT_TRUE(swatch.GetNeedsUpdate());
  // A stream of another picture size is refused the same way.
  std::unique_ptr<qrPicture> bigger(gradient(4, 4));
  // A valid stream this time, but of 4 x 4 pixels under a size line that says 2 x 1.
  const std::vector<unsigned char> jpeg = jpegOf(*bigger);
  TorvaObjectStyle other(&scene);
  ASSERT_EQ(load(other, "ThumbnailSize 2 1\n\nJPEGBinaryThumbnail\n" + std::to_string(jpeg.size()) + "\n" + raw(jpeg)),
            0);
  EXPECT_EQ(other.PeekRendering(), nullptr);
}

TEST_F(ThumbnailRecordTest, SizesBeyondACellPictureAreRefusedBeforeAnything) {
  // Each text holds nothing but the size line, so the failure comes from the size itself and not
  // from missing picture data.
  for (const char* text : {"ThumbnailSize 1025 10\n", "ThumbnailSize 10 5000\n", "ThumbnailSize 2 -1\n"}) {
    TorvaObjectStyle swatch(&scene);
    std::string message;
    EXPECT_NE(load(swatch, text, Stream::Memory, &message), 0) << text;
    EXPECT_EQ(swatch.PeekRendering(), nullptr) << text;
  }
}

TEST_F(ThumbnailRecordTest, AnOldWideObjectStyleThumbnailKeepsItsMiddle) {
  // Red holds the column and green the row, so a pixel read back tells which place of the wide
  // picture it came from.
  std::string rows;
  for (int y = 0; y < 73; ++y)
    for (int x = 0; x < 110; ++x) rows += raw({0, static_cast<unsigned char>(x), static_cast<unsigned char>(y), 9});
  TorvaObjectStyle swatch(&scene);
  std::string message;
  const int platform = CommandIO::filePlatform;
  // Selects rows of four bytes a pixel, the layout in which the rows above were built.
  CommandIO::filePlatform = 1;
  const int status = load(swatch, "ThumbnailSize 110 73\n\nBinaryThumbnail\n" + rows + "end TorvaObjectStyle\n",
                          Stream::Memory, &message);
  // Put back before the assertion, which would leave the test on a failed load and let the changed
  // platform reach later tests.
  CommandIO::filePlatform = platform;
  ASSERT_EQ(status, 0) << message;
  qrPicture* p = swatch.PeekRendering();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetWidth(), 64);
  EXPECT_EQ(p->GetHeight(), 73);
  // Going from 110 to 64 columns drops 46, which is 23 on each side. Column 0 therefore shows the
  // old column 23 and column 63 the old 86. The height is kept, so row 72 is still 72.
  EXPECT_EQ(pixel(*p, 0, 0)[1], 23);
  EXPECT_EQ(pixel(*p, 63, 72)[1], 86);
  EXPECT_EQ(pixel(*p, 63, 72)[2], 72);
}

TEST_F(ThumbnailRecordTest, CopiesAndSentStylesCarryTheThumbnail) {
  TorvaMaterialStyle from(&scene, gold(), ePutKeepExisting);
  from.SetRendering(gradient(5, 5));
  TorvaMaterialStyle copy(&scene, &from, "Copy", ePutRenamed);
  ASSERT_NE(copy.PeekRendering(), nullptr);
  // Equal pixels but different pictures: each swatch has its own, so replacing one leaves the
  // other alone.
  EXPECT_NE(copy.PeekRendering(), from.PeekRendering());
  EXPECT_EQ(largestDifference(*copy.PeekRendering(), *from.PeekRendering()), 0);
  EXPECT_FALSE(copy.IsRenderingDirty());
  // Sending a swatch without a picture leaves the target without one, dirty.
  TorvaMaterialStyle bare(&scene, material("Bare"), ePutKeepExisting);
  // The copy has a picture at this point, so the null below shows that sending removes the
  // target's old one instead of leaving it to show the wrong material.
  bare.SendStyle(&copy);
  EXPECT_EQ(copy.PeekRendering(), nullptr);
  EXPECT_TRUE(copy.IsRenderingDirty());
  from.SendStyle(&copy);
  ASSERT_NE(copy.PeekRendering(), nullptr);
  EXPECT_FALSE(copy.IsRenderingDirty());
}

// A thumbnail renderer that counts its calls and paints a picture of the
// size asked for.
int gRenders = 0;
qrPicture* countingRenderer(TorvaStyle&, long w, long h) {
  // The renderer is a plain function and has no object to count in, hence the global. The new
  // picture passes to the swatch that asked for it.
  ++gRenders;
  return new qrPicture(w, h, 0);
}

class RenderingCacheTest : public ThumbnailRecordTest {
 protected:
  void SetUp() override {
    ThumbnailRecordTest::SetUp();
    // The count is global and would otherwise carry over from the test before.
    gRenders = 0;
    TorvaStyle::SetThumbnailRenderer(countingRenderer);
  }
  void TearDown() override {
    // The renderer is set for the whole class and not for one swatch, so it has to be taken out
    // again or later tests would draw through the counting one.
    TorvaStyle::SetThumbnailRenderer(nullptr);
    ThumbnailRecordTest::TearDown();
  }
};

TEST_F(RenderingCacheTest, AThumbnailIsRebuiltOnlyWhenDirtyOrOfAnotherSize) {
  // The cases spell out the rule: a width of -1 asks for whatever is there, even a dirty picture
  // or none, and never renders. Any other size renders when the picture is missing, dirty or of a
  // different size.
  struct Case {
    const char* what;
    int haveW, haveH;  // 0: no thumbnail
    bool dirty;
    int askW, askH;
    bool rebuilt;
    bool none;  // the answer is none
  } cases[] = {
      {"no thumbnail, size -1", 0, 0, true, -1, 60, false, true},
      {"dirty, size -1", 60, 60, true, -1, 60, false, false},
      {"clean, same size", 60, 60, false, 60, 60, false, false},
      {"clean, other size", 64, 73, false, 60, 60, true, false},
      {"dirty, same size", 60, 60, true, 60, 60, true, false},
      {"no thumbnail", 0, 0, true, 50, 50, true, false},
  };
  for (const Case& c : cases) {
    TorvaMaterialStyle swatch(&scene);
    if (c.haveW) swatch.SetRendering(new qrPicture(c.haveW, c.haveH, 0));
    // Has to follow SetRendering, which clears the dirty flag itself when it is given a picture.
    swatch.SetRenderingDirty(c.dirty);
    qrPicture* before = swatch.PeekRendering();
    gRenders = 0;
    qrPicture* got = swatch.GetRendering(c.askW, c.askH);
    EXPECT_EQ(gRenders, c.rebuilt ? 1 : 0) << c.what;
    EXPECT_EQ(got == nullptr, c.none) << c.what;
    if (!c.rebuilt) {
      // The very same picture, not an equal one, shows that nothing was replaced.
      EXPECT_EQ(got, before) << c.what;
    }
    if (c.rebuilt) {
      ASSERT_NE(got, nullptr) << c.what;
      // The new picture has the size asked for, and the flag is cleared, so the same request made
      // again would find it clean.
      EXPECT_EQ(got->GetWidth(), c.askW) << c.what;
      EXPECT_FALSE(swatch.IsRenderingDirty()) << c.what;
    }
  }
}

TEST_F(RenderingCacheTest, SetRenderingIsDirtyExactlyWithoutAPicture) {
  TorvaMaterialStyle swatch(&scene);
  swatch.SetRendering(new qrPicture(4, 4, 0));
  EXPECT_FALSE(swatch.IsRenderingDirty());
  swatch.SetRendering(nullptr);
  EXPECT_TRUE(swatch.IsRenderingDirty());
  EXPECT_EQ(swatch.PeekRendering(), nullptr);
}

class MaterialEditTest : public ThumbnailRecordTest {
 protected:
  // The redo count is fetched because the call fills both, but only the undo steps matter here.
  // Tests compare the number before and after a call.
  int undoSteps() {
    int u = 0, r = 0;
    VeskUndoState(&scene, &u, &r);
    return u;
  }
};

TEST_F(MaterialEditTest, SettersStoreRecordAndMarkTheThumbnail) {
  using Setter = std::function<void(TorvaMaterialStyle&)>;
  using Stored = std::function<double(const MaterialX&)>;
  using Getter = std::function<double(const TorvaMaterialStyle&)>;
  // Specular is stored as a pair, so one reader serves both halves: 0 gives the sharpness,
  // anything else the brightness.
  auto specular = [](const MaterialX& m, int which) {
    double e = 0, s = 0;
    m.getSpecular(&e, &s);
    return which == 0 ? e : s;
  };
  // Each value is checked twice: in the material's own unit through stored, and in the swatch's
  // unit through get. A transparency set as 40 is 0.4 in the material and reads back as 40. The
  // steps tell how many undo steps the setter adds, which is 0 when its second argument is false.
  struct Case {
    const char* what;
    Setter set;
    Stored stored;
    double storedValue;
    Getter get;
    double got;
    int steps;
    double missingAnswer;  // the getter without a material
  } cases[] = {
      {"transparency", [](auto& s) { s.SetTransparency(40, true); },
       [](const MaterialX& m) { return m.getTransparency(); }, 0.4, [](auto& s) { return s.GetTransparency(); }, 40, 1,
       0},
      {"transparency unrecorded", [](auto& s) { s.SetTransparency(40, false); },
       [](const MaterialX& m) { return m.getTransparency(); }, 0.4, [](auto& s) { return s.GetTransparency(); }, 40, 0,
       0},
      {"reflectivity", [](auto& s) { s.SetReflectivity(25, true); },
       [](const MaterialX& m) { return m.getReflectivity(); }, 0.25, [](auto& s) { return s.GetReflectivity(); }, 25, 1,
       0},
      {"bump height", [](auto& s) { s.SetBumpHeight(150, true); }, [](const MaterialX& m) { return m.getBumpHeight(); },
       1.5, [](auto& s) { return s.GetBumpHeight(); }, 150, 1, 0},
      {"sharpness", [](auto& s) { s.SetSharpness(30, false); },
       [specular](const MaterialX& m) { return specular(m, 0); }, 30, [](auto& s) { return s.GetSharpness(); }, 30, 0,
       20},
      {"sharpness keeps brightness", [](auto& s) { s.SetSharpness(30, true); },
       [specular](const MaterialX& m) { return specular(m, 1); }, 0.8, [](auto& s) { return s.GetBrightness(); }, 0.8,
       1, 0.5},
      {"brightness", [](auto& s) { s.SetBrightness(0.3, true); },
       [specular](const MaterialX& m) { return specular(m, 1); }, 0.3, [](auto& s) { return s.GetBrightness(); }, 0.3,
       1, 0.5},
      {"shading type, always recorded", [](auto& s) { s.SetStyle(2); }, [](const MaterialX& m) { return m.getStyle(); },
       2, [](auto& s) { return s.GetStyle(); }, 2, 1, 0},
      {"colour, always recorded", [](auto& s) { s.SetDiffuseColor(qrColor(65535, 0, 32768, qrColor::eRGB)); },
       [](const MaterialX& m) { return m.getDiffuse().b; }, 32768 / 65535.0,
       [](auto& s) {
         // Only blue is compared. The swatch works with components up to 65535 and the material
         // with fractions, so 32768 is stored as about 0.5 and must come back as 32768.
         qrColor c;
         s.GetDiffuseColor(c);
         return static_cast<double>(c.B());
       },
       32768, 1, 27904},
      {"map switch, never recorded", [](auto& s) { s.SetMapActive(MaterialX::kBumpMap, 1); },
       [](const MaterialX& m) { return (m.getFlags() & MaterialX::kBumpMapFlag) != 0; }, 1,
       [](auto& s) { return s.GetMapActive(MaterialX::kBumpMap); }, 1, 0, 0},
  };
  // Gives the scene room for 20 steps, so that recorded edits can be counted.
  VeskUndoStacksize(&scene, 20);
  int made = 0;
  for (const Case& c : cases) {
    // The materials stay in the scene from case to case, so each gets a name of its own: Edited1,
    // Edited2 and so on.
    MaterialX* m = material(("Edited" + std::to_string(++made)).c_str());
    // Differs from the 20 and 0.5 that a swatch without a material answers, so the two sources
    // cannot be mistaken. It also lets the sharpness case show that the brightness of 0.8
    // survives.
    m->setSpecular(42, 0.8);
    TorvaMaterialStyle swatch(&scene, m, ePutKeepExisting);
    // A fresh picture makes the swatch clean, so the dirty flag checked below can come only from
    // the setter.
    swatch.SetRendering(new qrPicture(2, 2, 0));
    // Read after the material and the swatch are made, so that steps from making them would not
    // count.
    const int before = undoSteps();
    c.set(swatch);
    EXPECT_NEAR(c.stored(*m), c.storedValue, 1e-6) << c.what;
    EXPECT_NEAR(c.get(swatch), c.got, 1e-6) << c.what;
    EXPECT_EQ(undoSteps() - before, c.steps) << c.what;
    EXPECT_TRUE(swatch.IsRenderingDirty()) << c.what;
    // Without its material the swatch answers defaults and only gets dirty.
    TorvaMaterialStyle empty(&scene);
    empty.SetRendering(new qrPicture(2, 2, 0));
    const int emptyBefore = undoSteps();
    // The same setter on a swatch without a material must record nothing, as there is no change to
    // take back.
    c.set(empty);
    EXPECT_NEAR(c.get(empty), c.missingAnswer, 1e-6) << c.what;
    EXPECT_EQ(undoSteps(), emptyBefore) << c.what;
    EXPECT_TRUE(empty.IsRenderingDirty()) << c.what;
    // Empties the stack for the next case, so that the limit of 20 never hides a new step.
    VeskUndoClear(&scene);
  }
}

TEST_F(MaterialEditTest, AHostLayerMapChosenTwiceIsOneMapAndThePictureIsCopied) {
  VeskUndoStacksize(&scene, 20);
  MaterialX* m = gold();
  TorvaMaterialStyle swatch(&scene, m, ePutKeepExisting);
  AFileSpec layer("|ExtMap3", 0L, 0L);
  std::unique_ptr<qrPicture> picture(gradient(4, 4));
  swatch.SetColorMap(&layer, picture.get());
  // The second choice has to find the map made by the first, so the scene ends with one map and
  // not two.
  swatch.SetColorMap(&layer, picture.get());
  EXPECT_EQ(scene.imageMapCount(), 1);
  ASSERT_NE(swatch.GetMap(MaterialX::kColorMap), nullptr);
  EXPECT_STREQ(swatch.GetMap(MaterialX::kColorMap)->name(), "|ExtMap3");
  EXPECT_TRUE(swatch.GetMapActive(MaterialX::kColorMap));
  // The map keeps its own picture; the chooser's stays the chooser's.
  EXPECT_NE(swatch.GetMapThumbnail(MaterialX::kColorMap), picture.get());
  // Each choice is a step of its own, even though the second one adds no map.
  EXPECT_EQ(undoSteps(), 2);
}

TEST_F(MaterialEditTest, ClearingAMapRecordsAStepAndLeavesTheDirtyFlag) {
  VeskUndoStacksize(&scene, 20);
  MaterialX* m = gold();
  TorvaMaterialStyle swatch(&scene, m, ePutKeepExisting);
  AFileSpec file("/maps/bumps.jpg", 0L, 0L);
  swatch.SetBumpMap(&file, nullptr);
  ASSERT_NE(swatch.GetMap(MaterialX::kBumpMap), nullptr);
  // Setting the map may have marked the swatch, so it is given a picture and made clean before the
  // part under test.
  swatch.SetRendering(new qrPicture(2, 2, 0));
  const int before = undoSteps();
  swatch.SetBumpMap(nullptr, nullptr);
  EXPECT_EQ(swatch.GetMap(MaterialX::kBumpMap), nullptr);
  EXPECT_EQ(undoSteps() - before, 1);
  // Clearing a map differs from the setters in the table above: the step is recorded, but the
  // picture still counts as current.
  EXPECT_FALSE(swatch.IsRenderingDirty());
}

TEST_F(ThumbnailRecordTest, ALightingStyleFreesTheLightSceneItReplaces) {
  TorvaLightingStyle style(&scene, nullptr);
  // The style takes over the scene it is given, so neither one is deleted here. The style's name
  // follows the scene it holds at the moment.
  style.SetLightScene(new SceneX("First"));
  style.SetLightScene(new SceneX("Second"));
  EXPECT_STREQ(style.GetName(), "Second");
  // The leak checker of the test build reports a first scene left behind.
}

TEST_F(ThumbnailRecordTest, SelectUnusedPicksTheStylesNoObjectUses) {
  // One column, so each swatch added at the first free cell starts a new row: Used in row 0, Free1
  // in row 1 and Free2 in row 2.
  TorvaStyleList<TorvaObjectStyle> bin(1);
  const char* names[] = {"Used", "Free1", "Free2"};
  for (const char* n : names) {
    auto* style = new ObjectXStyle(&scene, n, ObjectXStyle::kAllParts);
    bin.AddStyle(new TorvaObjectStyle(&scene, style, true, ePutKeepExisting), -2, -2);
  }
  auto* object = new ObjectX(&scene, "Block");
  // The object refers to its style by name, and that makes "Used" the one style in use.
  object->setStyle("Used");
  bin.SelectUnused();
  EXPECT_EQ(bin.GetStyleForPos(0, 0)->GetSelectionState(), 0);
  // The first unused style in the list becomes the main selection (1) and the next an extra one
  // (2), as if they had been clicked in turn.
  EXPECT_EQ(bin.GetStyleForPos(1, 0)->GetSelectionState(), 1);
  EXPECT_EQ(bin.GetStyleForPos(2, 0)->GetSelectionState(), 2);
  // The swatches' locks are as they were.
  EXPECT_TRUE(scene.objectStyle("Free1")->locked);
  // With every style in use, nothing is selected.
  (new ObjectX(&scene, "Other"))->setStyle("Free1");
  (new ObjectX(&scene, "Third"))->setStyle("Free2");
  // The two free styles are still selected from the first call, so this one also has to drop the
  // old selection, not just add nothing.
  bin.SelectUnused();
  for (int row = 0; row < 3; ++row) EXPECT_EQ(bin.GetStyleForPos(row, 0)->GetSelectionState(), 0) << row;
  EXPECT_EQ(bin.GetMainSelection(), nullptr);
}

}  // namespace
