// Broken artwork files: each is a clear failure or a skipped element, never
// a crash, an endless loop or a huge allocation (the test build runs under
// the sanitizers).
#include <gtest/gtest.h>

#include <string>

#include "tests/exchange/ArtworkFiles.h"
#include "tests/exchange/ArtworkRead.h"
#include "tests/exchange/ArtworkSamples.h"
#include "core/Diagnostics.h"
#include "exchange/AIParser.h"

using namespace artwork_test;

// g++ 12 warns of the members a designated initializer leaves at their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// Damages good PostScript-based and PDF-based artwork in one way per row, writes each result to a
// scratch file and reads it back. The tables are made by cutting or editing a sound file or by
// setting options of the PDF writer, and one shared loop judges them. A row that should fail must
// end in AIParser::kNoArtwork; a row that should succeed must give exactly the records it lists.
struct Broken {
  const char* name;
  std::string bytes;
  bool ok;               // whether the read succeeds (with what it could take: at least one outline)
  // Ignored when ok is false, so failing rows leave it empty.
  const char* expected;  // the records, when it succeeds
};

// Changes the first occurrence only. If from is missing, the test is marked failed and s comes
// back unchanged, so a row whose pattern no longer fits cannot pass as a damaged file unnoticed.
std::string replaced(std::string s, const std::string& from, const std::string& to) {
  const size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // std::string::replace throws when the position is npos, which would end the whole table instead
  // of one row.
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

// The scratch file is named after prefix and row, so row names must differ within a table and the
// prefixes keep the two tables apart.
void runTable(const std::vector<Broken>& table, const char* prefix) {
  for (const Broken& b : table) {
    SCOPED_TRACE(b.name);
    DiagnosticsCapture capture;
    const ReadResult r = readArtwork(writeScratch(std::string(prefix) + b.name + ".ai", b.bytes));
    EXPECT_EQ(r.ok, b.ok);
    if (b.ok)
      EXPECT_EQ(r.records, b.expected);
    else
      EXPECT_EQ(r.errCode, AIParser::kNoArtwork);
  }
}

TEST(BrokenPostScriptArtwork, FailsOrSkips) {
  const std::string good = postScriptFile(kLetterWithHole);
  const std::string longName(400, 'n');
  std::string manyTokens;
  // Gives 300 operands, 600 characters, ahead of a single operator.
  for (int i = 0; i < 300; ++i) manyTokens += "1 ";
  // Where a cut falls decides the result: after one finished outline the read succeeds with that
  // outline, before the first f it fails. The cut before the setup's end keeps just the %%End of
  // %%EndSetup. The binary row passes its length explicitly, since a string made from the bare
  // literal would stop at the leading NUL and be empty.
  const std::vector<Broken> table = {
      {"empty", "", false, ""},
      {"header_only", "%!PS-Adobe-3.0\n", false, ""},
      {"truncated_before_setup", good.substr(0, good.find("%%EndSetup") + 5), false, ""},
      {"truncated_inside_path", good.substr(0, good.find("75 25 l")), true,
       "Group 1 n=1 paint=1 fill=0,1,1 stroke=- []\n"},
      {"truncated_inside_a_path", good.substr(0, good.find("f\n")), false, ""},
      {"truncated_after_path", good.substr(0, good.find("*U") + 3), true,
       "Object 1 n=2 paint=1 fill=0,1,1 stroke=- []\n"},
      {"missing_operands", postScriptFile("c\nm\nl\nv\ny\nk\nXa\nG\nf\n0 0 m\n1 0 l\n1 1 l\nf\n"), true,
       "Object 1 n=1 paint=1 fill=0.9,0.9,0.9 stroke=0.9,0.9,0.9 []\n"},
      {"lines_longer_than_their_buffer",
       postScriptFile(manyTokens + "m\n" + manyTokens + "l\n" + manyTokens + "l\nf\n"), false, ""},
      {"more_ends_than_starts", postScriptFile("U\n*U\nU\n0 0 m\n1 0 l\n1 1 l\nf\n"), true,
       "Object 1 n=1 paint=1 fill=- stroke=- []\n"},
      {"unterminated_layer_name", postScriptFile("(Front Ln\nLn\n(\\\n0 0 m\n1 0 l\n1 1 l\nf\n"), true,
       "Object 1 n=1 paint=1 fill=- stroke=- []\n"},
      {"layer_name_longer_than_its_table",
       postScriptFile("%AI5_BeginLayer\n(" + longName + ") Ln\n0 0 m\n1 0 l\n1 1 l\nf\n%AI5_EndLayer--\n"), true,
       "Object 1 n=1 paint=1 fill=- stroke=- []\n"},
      {"line_without_end", postScriptFile(std::string(30000, 'x')), false, ""},
      {"no_line_ends_at_all", "%!PS-Adobe-3.0 %%EndSetup " + std::string(50000, '0') + " m", false, ""},
      {"binary_after_setup", postScriptFile(std::string("\0\xff\r\r\n\x80 m\n\0\0 l f\n", 17)), false, ""},
  };
  runTable(table, "broken_ps_");
}

// Reads the long layer name from the table above again, now with the first mode flag set. The name
// line has 405 characters, and the outline is expected under the plain name Object 1 instead of
// the layer's.
TEST(BrokenPostScriptArtwork, LayerLinesLongerThanTheLineAreNoLayerNames) {
  const std::string longName(400, 'n');
  const ReadResult r = readArtwork(
      writeScratch("long_layer.ai",
                   postScriptFile("%AI5_BeginLayer\n(" + longName + ") Ln\n0 0 m\n1 0 l\n1 1 l\nf\n%AI5_EndLayer--\n")),
      ReadMode{true, nullptr, false, false});
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.records, "Object 1 n=1 paint=1 fill=- stroke=- []\n");
}

