// The 3D-text dialog's font helpers: the attributes' fonts looked up in the
// installed-font list and loaded into the block's own font list.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/objects/TorvaTextDialog.h"
#include "platform/fonts/InstalledFont.h"
#include "scene/TextAttr.h"
#include "scene/TextBlock.h"
#include "scene/TextChar.h"
#include "scene/TorvaTextManager.h"
#include "scene/fonts/Font.h"

namespace {

// Every lookup in these functions starts from the manager returned here, so LoadFontMenu has run
// before the installed list is searched or indexed.
TorvaTextManager& fontList() {
  TorvaTextManager& manager = TorvaTextManager::shared();
  manager.LoadFontMenu(nullptr);
  return manager;
}

// The sorted codes, without repeats, of the characters whose attribute
// from record `first` on stands for installed font `installed`.
qrArrayClass<unsigned short> codesOf(const TextBlock& text, int first, int installed) {
  std::vector<unsigned short> codes;
  for (int i = 0; i < text.charCount(); ++i) {
    const TextChar* c = text.getChar(i);
    const TextAttr* a = text.getAttr(c->attrIndex);
    // The bound on `first` matters because PrepareTextBlockForTorva rewrites fontIndex as it goes.
    // If attribute 0 already holds block font 2 and attribute 1 still means installed font 2,
    // calling with `first` = 1 keeps attribute 0's characters out.
    if (a && c->attrIndex >= first && a->fontIndex == installed) codes.push_back(c->code);
  }
  // std::unique drops only adjacent repeats, so the sort has to come first: 66, 65, 66 becomes 65,
  // 66.
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  qrArrayClass<unsigned short> out;
  for (unsigned short code : codes) out.add(code);
  return out;
}

// The font that stands in for a missing one: the default attribute's when
// it is installed, else the first installed font, so that the name kept
// in the text is the font its characters are drawn with.
const char* substituteFontName(TorvaTextManager& manager) {
  // Static, because the returned pointer may point into this object and must outlive the call.
  static const TextAttr defaults;
  bool found = false;
  manager.GetIndexOfFontWithName(defaults.fontName, &found);
  const qrArrayClass<qrFontRec*>& list = manager.GetFontList();
  return found || list.count == 0 ? defaults.fontName : list.data[0]->fullName;
}

}  // namespace

int TorvaTextDialog::FontIndexOf(const char* name) { return fontList().GetIndexOfFontWithName(name); }

// Leaves each fontIndex as an index into the installed list, which is the form
// PrepareTextBlockForTorva expects on entry.
void TorvaTextDialog::SetTextAttrFontIndices(TextBlock* text) {
  if (!text) return;
  for (int k = 0; k < text->attrCount(); ++k) text->getAttr(k)->fontIndex = FontIndexOf(text->getAttr(k)->fontName);
}

// Turns each attribute's fontIndex from an installed-list index into an index in the block's own
// font list, or -1. The two kinds look alike, so set the indices again with SetTextAttrFontIndices
// or CheckFonts before a second run.
void TorvaTextDialog::PrepareTextBlockForTorva(TextBlock* text) {
  if (!text) return;
  TorvaTextManager& manager = fontList();
  text->ClearFonts();
  for (int k = 0; k < text->attrCount(); ++k) {
    TextAttr* attr = text->getAttr(k);
    const int installed = attr->fontIndex;
    const platform::InstalledFont* font = manager.installedFont(installed);
    if (!font) {
      // No installed font at all: the characters get placeholder boxes.
      attr->fontIndex = -1;
      continue;
    }
    const char* name = manager.GetFontList().data[installed]->fullName;
    int same = -1;
    for (int j = 0; j < text->fontCount() && same < 0; ++j)
      if (std::strcmp(text->getFont(j)->fFontName, name) == 0) same = j;
    // A font already loaded with status 0 is shared. Its code list was gathered from the attribute
    // that loaded it onwards, so later attributes with the same installed index are already
    // covered.
    if (same >= 0 && text->getFont(same)->fStatus == 0) {
      attr->fontIndex = same;
      continue;
    }
    // A Type 1 font is loaded without a code list; other formats get just the codes the text uses.
    const bool type1 = font->format == platform::kFontFormatType1;
    qrArrayClass<unsigned short> codes = codesOf(*text, k, installed);
    auto* loaded = new halvoren::Font(false, type1 ? halvoren::Font::kType1 : halvoren::Font::kTrueType, name,
                                      font->container.path.c_str(), nullptr, 0, -1, type1 ? nullptr : &codes);
    // A retry overwrites the existing slot instead of adding one, so earlier attributes that hold
    // this index stay valid. The temporary is then deleted, whereas a font passed to AddFont is
    // not deleted here.
    if (same >= 0) {
      *text->getFont(same) = *loaded;
      delete loaded;
      attr->fontIndex = same;
    } else {
      text->AddFont(loaded);
      attr->fontIndex = text->fontCount() - 1;
    }
  }
}

