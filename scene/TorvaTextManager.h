// TorvaTextManager: the part of the application's text manager that 3D text
// blocks use: the process-wide list of installed fonts, filled on demand
// from the platform's font manager.
#pragma once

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

  qrArrayClass<qrFontRec*>& GetFontList() { return fonts; }
  // The position of the first record of that full name; 0 (and *found
  // false) when there is none.
  int GetIndexOfFontWithName(const char* name, bool* found = nullptr) const;
  // Fills the font list from the installed fonts once; there are no menus
  // here, so a menu given is left alone.
  void LoadFontMenu(qrMenu* menu);
  // Refills the list from (a copy of) the given fonts.
  void LoadFontList(const platform::FontManager& fonts);
  // The horizontal extent of "M" in the listed font at the integer part of
  // the size, in whole points; 0 when it cannot be measured.
  int emWidth(int index, double size) const;
  // The installed font that list entry `index` stands for; null outside
  // the list.
  const platform::InstalledFont* installedFont(int index) const;

 private:
  void clear();

  qrArrayClass<qrFontRec*> fonts;
  std::unique_ptr<const platform::FontManager> manager;
};
