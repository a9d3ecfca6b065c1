/*
 * Checks the rules by which files are listed, labelled and recognised, from the name, the type
 * code, the creator or the first bytes. The functions get everything they need as arguments, so
 * the tests share no state and can run in any order. Extension and type code are tried against
 * each filter, and contentTypeCode then supplies a code for files that carry none. A flag in the
 * file's facts marks such a code, because some rules treat it differently from a recorded one.
 */
#include "ui/toolkit/qrFileKinds.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using namespace qrFileKinds;

namespace {

struct OpenCase {
  std::vector<long> kinds;
  const char* name;
  const char* type;  // "" for a file without a type code
  bool shown;
};

// GoogleTest finds this overload by its name and uses it to describe a parameter instead of
// dumping its bytes.
void PrintTo(const OpenCase& c, std::ostream* os) {
  *os << c.name << " '" << c.type << "' for " << c.kinds.size() << " kinds";
}

OSType typeOf(const char* t) {
  // The first character goes into the highest byte, so "TEXT" becomes 0x54455854. The casts keep
  // characters above 0x7F from spreading sign bits over the others. An empty string gives 0
  // without reading past its end.
  return t[0] ? OSType(uint8_t(t[0])) << 24 | uint8_t(t[1]) << 16 | uint8_t(t[2]) << 8 | uint8_t(t[3]) : 0;
}

class OpenFilter : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenFilter, ListsByExtensionIgnoringCaseThenByTypeCode) {
  const OpenCase& c = GetParam();
  std::string name = c.name;
  const std::string before = name;
  EXPECT_EQ(OpenShowFilterProc({name, typeOf(c.type), 0}, int(c.kinds.size()), c.kinds.data(), false), c.shown);
  EXPECT_EQ(name, before) << "the caller's text never changes";
  // With the last argument true the file is listed whatever its kind, including the cases hidden
  // just above.
  EXPECT_TRUE(OpenShowFilterProc({name, typeOf(c.type), 0}, int(c.kinds.size()), c.kinds.data(), true));
}

// One matching kind in the list is enough. Only the last extension counts, so "photo.jpeg.txt" is
// no JPEG, and a bare "ai" without a dot has none; it is listed only when its type code TEXT fits.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenFilter,
    ::testing::Values(OpenCase{{4}, "PHOTO.JPG", "", true}, OpenCase{{4}, "photo.jpeg.txt", "", false},
                      OpenCase{{0}, "x.ai", "", true}, OpenCase{{0}, "ai", "", false},
                      OpenCase{{0}, "ai", "TEXT", true}, OpenCase{{2, 3, 4, 24}, "a.pct", "", true},
                      OpenCase{{2, 3, 4, 24}, "a.TARGA", "", true}, OpenCase{{2, 3, 4, 24}, "a.jpeg", "", true},
                      OpenCase{{2, 3, 4, 24}, "layers", "8BPS", true}, OpenCase{{2, 3, 4, 24}, "a.tif", "", false},
                      // Kinds the Mac told apart by type alone have an extension here.
                      OpenCase{{6}, "Metals.QRML", "", true}, OpenCase{{6}, "Metals", "QRML", true},
                      OpenCase{{6}, "Metals.qros", "", false}, OpenCase{{11}, "scene.qra", "", true},
                      OpenCase{{21}, "clip.MOV", "", true}, OpenCase{{30}, "notes", "TEXT", true}));

TEST(FileKinds, SaveLabelsNumberTheListPositionAndNameSequencesForAnimations) {
  EXPECT_EQ(kindSaveLabel(21, 0, 21), "Quicktime Movie");
  // With 21 as the last argument kinds 2 and 3 are named as sequences, while kind 4 stays plain
  // JPEG; with 2 there, kind 2 is plain PICT.
  EXPECT_EQ(kindSaveLabel(2, 1, 21), "PICT Sequence");
  EXPECT_EQ(kindSaveLabel(3, 2, 21), "Targa Sequence");
  EXPECT_EQ(kindSaveLabel(2, 0, 2), "PICT");
  EXPECT_EQ(kindSaveLabel(4, 3, 21), "JPEG");
  // A kind without a label of its own is named after its list position, the second argument, and
  // not after the kind.
  EXPECT_EQ(kindSaveLabel(6, 1, 2), "file type 1");
  EXPECT_EQ(kindSaveLabel(11, 0, 11), "Kinemastral Project");
}

