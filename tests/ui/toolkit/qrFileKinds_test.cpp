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

void PrintTo(const OpenCase& c, std::ostream* os) {
  *os << c.name << " '" << c.type << "' for " << c.kinds.size() << " kinds";
}

OSType typeOf(const char* t) {
  return t[0] ? OSType(uint8_t(t[0])) << 24 | uint8_t(t[1]) << 16 | uint8_t(t[2]) << 8 | uint8_t(t[3]) : 0;
}

class OpenFilter : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenFilter, ListsByExtensionIgnoringCaseThenByTypeCode) {
  const OpenCase& c = GetParam();
  std::string name = c.name;
  const std::string before = name;
  EXPECT_EQ(openFilterShows({name, typeOf(c.type), 0}, int(c.kinds.size()), c.kinds.data(), false), c.shown);
  EXPECT_EQ(name, before) << "the caller's text never changes";
  EXPECT_TRUE(openFilterShows({name, typeOf(c.type), 0}, int(c.kinds.size()), c.kinds.data(), true));
}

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
  EXPECT_EQ(kindSaveLabel(2, 1, 21), "PICT Sequence");
  EXPECT_EQ(kindSaveLabel(3, 2, 21), "Targa Sequence");
  EXPECT_EQ(kindSaveLabel(2, 0, 2), "PICT");
  EXPECT_EQ(kindSaveLabel(4, 3, 21), "JPEG");
  EXPECT_EQ(kindSaveLabel(6, 1, 2), "file type 1");
  EXPECT_EQ(kindSaveLabel(11, 0, 11), "Kinemastral Project");
}

TEST(FileKinds, ReverseMapsOfTypeCodes) {
  EXPECT_EQ(kindForTypeCode(code("TEXT")), 20);
  EXPECT_EQ(kindForTypeCode(code("QRKM")), 11);
  EXPECT_EQ(kindForTypeCode(code("PICT")), 2);
  EXPECT_EQ(kindForTypeCode(code("8BPS")), 24);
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
  EXPECT_EQ(formatOfFile({"model", code("3DS "), 0}), kNoFormat);
  EXPECT_EQ(formatOfFile({"readme", code("TEXT"), 0}), kNoFormat);
}

TEST(FileKinds, ImportFilterFollowsTheCurrentFormat) {
  EXPECT_TRUE(importFilterShows({"model.fact", code("TEXT"), 0}, code("!!!!")));
  EXPECT_FALSE(importFilterShows({"notes.txt", 0, 0}, code("!!!!")));
  EXPECT_TRUE(importFilterShows({"notes.txt", 0, 0}, code("&&&&")));
  EXPECT_TRUE(importFilterShows({"a.OBJ", 0, 0}, code("OBJ ")));
  EXPECT_FALSE(importFilterShows({"a.dxf", 0, 0}, code("OBJ ")));
  EXPECT_TRUE(importFilterShows({"a", code("C4DC"), 0}, code("C4DC")));
}

TEST(FileKinds, ArtworkAndLocateFilters) {
  EXPECT_TRUE(artworkFilterShows({"logo.AI", 0, 0}, code("EPSF")));
  EXPECT_TRUE(artworkFilterShows({"anything", 0, 0}, 0));
  EXPECT_TRUE(artworkFilterShows({"logo.pdf", 0, 0}, code("PDF ")));
  EXPECT_TRUE(artworkFilterShows({"logo", code("PDF "), code("ART5")}, code("PDF ")));
  EXPECT_FALSE(artworkFilterShows({"logo", code("PDF "), code("CARO")}, code("PDF ")));
  EXPECT_TRUE(artworkFilterShows({"logo.eps", 0, 0}, code("EPSF")));
  EXPECT_FALSE(artworkFilterShows({"logo.eps", 0, 0}, code("PDF ")));
  EXPECT_TRUE(locateFilterShows({"wood.Psd", 0, 0}, code("IMAG")));
  EXPECT_TRUE(locateFilterShows({"wood", code("TPIC"), 0}, code("IMAG")));
  EXPECT_FALSE(locateFilterShows({"wood.txt", 0, 0}, code("IMAG")));
  EXPECT_TRUE(locateFilterShows({"wood.txt", 0, 0}, 0));
}

}  // namespace
