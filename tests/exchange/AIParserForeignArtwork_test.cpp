// Artwork that yields no outline is a failure that says why: PostScript that
// other programs wrote (no Illustrator prolog, several operators to a line),
// Illustrator artwork without a painted path, a PDF without Illustrator data.
// The fixtures are written here in the style of those programs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/exchange/ArtworkFiles.h"
#include "tests/exchange/ArtworkRead.h"
#include "tests/exchange/ArtworkSamples.h"
#include "core/Diagnostics.h"
#include "exchange/AIParser.h"

using namespace artwork_test;

// g++ 12 warns of the members a designated initializer leaves at their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// Encapsulated PostScript as cairo writes it: its own prolog of short
// procedure names, then whole paths on one line.
const char* const kCairoEPS =
    "%!PS-Adobe-3.0 EPSF-3.0\n"
    "%%Creator: cairo 1.16.0 (https://cairographics.org)\n"
    "%%CreationDate: Wed Dec 16 01:00:00 2026\n"
    "%%Pages: 1\n"
    "%%DocumentData: Clean7Bit\n"
    "%%LanguageLevel: 2\n"
    "%%BoundingBox: 0 0 100 100\n"
    "%%EndComments\n"
    "%%BeginProlog\n"
    "50 dict begin\n"
    "/q { gsave } bind def\n"
    "/Q { grestore } bind def\n"
    "/m /moveto load def\n"
    "/l /lineto load def\n"
    "/c /curveto load def\n"
    "/h /closepath load def\n"
    "/re { exch dup neg 3 1 roll 5 3 roll moveto 0 rlineto\n"
    "      0 exch rlineto 0 rlineto closepath } bind def\n"
    "/f /fill load def\n"
    "/rg /setrgbcolor load def\n"
    "%%EndProlog\n"
    "%%BeginSetup\n"
    "%%EndSetup\n"
    "%%Page: 1 1\n"
    "%%BeginPageSetup\n"
    "%%PageBoundingBox: 0 0 100 100\n"
    "%%EndPageSetup\n"
    "q 0 0 100 100 rectclip q\n"
    "1 0 0 rg\n"
    "10 10 m 90 10 l 90 90 l 10 90 l h\n"
    "f\n"
    "0 0 1 rg\n"
    "20 20 60 60 re f\n"
    "30 30 m 70 30 l 50 70 l h f\n"
    "Q Q\n"
    "showpage\n"
    "%%Trailer\n"
    "end\n"
    "%%EOF\n";

// Encapsulated PostScript in the style of Inkscape's own writer: PostScript's
// operator names, one to a line, and no setup section at all.
const char* const kInkscapeEPS =
    "%!PS-Adobe-3.0 EPSF-3.0\n"
    "%%Creator: Inkscape 0.46 (http://www.inkscape.org/)\n"
    "%%Pages: 1\n"
    "%%Orientation: Portrait\n"
    "%%BoundingBox: 0 0 100 100\n"
    "%%HiResBoundingBox: 0 0 100 100\n"
    "%%EndComments\n"
    "%%Page: 1 1\n"
    "0 100 translate\n"
    "0.8 -0.8 scale\n"
    "0 0 0 setrgbcolor\n"
    "[] 0 setdash\n"
    "1 setlinewidth\n"
    "gsave [1 0 0 1 0 0] concat\n"
    "gsave\n"
    "0 0 1 setrgbcolor\n"
    "newpath\n"
    "10 10 moveto\n"
    "90 10 lineto\n"
    "90 90 lineto\n"
    "closepath\n"
    "fill\n"
    "grestore\n"
    "grestore\n"
    "showpage\n"
    "%%EOF\n";

// The same Inkscape writer's output where a setup section is kept: read
// through, with no operator the artwork reader knows.
std::string inkscapeWithSetup() {
  std::string s = kInkscapeEPS;
  s.insert(s.find("%%Page: 1 1"), "%%BeginSetup\n%%EndSetup\n");
  return s;
}