TEST(FileKinds, ReverseMapsOfTypeCodes) {
  EXPECT_EQ(kindForTypeCode(code("TEXT")), 20);
  EXPECT_EQ(kindForTypeCode(code("QRKM")), 11);
  EXPECT_EQ(kindForTypeCode(code("PICT")), 2);
  EXPECT_EQ(kindForTypeCode(code("8BPS")), 24);
  // An unknown code falls back to 20, the kind of TEXT, and the unknown kind 99 below falls back
  // to TEXT, so a round trip need not return what went in.
  EXPECT_EQ(kindForTypeCode(code("ZZZZ")), 20);
  EXPECT_EQ(formatForTypeCode(code("DXF ")), 4);
  EXPECT_EQ(formatForTypeCode(code("QRO ")), 0);
  EXPECT_EQ(formatForTypeCode(code("!!!!")), 1);
  EXPECT_EQ(kindTypeCode(99), code("TEXT"));
  EXPECT_EQ(formatTypeCode(9), code("TEXT"));
}

TEST(FileKinds, FormatOfASelectedFile) {
  EXPECT_EQ(formatOfFile({"part.DXF", 0, 0}), 4);
  EXPECT_EQ(formatOfFile({"model.fact", 0, 0}), 1);
  EXPECT_EQ(formatOfFile({"model", code("LWOB"), 0}), 5);
  // A recorded 3DS code does not settle the format; the same code found in the content does, as a
  // later test shows.
  EXPECT_EQ(formatOfFile({"model", code("3DS "), 0}), kNoFormat);
  EXPECT_EQ(formatOfFile({"readme", code("TEXT"), 0}), kNoFormat);
}

TEST(FileKinds, ImportFilterFollowsTheCurrentFormat) {
  EXPECT_TRUE(OpenImportShowFilterProc({"model.fact", code("TEXT"), 0}, code("!!!!")));
  // The same file is refused here and listed on the next line, so it is the current format that
  // decides.
  EXPECT_FALSE(OpenImportShowFilterProc({"notes.txt", 0, 0}, code("!!!!")));
  EXPECT_TRUE(OpenImportShowFilterProc({"notes.txt", 0, 0}, code("&&&&")));
  EXPECT_TRUE(OpenImportShowFilterProc({"a.OBJ", 0, 0}, code("OBJ ")));
  EXPECT_FALSE(OpenImportShowFilterProc({"a.dxf", 0, 0}, code("OBJ ")));
  EXPECT_TRUE(OpenImportShowFilterProc({"a", code("C4DC"), 0}, code("C4DC")));
}

TEST(FileKinds, ArtworkAndLocateFilters) {
  EXPECT_TRUE(OpenAIShowFilterProc({"logo.AI", 0, 0}, code("EPSF")));
  EXPECT_TRUE(OpenAIShowFilterProc({"anything", 0, 0}, 0));
  EXPECT_TRUE(OpenAIShowFilterProc({"logo.pdf", 0, 0}, code("PDF ")));
  // By type code alone a PDF also needs a fitting creator: ART5 passes and CARO does not. The name
  // logo.pdf above needs none.
  EXPECT_TRUE(OpenAIShowFilterProc({"logo", code("PDF "), code("ART5")}, code("PDF ")));
  EXPECT_FALSE(OpenAIShowFilterProc({"logo", code("PDF "), code("CARO")}, code("PDF ")));
  EXPECT_TRUE(OpenAIShowFilterProc({"logo.eps", 0, 0}, code("EPSF")));
  EXPECT_FALSE(OpenAIShowFilterProc({"logo.eps", 0, 0}, code("PDF ")));
  EXPECT_TRUE(OpenLocateShowFilterProc({"wood.Psd", 0, 0}, code("IMAG")));
  EXPECT_TRUE(OpenLocateShowFilterProc({"wood", code("TPIC"), 0}, code("IMAG")));
  EXPECT_FALSE(OpenLocateShowFilterProc({"wood.txt", 0, 0}, code("IMAG")));
  EXPECT_TRUE(OpenLocateShowFilterProc({"wood.txt", 0, 0}, 0));
}

}  // namespace

