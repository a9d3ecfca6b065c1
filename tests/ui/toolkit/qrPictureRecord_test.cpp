/*
 * Saves pictures as thumbnail records and loads them back, checking the exact bytes of small
 * records, the pixels after a round trip and the refusal of malformed input. A ThumbnailOwner
 * holds the picture and the flags that choose the form; save turns it into text, and load fills
 * another owner from such text, answering 0 or -1. The round trips and the malformed records run
 * on memory and file streams alike. The last test goes below the record, to the JPEG compressor
 * and its buffer bound.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/ui/toolkit/PicturePixels.h"
#include "tests/ui/toolkit/ThumbnailOwner.h"
#include "tests/ui/toolkit/ThumbnailStreams.h"
#include "ui/toolkit/qrPicture.h"

using thumbtest::Stream;

namespace {

TEST(qrPictureRecord, TextRowsAreLowerCaseHexAfterAnEmptyLine) {
  ThumbnailOwner owner;
  owner.picture = std::make_unique<qrPicture>(2, 1, 0);
  pictest::fill(*owner.picture, [](long x, long) { return x == 0 ? 0xFF0000u : 0x0000FFu; });
  // A pixel is eight digits, a zero byte and then red, green and blue: red gives 00ff0000 and blue
  // 000000ff, joined in one row without a gap.
  EXPECT_EQ(thumbtest::save(owner, Stream::Memory), " ThumbnailSize 2 1\n Thumbnail\n\n 00ff0000000000ff\n");
  owner.binary = true;
  // The binary form holds the same eight bytes, with neither the empty line before them nor a line
  // end after. The length 8 is needed because the literal starts with a zero byte and would
  // otherwise count as empty.
  EXPECT_EQ(thumbtest::save(owner, Stream::Memory),
            std::string(" ThumbnailSize 2 1\n BinaryThumbnail\n") + std::string("\0\xff\0\0\0\0\0\xff", 8));
}

struct Form {
  bool binary, jpeg;
  const char* name;
};

const Form kForms[] = {
    {false, false, "Thumbnail"},
    {true, false, "BinaryThumbnail"},
    {false, true, "JPEGThumbnail"},
    {true, true, "JPEGBinaryThumbnail"},
};

TEST(qrPictureRecord, EveryFormRoundTrips) {
  // Only 256 x 192 fills whole JPEG blocks of 8 x 8; the smaller sizes cover partial blocks.
  const long sizes[][2] = {{1, 1}, {2, 1}, {7, 5}, {256, 192}};
  for (Stream stream : {Stream::Memory, Stream::File})
    for (const Form& form : kForms)
      for (const auto& size : sizes) {
        const long w = size[0], h = size[1];
        SCOPED_TRACE(testing::Message() << thumbtest::name(stream) << " " << form.name << " " << w << "x" << h);
        ThumbnailOwner writer;
        writer.binary = form.binary;
        writer.jpeg = form.jpeg;
        writer.picture = std::make_unique<qrPicture>(w, h, 0);
        // Raw forms must keep any pixel; JPEG ones get what JPEG keeps well.
        auto content = [&](long x, long y) {
          // The gradient is laid out for 256 x 192 whatever the picture's size, so a small picture
          // takes just the part of it nearest the origin.
          return form.jpeg ? pictest::gradient(x, y, 256, 192) : pictest::noise(x, y);
        };
        pictest::fill(*writer.picture, content);
        const std::string text = thumbtest::save(writer, stream);
        ASSERT_NE(text.find(form.name), std::string::npos);

        ThumbnailOwner reader;
        std::string message;
        ASSERT_EQ(thumbtest::load(reader, text, stream, &message), 0) << message;
        ASSERT_TRUE(reader.picture);
        ASSERT_EQ(reader.picture->GetWidth(), w);
        ASSERT_EQ(reader.picture->GetHeight(), h);
        long worst = 0, total = 0;
        for (long y = 0; y < h; ++y)
          for (long x = 0; x < w; ++x) {
            const uint32_t want = content(x, y), got = pictest::pixel(*reader.picture, x, y);
            // The top byte must come back as zero; the loop below compares only the three colour
            // channels.
            EXPECT_EQ(got >> 24, 0u);
            for (int shift = 0; shift <= 16; shift += 8) {
              long d = std::labs(long((want >> shift) & 0xFF) - long((got >> shift) & 0xFF));
              worst = d > worst ? d : worst;
              total += d;
            }
          }
        if (form.jpeg) {
          EXPECT_LE(worst, 12);
          // The sum runs over 3 * w * h channel values: 7 x 5 has 105 of them, so the differences
          // may add up to 210.
          EXPECT_LE(total, 3 * w * h * 2);  // under 2 levels a channel on average
        } else {
          EXPECT_EQ(worst, 0);
        }
      }
}

// Files of the other platform store three bytes a pixel.
TEST(qrPictureRecord, ThreeByteRowsOfTheOtherPlatform) {
  struct Case {
    std::string text;
  };
  const Case cases[] = {
      {"ThumbnailSize 2 1\nThumbnail\n ff00000000ff\n"},  // red, green, blue triples
      {std::string("ThumbnailSize 2 1\nBinaryThumbnail\n") + std::string("\0\0\xff\xff\0\0", 6)},  // blue, green, red
  };
  for (const Case& c : cases) {
    ThumbnailOwner owner;
    // With fourBytes off, the same two pixels, red and blue, are read from six bytes instead of
    // eight. The channel order depends on the form: red is ff0000 in hexadecimal but 00 00 ff in
    // binary.
    owner.fourBytes = false;
    ASSERT_EQ(thumbtest::load(owner, c.text, Stream::Memory), 0);
    EXPECT_EQ(pictest::pixel(*owner.picture, 0, 0), 0x00FF0000u);
    EXPECT_EQ(pictest::pixel(*owner.picture, 1, 0), 0x000000FFu);
  }
}

std::string hexOf(const unsigned char* p, long n) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  for (long i = 0; i < n; ++i) {
    s += digits[p[i] >> 4];
    s += digits[p[i] & 15];
  }
  return s;
}

// A JPEG of a w x h gradient picture.
std::string jpegOf(long w, long h) {
  qrPicture p(w, h, 0);
  pictest::fill(p, [&](long x, long y) { return pictest::gradient(x, y, w, h); });
  std::string buffer(static_cast<size_t>(qrPicture::JPEGBufferSize(w, h)), '\0');
  // The size goes in as the room in the buffer and comes back as the length of the JPEG, to which
  // the buffer is then cut.
  long size = static_cast<long>(buffer.size());
  // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot stand
  // in a function that returns a string.
  EXPECT_EQ(p.CompressToJPEG(reinterpret_cast<unsigned char*>(buffer.data()), &size, 100), 0);
  buffer.resize(static_cast<size_t>(size));
  return buffer;
}

TEST(qrPictureRecord, MalformedRecordsFailCleanly) {
  const std::string jpeg = jpegOf(64, 64);
  const std::string hex = hexOf(reinterpret_cast<const unsigned char*>(jpeg.data()), long(jpeg.size()));
  const std::string half = jpeg.substr(0, jpeg.size() / 2);
  std::string damaged = jpeg;
  // Overwrites one byte in seven from the middle on. The headers in front and the last two bytes,
  // where a JPEG has its end marker, stay as they were, so the damage lies inside the data.
  for (size_t i = jpeg.size() / 2; i < jpeg.size() - 2; i += 7) damaged[i] = char(0xFF);
  const std::string count = std::to_string(jpeg.size());
  struct Case {
    const char* what;
    std::string text;
  };
  // Each row breaks one rule. A 2 x 1 text row needs 16 digits and gets 8; a 2 x 2 binary picture
  // needs 16 bytes and gets 12. JPEG records carry a count, in bytes for the binary form and in
  // digits for the text form. Two digits make a byte, so hex.size() - 1 is odd.
  const Case cases[] = {
      {"truncated hex row", "ThumbnailSize 2 1\nThumbnail\n 00ff0000\n"},
      {"row longer than the picture", "ThumbnailSize 1 1\nThumbnail\n 00ff000000\n"},
      {"not hexadecimal", "ThumbnailSize 1 1\nThumbnail\n 00fg0000\n"},
      {"rows missing", "ThumbnailSize 1 3\nThumbnail\n 00ff0000\n"},
      {"binary rows cut short", std::string("ThumbnailSize 2 2\nBinaryThumbnail\n") + std::string(12, '\x7f')},
      {"size too large to make", "ThumbnailSize 40000 40000\nThumbnail\n 00\n"},
      {"negative size", "ThumbnailSize -4 2\nThumbnail\n 00\n"},
      {"byte count beyond the data",
       "ThumbnailSize 64 64\nJPEGBinaryThumbnail\n" + std::to_string(jpeg.size() + 50) + "\n" + jpeg},
      {"byte count past any stream of the size", "ThumbnailSize 64 64\nJPEGBinaryThumbnail\n2000000000\n" + jpeg},
      {"negative byte count", "ThumbnailSize 64 64\nJPEGBinaryThumbnail\n-5\n" + jpeg},
      {"odd digit count", "ThumbnailSize 64 64\nJPEGThumbnail\n" + std::to_string(hex.size() - 1) + "\n " + hex + "\n"},
      {"digit count beyond the data",
       "ThumbnailSize 64 64\nJPEGThumbnail\n" + std::to_string(hex.size() + 2) + "\n " + hex + "\n"},
      {"digits that are not hexadecimal",
       "ThumbnailSize 64 64\nJPEGThumbnail\n" + std::to_string(hex.size()) + "\n zz" + hex.substr(2) + "\n"},
      {"not a JPEG", "ThumbnailSize 64 64\nJPEGBinaryThumbnail\n" + count + "\n" + std::string(jpeg.size(), 'x')},
      {"JPEG of another size", "ThumbnailSize 32 64\nJPEGBinaryThumbnail\n" + count + "\n" + jpeg},
      {"JPEG cut in half", "ThumbnailSize 64 64\nJPEGBinaryThumbnail\n" + std::to_string(half.size()) + "\n" + half},
      {"damaged JPEG", "ThumbnailSize 64 64\nJPEGBinaryThumbnail\n" + count + "\n" + damaged},
  };
  for (Stream stream : {Stream::Memory, Stream::File})
    for (const Case& c : cases) {
      ThumbnailOwner owner;
      EXPECT_EQ(thumbtest::load(owner, c.text, stream), -1) << c.what << " (" << thumbtest::name(stream) << ")";
    }
  // The well-formed record reads, for contrast.
  ThumbnailOwner owner;
  EXPECT_EQ(
      thumbtest::load(owner, "ThumbnailSize 64 64\nJPEGThumbnail\n" + std::to_string(hex.size()) + "\n " + hex + "\n",
                      Stream::Memory),
      0);
}

TEST(qrPictureRecord, EmptyPicturesWriteNothingOrOnlyTheirSize) {
  ThumbnailOwner owner;
  owner.picture = std::make_unique<qrPicture>(0, 0, 0);
  EXPECT_EQ(thumbtest::save(owner, Stream::Memory), "");
  owner.picture = std::make_unique<qrPicture>(3, 2, 0);
  // Dropping the pixels keeps the size: the record still says 3 2 but has no thumbnail part,
  // whereas the 0 x 0 picture above writes nothing at all.
  owner.picture->DestroyPicture();
  EXPECT_EQ(thumbtest::save(owner, Stream::Memory), " ThumbnailSize 3 2\n");
}

TEST(qrPictureJPEG, AStreamLargerThanTheBufferFailsWithoutOverrun) {
  qrPicture p(64, 64, 0);
  pictest::fill(p, pictest::noise);
  // The buffer is longer than the 200 bytes the compressor is told of, so the last 100 act as a
  // guard: they must still hold 0x55 after the failure.
  std::string buffer(300, '\x55');
  long size = 200;  // less than the headers alone
  EXPECT_EQ(p.CompressToJPEG(reinterpret_cast<unsigned char*>(buffer.data()), &size, 100), -1);
  EXPECT_EQ(buffer.substr(200), std::string(100, '\x55'));
  // Noise at quality 100 is about the worst case: the bound holds it.
  buffer.assign(static_cast<size_t>(qrPicture::JPEGBufferSize(64, 64)), '\0');
  size = static_cast<long>(buffer.size());
  EXPECT_EQ(p.CompressToJPEG(reinterpret_cast<unsigned char*>(buffer.data()), &size, 100), 0);
  // More than one byte a pixel shows that the noise really compresses badly, so the bound was put
  // to a hard test.
  EXPECT_GT(size, 64 * 64);
}

}  // namespace
