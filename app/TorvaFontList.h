// The font list's rules: which installed fonts it lists, their full and
// display names, their order, their family groups and the font menu made
// from them. The platform's fonts come through an enumerator, so that any
// set of families can be listed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/qrArrayClass.h"
#include "scene/qrFontRec.h"

class qrMenu;

namespace platform {
class FontManager;
}

namespace fontlist {

// One instance of a family as the platform reports it.
struct Instance {
  int32_t font = 0;  // 0: the instance has no font
  int style = 0;     // style bits of a TrueType instance
  uint32_t format = 0;
  bool formatReadable = true;
  bool hasContainer = true;
  std::string containerPath;
  int containerIndex = 0;
};

struct Family {
  int16_t id = 0;
  std::string name;  // Mac OS Roman
  bool nameReadable = true;
  bool instancesReadable = true;
  std::vector<Instance> instances;
};

// The platform's font families; false when it refuses to enumerate.
class Enumerator {
 public:
  virtual ~Enumerator() = default;
  virtual bool Families(std::vector<Family>& out) const = 0;
};

// The families of a font manager.
class InstalledEnumerator : public Enumerator {
 public:
  explicit InstalledEnumerator(const platform::FontManager& manager) : fonts(manager) {}
  bool Families(std::vector<Family>& out) const override;

 private:
  const platform::FontManager& fonts;
};

// A group of the grouping pass: its first record and that record's index,
// the group name and its length.
struct FontGroupRec {
  qrFontRec* first = nullptr;
  int index = -1;
  int nameLength = 0;
  char name[256] = {};
};

// Removes a style or vendor abbreviation in front of a family name.
void fixFontName(char* name);
// The family name of a font name (group holds 256 bytes); a Type 1 name of
// the form family-style keeps its family unless keepHyphen is set.
void CopyGroupName(char* group, const char* name, bool keepHyphen);
void UpdateFontGroup(FontGroupRec& group, qrFontRec* record, int index);
// The display name's order (byte order), as the C library's sort expects.
int FontSortCompare(const void* a, const void* b);
// The full name without one trailing plain-style word; "[Unknown]" when
// nothing is left (the caller then renames the font too).
std::string DisplayNameOf(const char* fullName);

// Builds the list from the families: records, display names, order and
// groups. Records already in the list are deleted first.
void BuildFontList(const Enumerator& families, qrArrayClass<qrFontRec*>& list);
// The same over a font manager's fonts.
void BuildInstalledFontList(const platform::FontManager& fonts, qrArrayClass<qrFontRec*>& list);
// One item per single font and one submenu per group, numbered by list
// index + 1 (stored as each record's menu item).
void FillFontMenu(qrArrayClass<qrFontRec*>& list, qrMenu* menu);

}  // namespace fontlist