namespace {

struct ContentCase {
  const char* what;
  std::vector<uint8_t> head;
  const char* type;  // "" for none
};

// The literal's bytes, zeros included.
template <size_t N>
std::vector<uint8_t> bytes(const char (&s)[N]) {
  // N counts the literal's closing zero, which is left out; zeros inside the literal stay, where a
  // string length would stop at them.
  return {s, s + N - 1};
}

std::vector<uint8_t> pictHead(std::vector<uint8_t> version) {
  // A PICT file starts with 512 bytes left to applications, a 2-byte size and an 8-byte frame: 512
  // + 2 + 8 = 522, the offset where the version follows.
  std::vector<uint8_t> head(522, 0);
  head.insert(head.end(), version.begin(), version.end());
  return head;
}

// An 18-byte Targa header: image type, bits, width 4 and height 2.
std::vector<uint8_t> targaHead(uint8_t mapType, uint8_t imageType, uint8_t bits) {
  std::vector<uint8_t> h(18, 0);
  // Width and height are 16-bit with the low byte first, so setting bytes 12 and 14 is enough. The
  // entry size of 24 is filled in only when there is a colour map.
  h[1] = mapType, h[2] = imageType, h[7] = mapType ? 24 : 0, h[12] = 4, h[14] = 2, h[16] = bits;
  return h;
}

TEST(FileKinds, TheContentShowsATypeCodeWhereTheFileHasNone) {
  // Near misses stand beside the matches: two bytes are too few for JPEG, EPSF counts only in the
  // first line, and a RIFF file is judged by the name after its size. Some literals are split
  // because a hex escape takes in all hex digits that follow: "\x00AVI" would swallow the A, and
  // "\x14ftyp" the f.
  const ContentCase cases[] = {
      {"JPEG", {0xFF, 0xD8, 0xFF, 0xE0}, "JPEG"},
      {"JPEG cut short", {0xFF, 0xD8}, ""},
      {"Photoshop", bytes("8BPS\x00\x01"), "8BPS"},
      {"PDF", bytes("%PDF-1.4\n"), "PDF "},
      {"EPS", bytes("%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: x\n"), "EPSF"},
      {"PostScript", bytes("%!PS-Adobe-2.0\n%%Title: EPSF in a later line\n"), "TEXT"},
      {"AVI",
       bytes("RIFF\x10\x00\x00\x00"
             "AVI LIST"),
       "AVI "},
      {"WAVE is no movie",
       bytes("RIFF\x10\x00\x00\x00"
             "WAVEfmt "),
       ""},
      {"LightWave", bytes("FORM\x00\x00\x00\x10LWO2"), "LWOB"},
      {"QuickTime",
       bytes("\x00\x00\x00\x14"
             "ftypqt  "),
       "MooV"},
      {"3D Studio", {0x4D, 0x4D, 0x20, 0, 0, 0, 0x02, 0x00, 0x0A, 0}, "3DS "},
      {"MM text", bytes("MM is not a model"), ""},
      {"PICT version 2", pictHead({0x00, 0x11, 0x02, 0xFF}), "PICT"},
      {"PICT version 1", pictHead({0x11, 0x01, 0x01, 0x00}), "PICT"},
      {"zeros are no PICT", pictHead({0x00, 0x00, 0x00, 0x00}), ""},
      {"Targa true colour", targaHead(0, 2, 24), "TPIC"},
      {"Targa run-length grey", targaHead(0, 11, 8), "TPIC"},
      {"Targa colour-mapped", targaHead(1, 1, 8), "TPIC"},
      {"Targa mapped without a map", targaHead(0, 1, 8), ""},
      {"Targa of 12 bits", targaHead(0, 2, 12), ""},
      {"text", bytes("hello, this is a plain text file\n"), ""},
      {"empty", {}, ""},
  };
  for (const ContentCase& c : cases) EXPECT_EQ(contentTypeCode(c.head.data(), c.head.size()), typeOf(c.type)) << c.what;
  // A null pointer gives no code even when the length claims ten bytes.
  EXPECT_EQ(contentTypeCode(nullptr, 10), 0u);
}

TEST(FileKinds, ATypeFromContentJudgesLikeARecordedOne) {
  // The last field says that the code was read from the content.
  FileFacts photo{"photo", code("JPEG"), 0, true};
  const long jpeg[] = {4};
  EXPECT_TRUE(OpenShowFilterProc(photo, 1, jpeg, false));
  EXPECT_TRUE(OpenLocateShowFilterProc(photo, code("IMAG")));
  // A PDF has no creator to show it was drawn in Illustrator: listed as the name .pdf was.
  EXPECT_TRUE(OpenAIShowFilterProc({"drawing", code("PDF "), 0, true}, code("PDF ")));
  // The same facts without the flag are refused, since a recorded PDF code needs a creator.
  EXPECT_FALSE(OpenAIShowFilterProc({"drawing", code("PDF "), 0, false}, code("PDF ")));
  // 3D Studio files carry no type code, but their content says what they are.
  EXPECT_EQ(formatOfFile({"model", code("3DS "), 0, true}), 6);
}

TEST(FileKinds, GetExtLowersTheEndOfACopy) {
  char name[] = "PHOTO.JPG";
  EXPECT_EQ(getExt(name, 4), ".jpg");
  EXPECT_STREQ(name, "PHOTO.JPG");
  // Text shorter than the length asked for comes back whole, so the result need not start with a
  // dot. hasExtension must therefore still refuse a file named just "ai".
  EXPECT_EQ(getExt("ai", 3), "ai");
  EXPECT_EQ(getExt("x.Ai", 3), ".ai");
  EXPECT_TRUE(hasExtension("x.AI", ".ai"));
  EXPECT_FALSE(hasExtension("ai", ".ai"));
}

}  // namespace
