// TorvaTextManager: the application's text manager: the process-wide list
// of installed fonts that 3D text blocks use, filled on demand from the
// platform's font manager, and where the 3D-text dialog was last placed
// with the last font the user chose there.
#pragma once

#include <cstring>
#include <memory>

#include "core/qrArrayClass.h"
#include "scene/qrFontRec.h"

class qrMenu;

namespace platform {
class FontManager;
struct InstalledFont;
}  // namespace platform

class TorvaTextManager {
 public:
  // The one text manager of the process.
  static TorvaTextManager& shared();

  TorvaTextManager() = default;
  ~TorvaTextManager();
  TorvaTextManager(const TorvaTextManager&) = delete;
  TorvaTextManager& operator=(const TorvaTextManager&) = delete;

  // How the list is made from the installed fonts and put into a font
  // menu: the application's naming and grouping rules, installed at its
  // start-up. Without a builder each installed font is one record under
  // its family and style words, and no menu is filled.
  using ListBuilder = void (*)(const platform::FontManager& fonts, qrArrayClass<qrFontRec*>& list);
  using MenuFiller = void (*)(qrArrayClass<qrFontRec*>& list, qrMenu* menu);
  static void SetListBuilder(ListBuilder builder, MenuFiller filler);

  qrArrayClass<qrFontRec*>& GetFontList() { return fonts; }
  // The position of the first record of that full name; 0 (and *found
  // false) when there is none.
  int GetIndexOfFontWithName(const char* name, bool* found = nullptr) const;
  // Fills the font list from the installed fonts once, then puts it into
  // the menu when one is given.
  void LoadFontMenu(qrMenu* menu);
  // The first record with that menu item or platform family; 0 when none.
  int GetIndexOfFontWithID(int item) const;
  int GetIndexOfFontWithFamilyID(int family) const;
  // Refills the list from (a copy of) the given fonts.
  void LoadFontList(const platform::FontManager& fonts);
  // The horizontal extent of "M" in the listed font at the integer part of
  // the size, in whole points; 0 when it cannot be measured.
  int emWidth(int index, double size) const;
  // The installed font that list entry `index` stands for; null outside
  // the list.
  const platform::InstalledFont* installedFont(int index) const;

  static constexpr int kFontNameSize = 256;
  void GetTextDialogPos(long& x, long& y) const {
    x = posX;
    y = posY;
  }
  void GetTextDialogSize(long& w, long& h) const {
    w = width;
    h = height;
  }
  void SetTextDialogPos(long x, long y) {
    posX = x;
    posY = y;
  }
  void SetTextDialogSize(long w, long h) {
    width = w;
    height = h;
  }
  const char* GetLastFontUsed() const { return lastFont; }
  void SetLastFontUsed(const char* name) {
    std::strncpy(lastFont, name ? name : "", kFontNameSize - 1);
    lastFont[kFontNameSize - 1] = 0;
  }
  // The dialog's place and last font back to none (a fresh preferences).
  void ResetDialogPlace() {
    posX = posY = width = height = 0;
    lastFont[0] = 0;
  }

 private:
  void clear();

  long posX = 0, posY = 0, width = 0, height = 0;
  char lastFont[kFontNameSize] = {};

  qrArrayClass<qrFontRec*> fonts;
  std::unique_ptr<const platform::FontManager> manager;
};