// A PostScript-based Illustrator file: the prolog's marks, then the body.
std::string illustratorFile(const std::string& body) {
  return "%!PS-Adobe-3.0\n%%Creator: Adobe Illustrator(R) 8.0\n%%AI8_CreatorVersion: 8\n"
         "%%BoundingBox: 0 0 200 200\n%%EndComments\n%%BeginProlog\n%%EndProlog\n"
         "%%BeginSetup\nAdobe_Illustrator_AI5 /initialize get exec\n%%EndSetup\n" +
         body + "%%PageTrailer\ngsave annotatepage grestore showpage\n%%Trailer\n%%EOF\n";
}

// A PDF of one page as other programs write it: no Illustrator data.
std::string plainPdf() {
  return pdfOfObjects({
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R >>",
      "<< /Length 27 >>\nstream\n10 10 m 90 10 l 90 90 l f\n\nendstream",
  });
}

struct Foreign {
  const char* name;
  std::string bytes;
  const char* why;  // what the failure's message says
};

TEST(ArtworkWithoutOutlines, FailsAndSaysWhy) {
  const std::vector<Foreign> table = {
      {"cairo.eps", kCairoEPS,
       "no Illustrator prolog (another program wrote the PostScript) and the operators are not one per line"},
      {"inkscape.eps", kInkscapeEPS, "no Illustrator prolog: the setup never ends (no %%EndSetup line)"},
      {"inkscape_setup.eps", inkscapeWithSetup(), "no Illustrator prolog (another program wrote the PostScript)"},
      {"several_per_line.ai", illustratorFile("0 0 1 0 k\n0 0 m 100 0 l 100 100 l f\n*u 0 0 m 1 0 l 1 1 l f *U\n"),
       "the operators are not one per line, as Illustrator writes them"},
      {"colours_only.ai", illustratorFile("0 0 1 0 k\n0.5 G\n"), "the artwork holds no painted path"},
      {"empty_body.ai", illustratorFile(""), "the artwork holds no painted path"},
      {"plain.pdf", plainPdf(), "a PDF without Illustrator data"},
      {"no_piece_info.pdf", pdfFile({illustratorFile(kLetterWithHole)}, PdfOptions{.pieceInfo = false}),
       "a PDF without Illustrator data"},
      {"text.txt", "Hello\n", "neither PostScript-based (%!PS-Adobe) nor PDF-based (%PDF-1.) artwork"},
  };
  for (const Foreign& f : table) {
    SCOPED_TRACE(f.name);
    DiagnosticsCapture capture;
    const ReadResult r = readArtwork(writeScratch(std::string("foreign_") + f.name, f.bytes));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errCode, AIParser::kNoArtwork);
    EXPECT_EQ(r.message, f.why);
    EXPECT_TRUE(capture.contains(f.why));
    EXPECT_EQ(r.records.find("n=1"), std::string::npos) << r.records;
  }
}

TEST(ArtworkWithoutOutlines, ByLayerAndSingleOutlineAlsoFail) {
  const std::string path = writeScratch("foreign_cairo_modes.eps", kCairoEPS);
  for (const ReadMode& mode : {ReadMode{true, nullptr, false, false}, ReadMode{false, nullptr, true, false},
                               ReadMode{true, "Layer 1", false, false}}) {
    DiagnosticsCapture capture;
    const ReadResult r = readArtwork(path, mode);
    EXPECT_FALSE(r.ok) << mode.byLayer << mode.singleOutline;
    EXPECT_EQ(r.errCode, AIParser::kNoArtwork);
    EXPECT_FALSE(r.message.empty());
  }
}

TEST(ArtworkWithoutOutlines, IllustratorArtworkStillReadsAndLeavesNoMessage) {
  // One operator to a line, with or without the prolog's marks.
  for (const std::string& bytes : {illustratorFile(kLetterWithHole), postScriptFile(kLetterWithHole)}) {
    const ReadResult r = readArtwork(writeScratch("foreign_good.ai", bytes));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.errCode, AIParser::kNoError);
    EXPECT_EQ(r.message, "");
    EXPECT_EQ(r.records, "Object 1 n=2 paint=1 fill=0,1,1 stroke=- []\n");
  }
}

}  // namespace
