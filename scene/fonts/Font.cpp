/*
 * Builds a font from a file in its constructor and then answers lookups by character code.
 * Initialize sizes the parallel arrays of outlines, widths and bearings, a parser fills the font,
 * and its glyphs become outlines through ConvertToProfiles unless the parser already made them.
 * FindCharIndex maps a code to the slot those arrays share, by the character list when there is
 * one and by the code itself otherwise. The rest tests files for font formats and saves or reads
 * the font's name and file details as text commands.
 */
#include "scene/fonts/Font.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/CommandIO.h"
#include "core/Diagnostics.h"
#include "core/Failure.h"
#include "core/Registry.h"
#include "platform/resources/ResourceFork.h"
#include "scene/fonts/FontGlyph.h"
#include "scene/fonts/PrinterFontLookup.h"
#include "scene/fonts/TrueTypeFontParser.h"
#include "scene/fonts/Type1FontParser.h"

namespace halvoren {

bool Font::sLogMessagesEnabled = false;
// GetStatusMessage indexes this pair: entry 0 is for status 0, entry 1 for anything else.
const char* const Font::messages[2] = {"Font parsed successfully.", "Error parsing font file."};

Registry& Font::commands() {
  static Registry registry(4093);
  return registry;
}

Registry& Font::commandRegistry() const { return commands(); }

Font::Glyph::Glyph(int characterCode, const std::string& glyphName)
    : code(characterCode), name(!glyphName.empty() && glyphName[0] == '/' ? glyphName.substr(1) : glyphName) {}

int Font::Glyph::pointCount() const {
  int n = 0;
  for (int i = 0; i < curves.count; ++i) n += curves[i].points.count;
  return n;
}

Font::Font() : fGlyphs(new qrArrayClass<Glyph>) {
  fGlyphs->resize(256);
  fGlyphs->step = 10;
  Initialize(256, nullptr);
}

Font::Font(bool quick, type fontType, const char* fontName, const char* filePath, FSSpec* file, int fontID,
           long familyID, qrArrayClass<unsigned short>* chars)
    : fFontID(fontID), fFamilyID(int32_t(familyID)), fType(fontType), fGlyphs(new qrArrayClass<Glyph>) {
  fGlyphs->resize(256);
  fGlyphs->step = 10;
  if (file) fFileSpec = *file;
  int slots = 256;
  if (chars) {
    // 'M' is always loaded: the em width comes from it.
    int i = 0;
    while (i < chars->count && (*chars)[i] < 77) ++i;
    // The scan counts on an ascending list: for 65, 66, 80 it stops at i = 2 and passes position
    // 1, the last entry below 77. The caller's own list is changed, and slots is taken afterwards
    // so that the added code has its slot too.
    if (i == chars->count || (*chars)[i] != 77) chars->insert(77, i - 1);
    slots = chars->count;
  }
  // The arrays must have their slots before a parser is given this font to fill.
  Initialize(slots, chars);
  std::snprintf(fFontName, sizeof fFontName, "%s", fontName ? fontName : "");
  std::snprintf(fFilePath, sizeof fFilePath, "%s", filePath ? filePath : "");
  // The path fills in the file spec only when the caller's spec brought neither name nor folder.
  // The parser still gets the caller's pointer, not this copy.
  if (fFileSpec.name[0] == 0 && fFileSpec.folder.empty() && filePath && *filePath) {
    std::string folder, name;
    if (FSSplitPath(filePath, &folder, &name)) {
      fFileSpec.folder = folder;
      FSSpecSetName(fFileSpec, name.c_str());
    }
  }
  std::unique_ptr<Parser> parser;
  if (fontType == kTrueType)
    parser = std::make_unique<TrueTypeFontParser>(*this, fontID, familyID);
  else if (fontType == kType1)
    parser = std::make_unique<Type1FontParser>(*this, -1, -1);
  else
    Diagnostics::report("Unrecognized font file type: %s", fFontName);
  if (parser) {
    try {
      parser->Parse(filePath ? filePath : "", file, quick);
    } catch (const Failure& failure) {
      if (!failure.isAllocation()) throw;
      // Out of memory while parsing: the font stays empty and failed.
      fStatus = 1;
      fStatusMessage = "Out of memory while parsing font.";
    }
  }
  // A quick load ends here, with no glyphs converted to outlines.
  if (quick) return;
  if (!parser || !parser->madeOutlines())
    ConvertToProfiles();
  else if (fStatus != 0)
    DropProfiles();  // a font that failed keeps no outlines
}

Font::~Font() { delete fGlyphs; }

void Font::Initialize(int count, qrArrayClass<unsigned short>* chars) {
  fProfiles.count = 0;
  fWidths.count = 0;
  fLeftSidebearings.count = 0;
  fProfiles.expandTo(count);
  fWidths.expandTo(count);
  fLeftSidebearings.expandTo(count);
  // Old values are overwritten, so a repeated call leaves no metrics from the earlier character
  // set.
  for (int i = 0; i < count; ++i) {
    fProfiles[i].reset();
    fWidths[i] = 0.0f;
    fLeftSidebearings[i] = 0.0f;
  }
  fHasCharList = chars != nullptr;
  fChars.count = 0;
  if (chars) fChars = *chars;
  // FindCharIndex trusts this flag, so it has to be worked out again whenever fChars changes.
  fCharsAscending = charsAscending();
  registerCommand("fontName", readFontName);
  registerCommand("fontInfo", readFontInfo);
  registerCommand("end", readEnd);
}

// Copies outlines and metrics but not parsed glyphs: this font's own are dropped, and
// GetCharacterGlyph finds nothing afterwards.
Font& Font::operator=(Font& source) {
  if (&source == this) return *this;
  fFontID = source.fFontID;
  fFamilyID = source.fFamilyID;
  fType = source.fType;
  std::memcpy(fFontName, source.fFontName, sizeof fFontName);
  std::memcpy(fFilePath, source.fFilePath, sizeof fFilePath);
  fFileSpec = source.fFileSpec;
  fEncoding = source.fEncoding;
  fYMax = source.fYMax;
  fYMin = source.fYMin;
  fXMax = source.fXMax;
  fXMin = source.fXMin;
  fUnitsPerEm = source.fUnitsPerEm;
  fStatus = source.fStatus;
  // The specific text is not carried over; GetStatusMessage falls back to the general one for the
  // copied status.
  fStatusMessage = nullptr;
  fEmWidth = source.fEmWidth;
  fHasCharList = source.fHasCharList;
  fChars = source.fChars;
  fCharsAscending = source.fCharsAscending;
  fProfiles = source.fProfiles;
  fWidths = source.fWidths;
  fLeftSidebearings = source.fLeftSidebearings;
  fHeight = source.fHeight;
  fWidth = source.fWidth;
  freeGlyphs();
  return *this;
}

// Equal neighbours count as ascending, so 65, 65, 77 passes and 77, 65 does not. An empty list
// passes.
bool Font::charsAscending() const {
  for (int i = 1; i < fChars.count; ++i)
    if (fChars[i - 1] > fChars[i]) return false;
  return true;
}

// Puts an empty array in place of the old one, so fGlyphs can still be dereferenced. Glyph
// pointers handed out earlier are dead after this.
void Font::freeGlyphs() {
  delete fGlyphs;
  fGlyphs = new qrArrayClass<Glyph>;
  fGlyphs->step = 10;
}

// Answers the slot of a code, or -1. With the list 65, 77, 80, code 77 gives slot 1, while 70
// lands on 77, differs and gives -1. Without a list the slot is the code, so 300 gives -1 in a
// font of 256 slots.
int Font::FindCharIndex(unsigned short code, bool) const {
  if (fHasCharList) {
    // The list comes ascending; bisection finds the first equal entry.
    if (fCharsAscending) {
      const unsigned short* begin = fChars.data;
      const unsigned short* end = begin + fChars.count;
      const unsigned short* at = std::lower_bound(begin, end, code);
      return at != end && *at == code ? int(at - begin) : -1;
    }
    for (int i = 0; i < fChars.count; ++i)
      if (fChars[i] == code) return i;
    return -1;
  }
  return code < fProfiles.count ? int(code) : -1;
}

// False may only mean "not known": an unsorted list always gives it, and the caller must then
// search. In 65, 65, 77 slot 0 is the one for 65 and slot 1 is not. With a list the slot must not
// be negative, since only the upper end is checked.
bool Font::isFirstSlotOf(int slot, int code) const {
  if (!fHasCharList) return slot == code;
  // FindCharIndex bisects an ascending list for the first equal entry.
  return fCharsAscending && slot < fChars.count && fChars[slot] == code && (slot == 0 || fChars[slot - 1] != code);
}

// A code without a slot gives 0, which looks the same as a true zero width.
float Font::GetWidth(unsigned short code) const {
  const int i = FindCharIndex(code);
  return i >= 0 && i < fWidths.count ? fWidths[i] : 0.0f;
}

float Font::GetLeftSidebearing(unsigned short code) const {
  const int i = FindCharIndex(code);
  return i >= 0 && i < fLeftSidebearings.count ? fLeftSidebearings[i] : 0.0f;
}

// Unlike the metrics, an unknown code gets the outline in slot 0; null comes back only when there
// are no slots. The pointer reaches into fProfiles, so it must not be kept across a change of that
// array.
InputProfile2* Font::GetProfile(unsigned short code) {
  const int i = FindCharIndex(code);
  if (i >= 0 && i < fProfiles.count) return &fProfiles[i];
  return fProfiles.count > 0 ? &fProfiles[0] : nullptr;
}

// A linear search that needs no sorting; among equal codes the first glyph is returned.
Font::Glyph* Font::GetCharacterGlyph(int code) {
  for (int i = 0; i < fGlyphs->count; ++i)
    if ((*fGlyphs)[i].code == code) return &(*fGlyphs)[i];
  return nullptr;
}

Font::Glyph& Font::GetIndexedGlyph(int i) {
  assert(i >= 0 && i < fGlyphs->count && "i >= 0 && i < fGlyphs.size()");
  return (*fGlyphs)[i];
}

int Font::GlyphCount() const { return fGlyphs->count; }

namespace {

// Comparing rather than subtracting avoids integer overflow for codes far apart.
int compare_glyphs(const void* a, const void* b) {
  const int x = static_cast<const Font::Glyph*>(a)->code, y = static_cast<const Font::Glyph*>(b)->code;
  return x < y ? -1 : x > y ? 1 : 0;
}

}  // namespace

void Font::SortGlyphs() {
  // A stable order of equal codes keeps "the later glyph wins" meaningful.
  std::stable_sort(fGlyphs->data, fGlyphs->data + fGlyphs->count,
                   [](const Glyph& a, const Glyph& b) { return compare_glyphs(&a, &b) < 0; });
}

const char* Font::GetStatusMessage() const {
  if (fStatusMessage) return fStatusMessage;
  return messages[fStatus == 0 ? 0 : 1];
}

// The dot stays in the result: "a.b.ttf" gives ".ttf", and a path without a dot gives an empty
// string.
std::string Font::get_filename_extension(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  return dot == std::string::npos ? std::string() : path.substr(dot);
}

std::string& Font::tolower_string(std::string& s) {
  // tolower is undefined for negative values other than EOF, which a plain char above 127 can be,
  // hence the cast.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool Font::IsMacTrueTypeFile(FSSpec* file, char* fontName) {
  if (!file || !fontName) return false;
  unsigned char name[256];
  const size_t n = std::min<size_t>(std::strlen(fontName), 255);
  // The lookup takes a length byte followed by the text: "Arial" becomes 5 and five letters. The
  // cap of 255 fits both the byte and the buffer.
  name[0] = uint8_t(n);
  std::memcpy(name + 1, fontName, n);
  std::vector<uint8_t> sfnt;
  return TrueTypeFontParser::GetSFNTFontResource(file, name, sfnt);
}

bool Font::IsPCTrueTypeFile(const std::string& path) {
  std::string ext = get_filename_extension(path);
  tolower_string(ext);
  return ext == ".ttf" || ext == ".ttc";
}

// Resources are tried before the extension, so a file holding a POST resource passes whatever it
// is called.
bool Font::IsAdobeType1File(const std::string& path, int, long familyID) {
  if (PrinterFontLookup::CountPOSTFontResource(path.c_str(), short(familyID)) > 0) return true;
  if (std::unique_ptr<platform::ResourceFork> fork = platform::ResourceFork::open(path))
    if (fork->count(platform::makeResType("POST")) > 0) return true;
  std::string ext = get_filename_extension(path);
  tolower_string(ext);
  // The binary forms are read too, turned to text by the font layer.
  return ext == ".pfa" || ext == ".pfb" || ext == ".t1";
}

int Font::saveState(CommandIO& io) const {
  io.writeLine("fontName \"%s\"", fFontName);
  // The order of path, font ID and family ID must match what readFontInfo reads.
  io.writeLine("fontInfo \"%s\" %d %d", fFilePath, int(fFontID), int(fFamilyID));
  return 0;
}

int Font::readFontName(CommandIO& io, CommandEnabler* object) {
  Font& font = *static_cast<Font*>(object);
  char name[256];
  if (io.getToken(name, sizeof name) != 0) return -1;
  // Copies the whole buffer, so name and fFontName must stay the same size.
  std::memcpy(font.fFontName, name, sizeof name);
  return 0;
}

int Font::readFontInfo(CommandIO& io, CommandEnabler*) {
  // A loaded font keeps neither path nor references: the dialog reloads
  // it from the font list by name.
  char path[256];
  int fontID, familyID;
  // The values are read only to move past them and to reject a malformed line.
  if (io.getToken(path, sizeof path) != 0 || io.getInt(&fontID) != 0 || io.getInt(&familyID) != 0) return -1;
  return 0;
}

int Font::readEnd(CommandIO& io, CommandEnabler* object) {
  char word[64];
  // The word after "end" must be the object's class name, "Font" here; on a mismatch the stack is
  // not popped.
  if (io.getToken(word, sizeof word) != 0 || std::strcmp(word, object->className()) != 0) return -1;
  io.stackPop();
  return 0;
}

}  // namespace halvoren