// Returns the number of distinct missing names, 0 for a null text, or -1 when the user cancels.
// Indices and replaced names are set before the alert, so a cancel does not undo them.
int TorvaTextDialog::CheckFonts(TextBlock* text, qrWindow* parent, bool alert, bool replace) {
  if (!text) return 0;
  TorvaTextManager& manager = fontList();
  std::vector<std::string> missing;
  for (int k = 0; k < text->attrCount(); ++k) {
    TextAttr* attr = text->getAttr(k);
    bool found = false;
    attr->fontIndex = manager.GetIndexOfFontWithName(attr->fontName, &found);
    if (found) continue;
    // Two attributes naming the same missing font count once. The name is copied as a std::string
    // before setFontName replaces it.
    if (std::find(missing.begin(), missing.end(), attr->fontName) == missing.end())
      missing.emplace_back(attr->fontName);
    if (replace) {
      attr->setFontName(substituteFontName(manager));
      attr->fontIndex = manager.GetIndexOfFontWithName(attr->fontName);
    }
  }
  if (!alert || missing.empty()) return int(missing.size());
  char message[1024];
  int n =
      std::snprintf(message, sizeof message, "Unable to find %d font%s. A substitute will be used.\rMissing fonts:\r",
                    int(missing.size()), missing.size() == 1 ? "" : "s");
  // At most three names are listed, and a fourth pass writes the dots: five missing fonts give a
  // heading that says 5, three names and "...". snprintf returns the length it wanted, so n is
  // checked against the buffer size before it is used as an offset.
  for (size_t i = 0; i < missing.size() && i < 4 && n < int(sizeof message); ++i) {
    if (i == 3)
      n += std::snprintf(message + n, sizeof message - n, "    ...");
    else
      n += std::snprintf(message + n, sizeof message - n, "  - %.255s\r", missing[i].c_str());
  }
  return AlertOKCancel(parent, message) ? int(missing.size()) : -1;
}

// Only a cancelled alert gives false; fonts that are missing but accepted, or not alerted, still
// give true.
bool TorvaTextDialog::CheckForMissingFonts(TextBlock* text, qrWindow* parent, bool alert, bool replace) {
  return CheckFonts(text, parent, alert, replace) >= 0;
}

void TorvaTextDialog::AlertMissingBlockFonts(const TextBlock* text) {
  static const char kIntro[] =
      "This text uses fonts that are not available on this computer. If you edit the text the default font will be "
      "used.\r\rMissing fonts: ";
  std::string message = kIntro;
  const size_t intro = message.size();
  const TorvaTextManager& manager = fontList();
  for (int j = 0; text && j < text->fontCount(); ++j) {
    bool found = false;
    const char* name = text->getFont(j)->fFontName;
    manager.GetIndexOfFontWithName(name, &found);
    if (found) continue;
    const std::string next = message.size() > intro ? std::string(", ") + name : std::string(name);
    // Stops at the first name that would bring the message to 512 characters, so the list ends on
    // a whole name.
    if (message.size() + next.size() >= 512) break;
    message += next;
  }
  if (message.size() > intro) Alert(message.c_str());
}
