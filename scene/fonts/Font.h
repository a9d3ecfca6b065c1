#pragma once

#include <cstdint>
#include <string>

#include "core/CommandEnabler.h"
#include "core/ScopeGuard.h"
#include "core/qrArrayClass.h"
#include "geometry/InputProfile2.h"
#include "platform/files/FSSpec.h"

class Registry;

namespace halvoren {

// A font loaded by the system's own parsers for one 3D text block: per
// character code an outline in ems, an advance width and a left side
// bearing. The parsed glyphs live only until they are turned into outlines.
class Font : public CommandEnabler {
 public:
  enum type { kType1 = 0, kTrueType = 1, kNoParser = 2 };

  class Glyph;
  class Parser;

  Font();
  Font(bool quick, type fontType, const char* fontName, const char* filePath, FSSpec* file, int fontID, long familyID,
       qrArrayClass<unsigned short>* chars);
  ~Font() override;
  Font(const Font&) = delete;
  Font& operator=(Font& source);

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "Font"; }

  void Initialize(int count, qrArrayClass<unsigned short>* chars);

  int FindCharIndex(unsigned short code, bool unused = false) const;
  float GetWidth(unsigned short code) const;
  float GetLeftSidebearing(unsigned short code) const;
  InputProfile2* GetProfile(unsigned short code);
  Glyph* GetCharacterGlyph(int code);
  Glyph& GetIndexedGlyph(int i);
  int GlyphCount() const;
  void SortGlyphs();
  int ConvertToProfiles();
  // ConvertToProfiles in steps, for a parser that makes each outline as it
  // reads its glyph: Begin (false when the font cannot have outlines), Add
  // for each glyph in the order ConvertToProfiles takes them, End. Drop
  // takes back what was made when the font fails after all. A slot hint is
  // taken when it is the slot FindCharIndex gives the glyph's code.
  bool BeginProfiles();
  void AddProfile(const Glyph& glyph, int slotHint = -1);
  void EndProfiles();
  void DropProfiles();
  void ConvertToInputProfile(const Glyph& glyph, InputProfile2& profile, float scale) const;
  const char* GetStatusMessage() const;

  // File tests of the 3D-text dialog.
  static bool IsMacTrueTypeFile(FSSpec* file, char* fontName);
  static bool IsPCTrueTypeFile(const std::string& path);
  static bool IsAdobeType1File(const std::string& path, int fontID, long familyID);
  static std::string get_filename_extension(const std::string& path);
  static std::string& tolower_string(std::string& s);

  static void EnableLogMessages(bool on) { sLogMessagesEnabled = on; }
  static bool LogMessagesEnabled() { return sLogMessagesEnabled; }
  // Turns the trace off for its lifetime (a Type 1 subroutine runs quietly)
  // and puts the previous setting back on every path out, exceptions included.
  class QuietLog {
   public:
    QuietLog() : saved(sLogMessagesEnabled, false) {}

   private:
    ValueSaver<bool> saved;
  };

  int32_t fFontID = 0;
  int32_t fFamilyID = 0;
  type fType = kNoParser;
  char fFontName[256] = {};
  char fFilePath[256] = {};
  FSSpec fFileSpec;
  int32_t fEncoding = 0;
  int32_t fYMax = 0, fYMin = 0, fXMax = 0, fXMin = 0;
  int32_t fUnitsPerEm = 2048;
  qrArrayClass<Glyph>* fGlyphs;
  int32_t fStatus = 0;
  const char* fStatusMessage = nullptr;
  double fEmWidth = 0.0;
  bool fHasCharList = false;
  qrArrayClass<unsigned short> fChars;
  qrArrayClass<InputProfile2> fProfiles;
  qrArrayClass<float> fWidths;
  qrArrayClass<float> fLeftSidebearings;
  float fHeight = 0.0f;
  float fWidth = 0.0f;

 private:
  static bool sLogMessagesEnabled;
  static const char* const messages[2];
  static Registry& commands();
  static int readFontName(CommandIO& io, CommandEnabler* object);
  static int readFontInfo(CommandIO& io, CommandEnabler* object);
  static int readEnd(CommandIO& io, CommandEnabler* object);
  void freeGlyphs();
  bool charsAscending() const;
  // True when FindCharIndex gives this slot for the code, known without a search.
  bool isFirstSlotOf(int slot, int code) const;
  bool fCharsAscending = true;  // fChars is sorted: look codes up by bisection
};

}  // namespace halvoren
