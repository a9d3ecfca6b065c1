// PDF-based artwork: the PostScript-based data in the file's private data
// streams, found through the cross-reference table and the page's
// Illustrator piece information, reads exactly as the PostScript-based file.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/exchange/ArtworkFiles.h"
#include "tests/exchange/ArtworkRead.h"
#include "tests/exchange/ArtworkSamples.h"
#include "exchange/AIParser.h"

using namespace artwork_test;

// g++ 12 warns of the members a designated initializer leaves at their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

template <class T>
std::string caseName(const ::testing::TestParamInfo<T>& param) {
  return param.param.name;
}

// qpdf, a test-only oracle, agrees that the files these tests write are PDF.
void expectValidPdf(const std::string& path) {
  const std::string command = "qpdf --check '" + path + "' > /dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << "qpdf --check fails on " << path;
}

struct Container {
  const char* name;
  int streams;
  PdfOptions options;
  bool validPdf;
};

void PrintTo(const Container& c, std::ostream* os) { *os << c.name; }

class PdfArtwork : public ::testing::TestWithParam<Container> {};

TEST_P(PdfArtwork, ReadsAsThePostScriptBasedFile) {
  const Container& c = GetParam();
  const struct {
    const char* name;
    const char* body;
    ReadMode mode;
  } artworks[] = {
      {"letter", kLetterWithHole, {}},
      {"paths", kTwoPaths, {}},
      {"stroked", kStrokedPath, {}},
      {"groups", kGroups, {}},
      {"layers", kLayers, {true, nullptr, false, false}},
  };
  for (const auto& a : artworks) {
    SCOPED_TRACE(a.name);
    const std::string data = postScriptFile(a.body);
    const std::string ps = writeScratch(std::string("pdf_") + c.name + "_" + a.name + ".ai", data);
    const std::string pdf = writeScratch(std::string("pdf_") + c.name + "_" + a.name + ".pdf.ai",
                                         pdfFile(splitInto(data, c.streams), c.options));
    if (c.validPdf) expectValidPdf(pdf);
    const ReadResult expected = readArtwork(ps, a.mode);
    const ReadResult got = readArtwork(pdf, a.mode);
    EXPECT_TRUE(got.ok);
    EXPECT_EQ(got.errCode, 0);
    ASSERT_FALSE(expected.records.empty());
    EXPECT_EQ(got.records, expected.records);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Containers, PdfArtwork,
    ::testing::Values(Container{"flate", 1, {}, true}, Container{"stored", 1, PdfOptions{.compress = false}, true},
                      Container{"three_streams", 3, {}, true}, Container{"many_streams", 40, {}, true},
                      Container{"length_by_reference", 2, PdfOptions{.lengthByReference = true}, true},
                      Container{"kids_without_blank", 1, PdfOptions{.kidsWithoutBlank = true}, true},
                      // More input than one read brings inflates to nothing at first.
                      Container{"empty_blocks_first", 1, PdfOptions{.emptyBlocks = 4000}, true},
                      Container{"startxref_past_keyword", 1, PdfOptions{.startxrefShift = 60}, false}),
    caseName<Container>);

TEST(PdfArtworkContainer, WithoutIllustratorDataFails) {
  const std::string path =
      writeScratch("plain.pdf", pdfFile({postScriptFile(kLetterWithHole)}, PdfOptions{.pieceInfo = false}));
  expectValidPdf(path);
  const ReadResult r = readArtwork(path);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.errCode, AIParser::kNoArtwork);
  EXPECT_EQ(r.profilesInScene, 0);
}

}  // namespace
