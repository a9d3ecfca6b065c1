// Finding a Type 1 family's printer-font file by the 5-3-3 naming rules.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sys/xattr.h>

#include "scene/fonts/PrinterFontLookup.h"
#include "tests/platform/ResourceForkBuilder.h"
#include "tests/scene/fonts/TrueTypeTestFont.h"
#include "tests/support/TestPaths.h"

using halvoren::PrinterFontLookup;

namespace {

// The returned std::string is built while `out` is still alive, so callers never hold a pointer
// into this buffer.
std::string shortName(const char* name) {
  char out[PrinterFontLookup::kNameBufferSize];
  return PrinterFontLookup::CreatePrinterFilename(name, out);
}

// CreateFontFileName may edit its first argument, so the name goes into a writable copy, cut to
// the buffer size if too long. `rewritten`, when given, receives that copy as the call left it.
std::string longName(const char* name, std::string* rewritten = nullptr) {
  char in[PrinterFontLookup::kNameBufferSize], out[PrinterFontLookup::kNameBufferSize];
  std::snprintf(in, sizeof in, "%s", name);
  PrinterFontLookup::CreateFontFileName(in, out);
  if (rewritten) *rewritten = in;
  return out;
}

}  // namespace

TEST(FontPrinterFileLookup, ShortNames) {
  // Five letters of the first word, then three of each later one: Quill + Bol + Obl. A capital
  // starts a new word, so "AGaravel" splits into A + Gar, while the lowercase "bd" adds nothing.
  // Text up to a colon is dropped.
  const std::pair<const char*, const char*> cases[] = {
      {"Quillane Bold Oblique", "QuillBolObl"}, {"AGaravel Italic", "AGarIta"}, {"Quillane bd", "Quill"},
      {"Fonts:Quillane Bold", "QuillBol"},      {"Quill-Bold", "QuillBol"},     {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(shortName(c.first), c.second) << c.first;
}

TEST(FontPrinterFileLookup, LongNames) {
  // Unlike the short form, this one spells out numbers (55 gives Fif + Fiv), turns "bd" into Bol
  // and drops prefixes such as "ITC", "Au" or a lone "B".
  const std::pair<const char*, const char*> cases[] = {
      {"12 Tarn Vale", "TarnValEle"}, {"Norvoline 55 Roman", "NorvoFifFivRom"}, {"ITC Garavel Book", "GaravBoo"},
      {"AuGaravel Bold", "GaravBol"}, {"Quillane Condensed bd", "QuillConBol"}, {"B Quill.ane Bold", "QuillBol"},
  };
  for (const auto& c : cases) EXPECT_EQ(longName(c.first), c.second) << c.first;
  std::string rewritten;
  // The leading digits move to the end of the input itself, which is why the number's word comes
  // last in the first case above.
  longName("12 Tarn Vale", &rewritten);
  EXPECT_EQ(rewritten, "Tarn Vale12");
}

TEST(FontPrinterFileLookup, NumberWords) {
  // With three digits, the first gets its own word and the other two are read as one number: 220
  // is Two + Twe, 100 is One + Zer. A leading zero is dropped.
  const std::pair<const char*, const char*> cases[] = {
      {"5", "Fiv"}, {"55", "FifFiv"}, {"12", "Ele"}, {"100", "OneZer"}, {"220", "TwoTwe"}, {"07", "Sev"},
  };
  for (const auto& c : cases) {
    char out[64];
    PrinterFontLookup::AsciiNumToStr3(c.first, int(std::strlen(c.first)), out);
    EXPECT_STREQ(out, c.second) << c.first;
  }
}

TEST(FontPrinterFileLookup, Variations) {
  // Short and long abbreviations match (Bd and Bol, It and Ita, Cn and Con), and a trailing Rom or
  // leading BT is ignored. A style present on one side only, such as Ita, makes the names differ.
  struct Case {
    const char* candidate;
    const char* target;
    bool same;
  } cases[] = {
      {"QuillBdIt", "QuillBolIta", true}, {"QuillBolRom", "QuillBol", true}, {"QuillBol", "QuillBolIta", false},
      {"BTQuill", "Quill", true},         {"QuillCn", "QuillCon", true},     {"QuillHea", "QuillBol", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PrinterFontLookup::CheckVariations(c.candidate, c.target), c.same) << c.candidate << " " << c.target;
}

TEST(FontPrinterFileLookup, FullNameInThePostResource) {
  // A name in parentheses ends at the closing one and loses its leading spaces; a bare name ends
  // with its line.
  struct Case {
    const char* data;
    const char* name;
  } cases[] = {
      {"%!PS\n/FullName (Quillane Bold) readonly def\n", "Quillane Bold"},
      {"/FullName   ( Tarn Vale)\r", "Tarn Vale"},
      {"/FullName Plain\n", "Plain"},
  };
  for (const Case& c : cases) {
    char out[256];
    // Stops here on failure, since `out` is uninitialised and must not be read unless a name was
    // found.
    ASSERT_TRUE(PrinterFontLookup::SearchPOSTForName(c.data, long(std::strlen(c.data)), out)) << c.data;
    EXPECT_STREQ(out, c.name);
  }
  char out[256];
  EXPECT_FALSE(PrinterFontLookup::SearchPOSTForName("/FullNam", 8, out));
  EXPECT_FALSE(PrinterFontLookup::SearchPOSTForName("/Full/FullName", 10, out));  // the length cuts it
  // The character that breaks a partial match does not start a new one.
  EXPECT_FALSE(PrinterFontLookup::SearchPOSTForName("//FullName (X)", 14, out));
}

TEST(FontPrinterFileLookup, FindsFilesByTriedNamesAndByScanning) {
  const std::string folder = std::string(HALVOREN_TEST_TMP) + "/printer";
  // Files left by an earlier run could satisfy the lookups below.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string post = "%!PS-AdobeFont-1.0\n/FullName (Quillane Bold Italic) readonly def\n";
  // The resource starts with two bytes ahead of the PostScript text; the explicit length keeps the
  // zero byte. ConcatenatePOSTResources must return the text without them.
  const std::vector<uint8_t> file =
      resourcetest::makeResourceFile({{"POST", 501, "", std::string("\x01\x00", 2) + post}});
  FSSpec spec;
  spec.folder = folder;
  // The short name followed by a digit's word, for a name ending in 3.
  fonttest::writeBytes("printer/QuillThr", file);
  auto fork = PrinterFontLookup::FindAndOpenPrinterFile(&spec, "Quillane 3", "Quill");
  ASSERT_TRUE(fork);
  EXPECT_STREQ(spec.name, "QuillThr");
  EXPECT_EQ(PrinterFontLookup::ConcatenatePOSTResources(*fork), post);
  // Nothing by name: the scan compares the full names of 'LWFN' files.
  const std::string odd = fonttest::writeBytes("printer/odd name", file);
  fonttest::writeBytes("printer/not a printer font", file);
  // Only "odd name" gets the type. The other files hold the same bytes, so the scan below can tell
  // them apart by type alone.
  const bool typed = setxattr(odd.c_str(), "user.mac.type", "LWFN", 4, 0) == 0;
  FSSpec folderSpec;
  folderSpec.folder = folder;
  auto none = PrinterFontLookup::FindAndOpenPrinterFile(&folderSpec, "Tarn", "Tarn");
  EXPECT_FALSE(none);
  // Skipping this late lets the lookups by name run even where attributes cannot be set.
  if (!typed) GTEST_SKIP() << "extended attributes are not available here";
  FSSpec scan;
  scan.folder = folder;
  // "Bd It" has to match the "Bold Italic" of the stored full name.
  auto found = PrinterFontLookup::IndexFindType1File(&scan, "Quillane Bd It", "Quill");
  ASSERT_TRUE(found);
  EXPECT_STREQ(scan.name, "odd name");
  FSSpec miss;
  miss.folder = folder;
  // Sharing the family "Quill" is not enough: the style must agree too.
  EXPECT_FALSE(PrinterFontLookup::IndexFindType1File(&miss, "Quillane Heavy", "Quill"));
}