TEST(BrokenPdfArtwork, FailsClearly) {
  const std::string data = postScriptFile(kLetterWithHole);
  const std::string good = pdfFile({data});
  // The same data in two streams, so that one row can break the reference to the second while the
  // first stays intact.
  const std::string twoStreams = pdfFile(splitInto(data, 2));
  auto with = [&](const PdfOptions& o) { return pdfFile({data}, o); };
  const std::string longKey(200, 'x');
  // Runs from the last startxref to the end of the file, so replacing it swaps the offset and the
  // end mark together.
  const std::string startxref = good.substr(good.rfind("startxref"));
  // Edits such as xreF, /Ro0t and the ten-digit object offset keep the length, so the other
  // offsets in the file still hold and only the named damage counts. The xref count rows put
  // characters before the existing count: a count of 9 would become 99999999 or -9. In the last
  // row 36 blanks cover exactly 36 characters, and the artwork is still read in full.
  const std::vector<Broken> table = {
      {"header_only", "%PDF-1.5\n", false, ""},
      {"truncated_to_half", good.substr(0, good.size() / 2), false, ""},
      {"truncated_before_eof", good.substr(0, good.size() - 8), false, ""},
      {"xref_count_larger_than_the_data", replaced(good, "xref\n0 ", "xref\n0 9999999"), false, ""},
      {"xref_count_negative", replaced(good, "xref\n0 ", "xref\n0 -"), false, ""},
      {"xref_offset_past_the_end", replaced(good, startxref, "startxref\n99999999\n%%EOF\n"), false, ""},
      {"xref_offset_huge", replaced(good, startxref, "startxref\n99999999999999999999\n%%EOF\n"), false, ""},
      {"xref_missing", replaced(good, "xref\n0 ", "xreF\n0 "), false, ""},
      {"object_offset_past_the_end", replaced(good, "0000000015 00000 n", "9999999999 00000 n"), false, ""},
      {"stream_length_past_the_end", with({.lengthDelta = 100000}), false, ""},
      {"length_object_past_the_end", with({.lengthByReference = true, .lengthDelta = 100000}), false, ""},
      {"stream_cut_short", with({.lengthDelta = -20}), false, ""},
      {"non_flate_filter", with({.filter = "/LZWDecode"}), false, ""},
      {"filter_array_of_two", with({.filter = "[/FlateDecode /ASCIIHexDecode]"}), false, ""},
      {"damaged_compressed_data", with({.compress = false, .filterOnStoredData = true}), false, ""},
      {"private_key_longer_than_its_table", with({.keySuffix = longKey.c_str()}), false, ""},
      {"root_missing", replaced(good, "/Root", "/Ro0t"), false, ""},
      {"second_stream_missing", replaced(twoStreams, "/AIPrivateData2 8 0 R", "/AIPrivateData2 9 0 R"), false, ""},
      {"private_dictionary_unterminated", replaced(good, " /NumBlock 1 /RoundtripVersion 17 >>", std::string(36, ' ')),
       true, "Object 1 n=2 paint=1 fill=0,1,1 stroke=- []\n"},
  };
  runTable(table, "broken_pdf_");
}

}  // namespace
