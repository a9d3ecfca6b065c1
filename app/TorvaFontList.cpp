/*
 * Builds a sorted, grouped list of fonts and turns it into a menu with one submenu per group.
 * BuildFontList asks an Enumerator for families, makes a record for each usable face, derives the
 * display names, sorts by them and then groups neighbours; InstalledEnumerator feeds it from the
 * font manager. The order matters, since grouping compares neighbours and FillFontMenu relies on
 * the group sizes. The list owns its records, and a menu item's number is the record's index plus
 * 1, so a menu has to be filled again after a rebuild.
 */
#include "app/TorvaFontList.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/WaitCursor.h"
#include "platform/fonts/FontManager.h"
#include "ui/toolkit/qrMenu.h"
#include "ui/toolkit/qrRect.h"

namespace fontlist {

namespace {

// This counts the final zero, so a name keeps at most 255 characters. A buffer given to copyName
// must have at least this size.
constexpr int kNameSize = 256;
// The busy cursor turns once per this many fonts.
constexpr int kSpinEvery = 25;

// The index is the bit number in the style: 3 has bits 0 and 1 set, so "Foo" becomes "Foo Bold
// Italic". The order must therefore stay as it is.
constexpr const char* kStyleBitWords[] = {" Bold",   " Italic",    " Underline", " Outline",
                                          " Shadow", " Condensed", " Extended"};

constexpr const char* kStyleWords[] = {
    "Bold",      "Book",    "Black",    "Plain",     "Regular",   "Condensed", "Light",       "Compressed", "Ultra",
    "Medium",    "Italic",  "Caps",     "Small",     "Roman",     "Demi",      "A",           "Allegro",    "Alt",
    "Alternate", "Andante", "Antique",  "BT",        "BE",        "Bd",        "Bdlt",        "Bld",        "CE",
    "Cn",        "Cnd",     "Cond",     "Corsiva",   "DV",        "Dfr",       "Elite",       "Exp",        "Expert",
    "Ext",       "Extra",   "Extended", "Face",      "Gothic",    "Grande",    "Handwriting", "Heavy",      "Heavyface",
    "Hvy",       "Inline",  "Kursiv",   "MT",        "Md",        "Mdm",       "Mono",        "Narrow",     "Neue",
    "New",       "Oblique", "Oldstyle", "Oldface",   "Ornaments", "OsF",       "Out",         "Outline",    "Poster",
    "Recut",     "Round",   "Rounded",  "Roundhand", "SC",        "Script",    "Semi",        "Semibold",   "Slanted",
    "Solid",     "Sorts",   "Square",   "Standard",  "Swash",     "Thick",     "Titling",     "Volante",    "Wide"};
static_assert(sizeof kStyleWords / sizeof kStyleWords[0] == 81);

constexpr const char* kPlainWords[] = {"Plain", "Regular", "Standard", "Roman"};

// The blank at the end makes a prefix match a whole word only: "B Foo" matches "B ", but "Book
// Foo" does not.
constexpr const char* kAbbreviations[] = {"BlkI ", "Blk ", "BI ", "B ", "I ", "Sb ", "SbI ", "Bk ", "BkI "};

constexpr uint32_t kType1 = 0x4C57464E;     // 'LWFN'
constexpr uint32_t kTrueType = 0x74727565;  // 'true'

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
bool endsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

void copyName(char* to, const std::string& from) { std::snprintf(to, kNameSize, "%s", from.c_str()); }

// A multiple-master instance: "MM", then from two characters after it an
// underscore and two digits.
bool isMultipleMasterInstance(const std::string& name) {
  const size_t mm = name.find("MM");
  if (mm == std::string::npos) return false;
  // In "FooMM_12" the search starts at index 5, finds the underscore with 1 and 2 behind it, and
  // answers true.
  for (size_t i = mm + 2; i + 2 < name.size(); ++i)
    if (name[i] == '_' && isDigit(name[i + 1]) && isDigit(name[i + 2])) return true;
  return false;
}

bool listed(const qrArrayClass<qrFontRec*>& list, const std::string& name) {
  for (int i = 0; i < list.count; ++i)
    if (list.data[i] && name == list.data[i]->fullName) return true;
  return false;
}

void enumerate(const Enumerator& enumerator, qrArrayClass<qrFontRec*>& list, WaitCursor& busy) {
  std::vector<Family> families;
  if (!enumerator.Families(families)) return;
  for (const Family& family : families) {
    if (!family.nameReadable || !family.instancesReadable) continue;
    for (const Instance& instance : family.instances) {
      if (list.count % kSpinEvery == 0) busy.SpinCursor(1);
      char base[kNameSize];
      copyName(base, family.name);
      fixFontName(base);
      if (instance.font == 0) continue;
      // An unreadable format gives up the rest of the family, while an unknown format below skips
      // just this instance.
      if (!instance.formatReadable) break;
      int kind;
      if (instance.format == kType1)
        kind = 0;
      else if (instance.format == kTrueType)
        kind = 1;
      else
        continue;
      if (!instance.hasContainer) continue;
      std::string name = base;
      // A TrueType face gets its style words added to the family name. A Type 1 family keeps its
      // bare name and is left out if that names a multiple-master instance.
      if (kind == 1) {
        for (int bit = 0; bit < 7; ++bit)
          if (instance.style & (1 << bit)) name += kStyleBitWords[bit];
      } else if (isMultipleMasterInstance(name)) {
        continue;
      }
      // Drops names that start with anything but an ASCII letter or digit, such as ".Foo", and
      // also those that fixFontName has emptied.
      if (name.empty() || !(isDigit(name[0]) || isLetter(name[0]))) continue;
      // The records hold names cut to 255 characters, so the new name is cut likewise; otherwise a
      // longer duplicate would go unnoticed.
      if (listed(list, name.substr(0, kNameSize - 1))) continue;
      auto* record = new qrFontRec;
      record->kind = kind;
      record->font = instance.font;
      record->family = family.id;
      record->style = static_cast<uint8_t>(kind == 1 ? instance.style : 0);
      record->containerPath = instance.containerPath;
      record->containerIndex = instance.containerIndex;
      copyName(record->fullName, name);
      list.add(record);
      // One record per Type 1 family.
      if (kind == 0) break;
    }
  }
}

void group(qrArrayClass<qrFontRec*>& list, WaitCursor& busy) {
  FontGroupRec current, previous;
  for (int i = 0; i < list.count; ++i) {
    if (i % kSpinEvery == 0) busy.SpinCursor(1);
    qrFontRec* record = list.data[i];
    if (i == 0) {
      UpdateFontGroup(current, record, i);
      continue;
    }
    // An empty group name would match every record, because strncmp over 0 characters reports
    // equality, hence the length test.
    const bool inGroup = current.nameLength > 0 &&
                         std::strncmp(record->displayName, current.name, static_cast<size_t>(current.nameLength)) == 0;
    if (!inGroup) {
      previous = current;
      UpdateFontGroup(current, record, i);
    } else if (record->kind == current.first->kind) {
      // The head's groupSize counts the members after it, so a font on its own keeps 0 and a group
      // of three has 2.
      ++current.first->groupSize;
    } else if (previous.first &&
               std::strncmp(previous.name, current.name, static_cast<size_t>(current.nameLength)) == 0) {
      // It follows the previous group's members instead.
      std::rotate(list.data + current.index, list.data + i, list.data + i + 1);
      ++current.index;
      ++previous.first->groupSize;
    } else {
      previous = current;
      UpdateFontGroup(current, record, i);
    }
  }
}

}  // namespace

// Shortens the name in place by dropping a short first word, and acts only if a blank stands at
// index 1 to 4. Known abbreviations go first; otherwise the word must be all capitals, so "XYZ
// Foo" becomes "Foo" while "Old Foo" and "ITC Foo" stay.
void fixFontName(char* name) {
  const size_t length = std::strlen(name);
  bool blank = false;
  for (size_t i = 1; i <= 4 && i < length; ++i) blank = blank || name[i] == ' ';
  if (!blank) return;
  if (std::strncmp(name, "Itc ", 4) == 0 || std::strncmp(name, "ITC ", 4) == 0) return;
  for (const char* prefix : kAbbreviations) {
    const size_t n = std::strlen(prefix);
    if (std::strncmp(name, prefix, n) == 0) {
      // The source and target overlap, hence memmove; the extra 1 carries the final zero along.
      std::memmove(name, name + n, length - n + 1);
      return;
    }
  }
  const char* firstBlank = std::strchr(name, ' ');
  for (const char* p = name; p < firstBlank; ++p)
    if (*p < 'A' || *p > 'Z') return;
  const size_t cut = static_cast<size_t>(firstBlank - name) + 1;
  std::memmove(name, name + cut, length - cut + 1);
}

void CopyGroupName(char* group, const char* name, bool keepHyphen) {
  std::string text = name ? name : "";
  if (!keepHyphen) {
    // Type 1 names have their style after the last hyphen cut off in one go: "Foo-BoldItalic"
    // gives "Foo". A hyphen in first place is kept, as cutting there would leave nothing.
    const size_t hyphen = text.find_last_of('-');
    if (hyphen != std::string::npos && hyphen > 0) text.erase(hyphen);
  }
  std::string fallback = text;
  bool lastGlued = false;
  for (;;) {
    if (text.size() < 3) break;
    // The search leaves out the last character, so a separator at the very end cannot produce an
    // empty last word. The length test above keeps the subtraction from wrapping round.
    const size_t separator = text.find_last_of(" -", text.size() - 2);
    if (separator == std::string::npos || separator == 0) break;
    const std::string lastWord = text.substr(separator + 1);
    const char* match = nullptr;
    for (const char* word : kStyleWords)
      if (endsWith(lastWord, word)) {
        match = word;
        break;
      }
    if (!match) break;
    // A whole style word goes with its separator; one glued to other text goes alone and the rest
    // is tried again. "Foo BoldItalic" becomes "Foo Bold" and then "Foo".
    if (lastWord == match) {
      fallback = text;
      text.erase(separator);
      lastGlued = false;
    } else {
      text.erase(text.size() - std::strlen(match));
      lastGlued = true;
    }
  }
  // If the rest of a glued word is no style word, the cut is undone: "Foo SansBold" is first
  // reduced to "Foo Sans", then restored.
  if (lastGlued) text = fallback;
  if (startsWith(text, "Copperplate") && text.size() == 15 && isDigit(text[11]) && isDigit(text[12]) &&
      isLetter(text[13]) && isLetter(text[14]))
    text.erase(11);
  copyName(group, text);
}

void UpdateFontGroup(FontGroupRec& group, qrFontRec* record, int index) {
  group.first = record;
  group.index = index;
  // FillFontMenu derives the submenu title with the same hyphen rule. The two must agree, or
  // titles would not fit the names that were grouped.
  CopyGroupName(group.name, record->displayName, record->kind == 1);
  group.nameLength = static_cast<int>(std::strlen(group.name));
}

// Takes pointers to list elements, as a qsort comparison does, so the sort in BuildFontList passes
// addresses. The order is by byte value: capitals come before small letters, and "Foo" before "Foo
// Bold", which makes the plain face the head of its group.
int FontSortCompare(const void* a, const void* b) {
  const qrFontRec* x = *static_cast<const qrFontRec* const*>(a);
  const qrFontRec* y = *static_cast<const qrFontRec* const*>(b);
  return std::strcmp(x->displayName, y->displayName);
}

namespace {

// The full name without its trailing plain-style word; may come out empty.
std::string withoutPlainWord(const char* fullName) {
  std::string display = fullName ? fullName : "";
  for (const char* word : kPlainWords) {
    const std::string w = word;
    // The name has to be longer than the word, so a font called just "Roman" keeps its name. "Foo
    // Regular" loses the word and then the blank, giving "Foo".
    if (display.size() > w.size() && endsWith(display, w)) {
      display.erase(display.size() - w.size());
      if (!display.empty() && (display.back() == ' ' || display.back() == '-')) display.pop_back();
      break;
    }
  }
  return display;
}

}  // namespace

std::string DisplayNameOf(const char* fullName) {
  const std::string display = withoutPlainWord(fullName);
  return display.empty() ? "[Unknown]" : display;
}

void BuildFontList(const Enumerator& families, qrArrayClass<qrFontRec*>& list) {
  // Frees the records of the previous build, so pointers to them must not be kept across this
  // call.
  for (int i = 0; i < list.count; ++i) delete list.data[i];
  list = qrArrayClass<qrFontRec*>();
  WaitCursor busy(true);
  enumerate(families, list, busy);
  for (int i = 0; i < list.count; ++i) {
    qrFontRec* record = list.data[i];
    const std::string display = withoutPlainWord(record->fullName);
    copyName(record->displayName, display.empty() ? "[Unknown]" : display);
    if (display.empty()) copyName(record->fullName, "[Unknown]");
  }
  // Equal display names keep the order they were listed in.
  std::stable_sort(list.data, list.data + list.count,
                   [](const qrFontRec* a, const qrFontRec* b) { return FontSortCompare(&a, &b) < 0; });
  // Must follow the sort, because members are recognised only next to their group.
  group(list, busy);
}

bool InstalledEnumerator::Families(std::vector<Family>& out) const {
  out.clear();
  for (const platform::InstalledFamily& f : fonts.families()) {
    Family family;
    family.id = f.family;
    family.name = f.name;
    for (int32_t reference : f.fonts) {
      const platform::InstalledFont* font = fonts.font(reference);
      Instance instance;
      // A reference the font manager cannot resolve still yields an instance, left at its default
      // values.
      if (font) {
        instance.font = font->font;
        instance.style = font->style;
        instance.format = font->format;
        instance.containerPath = font->container.path;
        instance.containerIndex = font->container.faceIndex;
        instance.hasContainer = !font->container.path.empty();
      }
      family.instances.push_back(instance);
    }
    out.push_back(std::move(family));
  }
  return true;
}

void BuildInstalledFontList(const platform::FontManager& fonts, qrArrayClass<qrFontRec*>& list) {
  BuildFontList(InstalledEnumerator(fonts), list);
}

void FillFontMenu(qrArrayClass<qrFontRec*>& list, qrMenu* menu) {
  if (!menu) return;
  for (int i = 0; i < list.count;) {
    qrFontRec* head = list.data[i];
    if (head->groupSize <= 0) {
      head->menuItem = i + 1;
      menu->AddMenuItem(head->displayName, i + 1);
      ++i;
      continue;
    }
    qrRect frame(-100, -100, -100 + 143, -100 + 18);
    auto* sub = new qrMenu(frame, menu, -1, false, false, true, nullptr, true);
    char title[kNameSize];
    CopyGroupName(title, head->displayName, head->kind == 1);
    const size_t titleLength = std::strlen(title);
    // A groupSize of 2 at index 5 covers records 5 to 7; the limit keeps the loop inside the list.
    const int last = std::min(list.count - 1, i + head->groupSize);
    for (int k = i; k <= last; ++k) {
      qrFontRec* record = list.data[k];
      // Numbers run on through the submenus, so a chosen item n leads to list.data[n - 1] wherever
      // it stands.
      record->menuItem = k + 1;
      // Under the title "Foo", "Foo Bold" is shown as "Bold", and "Foo" itself, with nothing left,
      // as "Plain". The minimum keeps the pointer inside a name shorter than the title.
      const char* rest = record->displayName + std::min(titleLength, std::strlen(record->displayName));
      if (*rest == ' ' || *rest == '-') ++rest;
      sub->AddMenuItem(*rest ? rest : "Plain", k + 1);
    }
    menu->AddSubMenu(title, sub);
    i = last + 1;
  }
}

}  // namespace fontlist
