#pragma once

#include <memory>
#include <string>

#include "platform/files/FSSpec.h"
#include "platform/resources/ResourceFork.h"

namespace halvoren {

// Finding the printer-font file (type 'LWFN', the font program in 'POST'
// resources) that belongs to a Type 1 family: nothing links the two but the
// 5-3-3 naming rule and its many exceptions. Name buffers given to these
// operations hold at least kNameBufferSize bytes.
class PrinterFontLookup {
 public:
  static constexpr int kNameBufferSize = 1024;

  // One token of a name for the comparison of names.
  struct nameToken {
    int start = 0;
    int length = 0;
    int variation = -1;
    bool matched = false;
  };
  struct nameTokens {
    nameToken tokens[10];
    int count = 0;
  };

  // The short 5-3-3 name ("QuillBolObl" for "Quillane Bold Oblique").
  static char* CreatePrinterFilename(const char* name, char* out);
  // The long 5-3-3 name; a name beginning with two digits and a space is
  // rewritten in place with the digits moved to its end.
  static void CreateFontFileName(char* name, char* out);
  static void AsciiNumToStr3(const char* digits, int count, char* out);
  // The /FullName of a 'POST' resource; false when it has none.
  static bool SearchPOSTForName(const char* data, long length, char* out);
  static void tokenizeName(const char* name, nameTokens* tokens);
  // `base` is where the string holding `text` begins.
  static bool CheckRemainder(const char* text, const char* base);
  static bool IsSearchDone(const char* a, const char* b, const char* baseA, const char* baseB, bool* found);
  static bool CheckVariations(const char* candidate, const char* target);

  // Opens the printer-font file by trying names in the folder of `file`;
  // on success `file` names it. Null when none opens.
  static std::unique_ptr<platform::ResourceFork> FindAndOpenPrinterFile(FSSpec* file, const char* fontName,
                                                                        const char* shortName);
  // Scans the folder's 'LWFN' files for one whose full name matches.
  static std::unique_ptr<platform::ResourceFork> IndexFindType1File(FSSpec* folder, const char* fontName,
                                                                    const char* shortName);
  // The number of 'POST' resources of the family's printer-font file.
  static int CountPOSTFontResource(const char* name, short familyID);
  // The font program: every 'POST' resource, by index, less its first two
  // bytes.
  static std::string ConcatenatePOSTResources(const platform::ResourceFork& file);

 private:
  static bool namesMatch(const char* candidate, const char* target, bool longMatch);
};

}  // namespace halvoren
