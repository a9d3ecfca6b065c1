/*
 * Keeps an owned list of font records next to a private copy of the font manager they were made
 * from. Loading fills both, either through the installed builder or with one record per font, and
 * the lookups then turn names, menu items or families into list positions. A position is valid
 * only until the next load, which deletes the old records.
 */
#include "scene/TorvaTextManager.h"

#include <cstring>

#include "platform/fonts/FontManager.h"
#include "platform/fonts/FontMeasure.h"

namespace {
TorvaTextManager::ListBuilder listBuilder = nullptr;
TorvaTextManager::MenuFiller menuFiller = nullptr;
}  // namespace

void TorvaTextManager::SetListBuilder(ListBuilder builder, MenuFiller filler) {
  listBuilder = builder;
  menuFiller = filler;
}

TorvaTextManager& TorvaTextManager::shared() {
  static TorvaTextManager manager;
  return manager;
}

TorvaTextManager::~TorvaTextManager() { clear(); }

void TorvaTextManager::clear() {
  // The list owns its records, so a builder must add ones made with new.
  for (int i = 0; i < fonts.count; ++i) delete fonts.data[i];
  fonts = qrArrayClass<qrFontRec*>();
}

int TorvaTextManager::GetIndexOfFontWithName(const char* name, bool* found) const {
  for (int i = 0; name && i < fonts.count; ++i) {
    if (fonts.data[i] && std::strcmp(fonts.data[i]->fullName, name) == 0) {
      if (found) *found = true;
      return i;
    }
  }
  // A null name also ends here; position 0 alone cannot tell a miss from a match on the first
  // record, only *found can.
  if (found) *found = false;
  return 0;
}

int TorvaTextManager::GetIndexOfFontWithID(int item) const {
  for (int i = 0; i < fonts.count; ++i)
    if (fonts.data[i] && fonts.data[i]->menuItem == item) return i;
  return 0;
}

int TorvaTextManager::GetIndexOfFontWithFamilyID(int family) const {
  for (int i = 0; i < fonts.count; ++i)
    if (fonts.data[i] && fonts.data[i]->family == family) return i;
  return 0;
}

void TorvaTextManager::LoadFontMenu(qrMenu* menu) {
  // The stored manager marks the list as loaded, so later calls only fill the menu.
  if (!manager) LoadFontList(platform::FontManager::installed());
  if (menu && menuFiller && fonts.count > 0) menuFiller(fonts, menu);
}

void TorvaTextManager::LoadFontList(const platform::FontManager& from) {
  clear();
  manager = std::make_unique<const platform::FontManager>(from);
  if (listBuilder) {
    listBuilder(*manager, fonts);
    return;
  }
  for (const platform::InstalledFont& f : manager->fonts()) {
    auto* rec = new qrFontRec;
    rec->family = f.family;
    // Style bits are kept for TrueType fonts only; a record for another format gets 0.
    rec->style = static_cast<uint8_t>(f.format == platform::kFontFormatTrueType ? f.style : 0);
    rec->font = f.font;
    const std::string name = manager->listName(f);
    std::strncpy(rec->fullName, name.c_str(), sizeof rec->fullName - 1);
    fonts.add(rec);
  }
}

const platform::InstalledFont* TorvaTextManager::installedFont(int index) const {
  if (!manager || index < 0 || index >= fonts.count || !fonts.data[index]) return nullptr;
  return manager->font(fonts.data[index]->font);
}

int TorvaTextManager::emWidth(int index, double size) const {
  const platform::InstalledFont* font = installedFont(index);
  return font ? platform::FontMeasure::emWidth(*font, size) : 0;
}
