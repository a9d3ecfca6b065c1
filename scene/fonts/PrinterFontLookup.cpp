/*
 * Reduces font names to abbreviated file names, tries to open files under them, and compares names
 * word by word when that fails. CountPOSTFontResource drives the whole path: it takes the folder
 * of the family's first font with a usable path, lets FindAndOpenPrinterFile guess names there,
 * then has IndexFindType1File read the full names stored in the folder's 'LWFN' files. Both
 * searches share one FSSpec and change it only on success, so a failed attempt leaves the next one
 * the same folder. Names are compared as tokens, where the abbreviations in one row of
 * NameVariations count as equal.
 */
#include "scene/fonts/PrinterFontLookup.h"

#include <cctype>
#include <cstring>

#include "platform/fonts/FontFolder.h"
#include "platform/fonts/FontManager.h"

namespace halvoren {

namespace {

using platform::ResourceFork;

const platform::ResType kPOST = platform::makeResType("POST");
constexpr uint32_t kLWFN = 0x4C57464E;

// Rows of equivalent abbreviations; rows 10 to 16 are words a name may have
// or not.
const char* const NameVariations[17][3] = {
    {"Alt", "A", nullptr},     {"Bol", "Bd", "Bld"},      {"Con", "Cn", "Cnd"},      {"Ext", "Ex", nullptr},
    {"Ita", "It", nullptr},    {"Med", "Md", "Mdm"},      {"Hea", "Hvy", nullptr},   {"Out", "Ou", nullptr},
    {"Sem", "Sm", nullptr},    {"Ult", "Ut", nullptr},    {"Pla", nullptr, nullptr}, {"Reg", nullptr, nullptr},
    {"Sta", nullptr, nullptr}, {"Rom", nullptr, nullptr}, {"Boo", nullptr, nullptr}, {"BT", nullptr, nullptr},
    {"MT", nullptr, nullptr},
};

const char* const kUnits[10] = {"Zer", "One", "Two", "Thr", "Fou", "Fiv", "Six", "Sev", "Eig", "Nin"};
// The first two entries are empty because AsciiNumToStr3 deals with tens of 0 and 1 before it
// looks here.
const char* const kTens[10] = {"", "", "Twe", "Thi", "Fou", "Fif", "Six", "Sev", "Eig", "Nin"};

bool upper(char c) { return c >= 'A' && c <= 'Z'; }
bool lower(char c) { return c >= 'a' && c <= 'z'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

// Cuts the text to the 1023 characters a name buffer holds and ends it with a zero, so `out` must
// have the full kNameBufferSize.
void finish(const std::string& s, char* out) {
  const size_t n = std::min<size_t>(s.size(), PrinterFontLookup::kNameBufferSize - 1);
  std::memcpy(out, s.data(), n);
  out[n] = 0;
}

// Tries one name in the folder of `file`. A name with a slash, or one of the two dot names, would
// lead out of that folder and is refused. The work is done on a copy, so `file` changes only when
// the fork opens, and callers can try one name after another.
std::unique_ptr<ResourceFork> tryOpen(FSSpec* file, const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") return nullptr;
  FSSpec candidate = *file;
  FSSpecSetName(candidate, name.c_str());
  std::unique_ptr<ResourceFork> fork = ResourceFork::open(FSSpecPath(candidate));
  if (fork) *file = candidate;
  return fork;
}

std::string shortNameOf(const char* name) {
  char out[PrinterFontLookup::kNameBufferSize];
  PrinterFontLookup::CreatePrinterFilename(name, out);
  return out;
}

// The name is copied into a buffer first because CreateFontFileName may rewrite its input.
std::string longNameOf(const std::string& name) {
  char in[PrinterFontLookup::kNameBufferSize];
  char out[PrinterFontLookup::kNameBufferSize];
  finish(name, in);
  PrinterFontLookup::CreateFontFileName(in, out);
  return out;
}

// The full name of a printer-font file from its 'POST' 501 or 502.
bool fullNameOf(const ResourceFork& fork, char* out) {
  // 502 is searched only when 501 is absent or holds no name; each resource is searched on its
  // own.
  for (int id : {501, 502})
    if (const platform::Resource* r = fork.byId(kPOST, id))
      if (PrinterFontLookup::SearchPOSTForName(reinterpret_cast<const char*>(r->data), long(r->size), out)) return true;
  return false;
}

}  // namespace

// Works on what follows the last colon, slash or backslash. After the first word only words with a
// capital count, and a capital inside a word begins a new one. A leading "A" before another
// capital stands alone: "AQuillane Bold" gives "AQuiBol".
char* PrinterFontLookup::CreatePrinterFilename(const char* name, char* out) {
  const char* p = name;
  for (const char* q = name; *q; ++q)
    if (*q == ':' || *q == '/' || *q == '\\') p = q + 1;
  std::string s;
  auto word = [&](int room) {
    for (int n = 0; *p && n < room; ++n, ++p) {
      if (*p == ' ' || *p == '-' || (n > 0 && upper(*p))) break;
      s += *p;
    }
  };
  if (p[0] == 'A' && upper(p[1])) {
    s += 'A';
    ++p;
  } else {
    word(5);
  }
  while (*p) {
    while (*p && !upper(*p)) ++p;
    if (*p) word(3);
  }
  finish(s, out);
  return out;
}

// Spells one to three digits without leading zeros: "5" gives "Fiv", "55" gives "FifFiv", "105"
// gives "OneFiv". Any other count leaves `out` empty. The characters must be digits, since they
// index the tables directly.
void PrinterFontLookup::AsciiNumToStr3(const char* digits, int count, char* out) {
  std::string s;
  auto d = [&](int i) { return digits[i] - '0'; };
  if (count == 1) {
    s = kUnits[d(0)];
  } else if (count == 2 || count == 3) {
    if (count == 3 && d(0) > 0) s += kUnits[d(0)];
    const int tens = d(count - 2), last = d(count - 1);
    if (tens == 0)
      s += kUnits[last];
    else if (tens == 1)
      s += "Ele";
    else {
      s += kTens[tens];
      if (last > 0) s += kUnits[last];
    }
  }
  finish(s, out);
}

void PrinterFontLookup::CreateFontFileName(char* name, char* out) {
  // "55 Foo" becomes "Foo55".
  if (digit(name[0]) && digit(name[1]) && name[2] == ' ') {
    const char a = name[0], b = name[1];
    const size_t n = std::strlen(name);
    // Moves the rest together with its terminator: "55 Foo" has n = 6, so four bytes go to the
    // front and the digits land at 3 and 4.
    std::memmove(name, name + 3, n - 2);
    name[n - 3] = a;
    name[n - 2] = b;
    name[n - 1] = 0;
  }
  const char* p = name;
  // "Au" is dropped only before a capital: "AuQuillane" loses it, "Aurora" keeps it.
  if (std::strncmp(p, "Au", 2) == 0) {
    if (upper(p[2])) p += 2;
  } else {
    static const char* const kPrefixes[] = {"FC-", "ITC", "Bitstream ", "BlkI ", "Blk ",
                                            "BI ", "B ",  "I ",         "Sb ",   "SbI "};
    // At most one prefix is removed. "ITC" is listed without a space, so the loop below takes away
    // any space left after it.
    for (const char* prefix : kPrefixes)
      if (std::strncmp(p, prefix, std::strlen(prefix)) == 0) {
        p += std::strlen(prefix);
        break;
      }
  }
  while (*p == ' ') ++p;
  if (digit(*p)) ++p;
  std::string s;
  bool converted = false;
  if (p[0] == 'A' && upper(p[1])) {
    s += 'A';
    ++p;
  } else {
    for (int n = 0; *p && n < 5; ++p) {
      if (*p == ' ' || *p == '-' || (n > 0 && upper(*p))) break;
      // These marks are left out and do not use up one of the five places.
      if (*p == '.' || *p == '^' || *p == '!') continue;
      s += *p;
      ++n;
    }
  }
  while (*p && !upper(*p) && !(digit(*p) && !converted)) ++p;
  while (*p) {
    // Only the first number after the opening word is spelled out, with the letters that touch it
    // put in capitals: "Quillane 55x" gives "QuillFifFivX". Once `converted` is set, later digits
    // are copied like letters.
    if (digit(*p) && !converted) {
      int n = 0;
      while (n < 3 && digit(p[n])) ++n;
      char words[kNameBufferSize];
      AsciiNumToStr3(p, n, words);
      s += words;
      p += n;
      while (std::isalpha(static_cast<unsigned char>(*p))) s += char(std::toupper(static_cast<unsigned char>(*p++)));
      converted = true;
    } else if (p > name && p[-1] == ' ' && p[0] == 'b' && p[1] == 'd' && (p[2] == 0 || p[2] == ' ' || p[2] == '-')) {
      s += "Bol";
      p += 2;
    } else {
      for (int n = 0; *p && n < 3; ++p) {
        if (*p == ' ' || *p == '-' || (n > 0 && upper(*p))) break;
        if (*p == '^' || *p == '!') continue;
        s += *p;
        ++n;
      }
    }
    while (*p) {
      if (upper(*p) || (digit(*p) && !converted)) break;
      if (*p == ' ') {
        ++p;
        break;
      }
      // The lowercase part after a hyphen belongs to the word before it: "Semi-bold" adds just
      // "Sem", while "Semi-Bold" adds "SemBol".
      if (*p == '-') {
        ++p;
        while (lower(*p)) ++p;
        break;
      }
      ++p;
    }
  }
  finish(s, out);
}

bool PrinterFontLookup::SearchPOSTForName(const char* data, long length, char* out) {
  static const char kKey[] = "/FullName";
  int matched = 0;
  long i = 0;
  // `matched` counts the key's characters met in a row, so the data needs no terminator and `i`
  // ends just past the key.
  for (; i < length && matched < 9; ++i) matched = data[i] == kKey[matched] ? matched + 1 : 0;
  if (matched < 9) return false;
  while (i < length && data[i] == ' ') ++i;
  const bool paren = i < length && data[i] == '(';
  if (paren) {
    ++i;
    while (i < length && data[i] == ' ') ++i;
  }
  std::string s;
  while (i < length && data[i] != '\r' && data[i] != '\n' && s.size() < 255) s += data[i++];
  if (paren) {
    // Cutting at the last parenthesis removes what follows the string and keeps parentheses inside
    // the name: "(Foo (TM)) readonly def" gives "Foo (TM)".
    const size_t close = s.find_last_of(')');
    if (close != std::string::npos) s.erase(close);
  }
  const size_t n = std::min<size_t>(s.size(), 255);
  std::memcpy(out, s.data(), n);
  out[n] = 0;
  return true;
}

// Splits at capitals, keeping a run of them as one word: "ITCFoo" becomes "ITC" and "Foo", and
// "QuillMT" becomes "Quill" and "MT". Tokens hold offsets into `name`, not copies, and anything
// after the tenth is ignored.
void PrinterFontLookup::tokenizeName(const char* name, nameTokens* t) {
  t->count = 0;
  int p = 0;
  const int len = int(std::strlen(name));
  while (p < len && t->count < 10) {
    int end = p + 1;
    if (upper(name[p])) {
      while (end < len && upper(name[end])) ++end;
      if (end - p >= 2 && end < len)
        --end;  // the run's last letter begins the next word
      else if (end - p == 1)
        while (end < len && !upper(name[end])) ++end;
    } else {
      while (end < len && !upper(name[end])) ++end;
    }
    nameToken& token = t->tokens[t->count++];
    token.start = p;
    token.length = end - p;
    token.matched = false;
    token.variation = -1;
    for (int row = 0; row < 17 && token.variation < 0; ++row)
      for (const char* abbreviation : NameVariations[row])
        if (abbreviation && int(std::strlen(abbreviation)) == token.length &&
            std::strncmp(abbreviation, name + p, size_t(token.length)) == 0) {
          token.variation = row;
          break;
        }
    p = end;
  }
}

bool PrinterFontLookup::CheckRemainder(const char* text, const char* base) {
  for (int row = 10; row < 17; ++row)
    if (std::strcmp(text, NameVariations[row][0]) == 0) return true;
  // The other accepted ending repeats the word before a "DV", as the last "Bol" of "QuillBolDVBol"
  // does. The length test comes first so that the look backwards stays inside the string.
  const size_t n = std::strlen(text);
  const size_t before = size_t(text - base);
  return n > 0 && before >= n + 2 && text[-2] == 'D' && text[-1] == 'V' && std::strncmp(text - 2 - n, text, n) == 0;
}

// The return value says whether the comparison is settled, and `found` holds the answer only then.
// A name that ends where the other goes on in lowercase is still undecided.
bool PrinterFontLookup::IsSearchDone(const char* a, const char* b, const char* baseA, const char* baseB, bool* found) {
  *found = false;
  if (!*a && !*b) {
    *found = true;
    return true;
  }
  if (!*a && upper(*b)) {
    *found = CheckRemainder(b, baseB);
    return true;
  }
  if (!*b && upper(*a)) {
    *found = CheckRemainder(a, baseA);
    return true;
  }
  return false;
}

bool PrinterFontLookup::CheckVariations(const char* candidate, const char* target) {
  nameTokens c, t;
  tokenizeName(candidate, &c);
  tokenizeName(target, &t);
  // Order does not matter: "BdIt" matches "ItaBolReg", since "Bd" and "Bol" share a row, as do
  // "It" and "Ita", and the spare "Reg" is optional.
  for (int i = 0; i < c.count; ++i) {
    const nameToken& ct = c.tokens[i];
    bool matched = false;
    for (int j = 0; j < t.count && !matched; ++j) {
      nameToken& tt = t.tokens[j];
      if ((ct.variation >= 0 && ct.variation == tt.variation) ||
          (ct.variation < 0 && tt.variation < 0 && ct.length == tt.length &&
           std::strncmp(candidate + ct.start, target + tt.start, size_t(ct.length)) == 0)) {
        tt.matched = true;
        matched = true;
      }
    }
    // A word without a partner is forgiven only from row 10 on; a plain word has variation -1 and
    // fails here.
    if (!matched && ct.variation < 10) return false;
  }
  for (int j = 0; j < t.count; ++j)
    if (!t.tokens[j].matched && t.tokens[j].variation <= 9) return false;
  return true;
}

// The comparison of a candidate's long name with the target: an equal
// beginning of five characters, then word by word through the
// abbreviations. The file's own name takes the shorter road (longMatch off).
bool PrinterFontLookup::namesMatch(const char* candidate, const char* target, bool longMatch) {
  int n = 0;
  while (candidate[n] && candidate[n] == target[n]) ++n;
  const char* a = candidate + n;
  const char* b = target + n;
  bool found;
  if (IsSearchDone(a, b, candidate, target, &found)) return found;
  if (!longMatch) {
    if (n <= 4) return false;
  } else {
    if (n < 5) {
      // One letter among the first five may differ in case. It is not counted in `n`, so five
      // exact matches are still needed without it.
      if (!std::isalpha(static_cast<unsigned char>(*a)) ||
          std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
        return false;
      ++a;
      ++b;
      while (*a && *a == *b) {
        ++a;
        ++b;
        ++n;
      }
    }
    if (n < 5) return false;
    // Leaves "Got" out of the candidate, so "CoppeGotBol" equals "CoppeBol".
    if (n == 5 && std::strncmp(candidate, "CoppeGot", 8) == 0) {
      a = candidate + 8;
      while (*a && *a == *b) {
        ++a;
        ++b;
      }
      if (IsSearchDone(a, b, candidate, target, &found)) return found;
    }
  }
  // Goes back to the capital that began the word, at most three characters, so that whole
  // abbreviations are compared: "QuillMed" and "QuillMd" part after "QuillM" and are compared as
  // "Med" and "Md".
  for (int back = 0; back < 3 && a > candidate && b > target && !upper(*a); ++back) {
    --a;
    --b;
  }
  return CheckVariations(a, b);
}

// The first name that opens wins, so the order is the preference: the name already in `file`, then
// the short name with a common style added, then names rebuilt from `fontName`.
std::unique_ptr<ResourceFork> PrinterFontLookup::FindAndOpenPrinterFile(FSSpec* file, const char* fontName,
                                                                        const char* shortName) {
  if (!file || !fontName || !shortName) return nullptr;
  std::unique_ptr<ResourceFork> fork;
  if (file->name[0] && (fork = tryOpen(file, file->name))) return fork;
  for (const char* suffix : {"Reg", "Dem", "Boo", "Nor", "Rom"})
    if ((fork = tryOpen(file, std::string(shortName) + suffix))) return fork;
  const size_t len = std::strlen(fontName);
  if (len > 0 && digit(fontName[len - 1]) &&
      (fork = tryOpen(file, std::string(shortName) + kUnits[fontName[len - 1] - '0'])))
    return fork;
  if (std::strncmp(fontName, "ITC ", 4) == 0 && (fork = tryOpen(file, shortNameOf(fontName + 4)))) return fork;
  // A space at index 1 to 3 marks a short leading word, which is dropped: "B Quillane Bold" is
  // tried as "QuillBol".
  for (size_t i = 1; i <= 3; ++i)
    if (len > i && fontName[i] == ' ' && (fork = tryOpen(file, shortNameOf(fontName + i + 1)))) return fork;
  return tryOpen(file, shortNameOf((std::string("Itc") + fontName).c_str()));
}

// The expected long name is tried as a file name first, which spares opening every file in the
// folder.
std::unique_ptr<ResourceFork> PrinterFontLookup::IndexFindType1File(FSSpec* folder, const char* fontName, const char*) {
  if (!folder || !fontName) return nullptr;
  const std::string target = longNameOf(fontName);
  if (std::unique_ptr<ResourceFork> fork = tryOpen(folder, target)) return fork;
  for (const platform::FontFolderEntry& e : platform::FontFolder::list(folder->folder)) {
    if (e.isFolder || e.fileType != kLWFN) continue;
    FSSpec spec = *folder;
    FSSpecSetName(spec, e.name.c_str());
    std::unique_ptr<ResourceFork> fork = ResourceFork::open(FSSpecPath(spec));
    if (!fork) continue;
    char fullName[kNameBufferSize];
    if (!fullNameOf(*fork, fullName)) continue;
    const std::string candidate = longNameOf(fullName);
    // The stored full name is reduced like the target and compared by the long rules; the file's
    // own name is already abbreviated and is compared as it stands.
    if (namesMatch(candidate.c_str(), target.c_str(), true) || namesMatch(e.name.c_str(), target.c_str(), false)) {
      *folder = spec;
      return fork;
    }
  }
  return nullptr;
}

int PrinterFontLookup::CountPOSTFontResource(const char*, short familyID) {
  const platform::FontManager& fonts = platform::FontManager::installed();
  const platform::InstalledFamily* family = fonts.family(familyID);
  if (!family) return 0;
  char familyName[kNameBufferSize];
  finish(family->name, familyName);
  const std::string shortName = shortNameOf(familyName);
  FSSpec location;
  bool haveLocation = false;
  for (int32_t f : family->fonts) {
    std::string folder, name;
    if (const platform::InstalledFont* font = fonts.font(f))
      if (FSSplitPath(font->container.path, &folder, &name)) {
        location.folder = folder;
        FSSpecSetName(location, name.c_str());
        haveLocation = true;
        break;
      }
  }
  if (!haveLocation) return 0;
  const size_t familyLength = std::strlen(familyName), fileLength = std::strlen(location.name);
  // The container's own name is kept only when it and the family name both have five characters
  // and differ. When they are equal the name is emptied, so that FindAndOpenPrinterFile passes
  // over the container and starts with the suffixed names.
  if (familyLength != 5 || fileLength != 5)
    FSSpecSetName(location, shortName.c_str());
  else if (std::strcmp(familyName, location.name) == 0)
    location.name[0] = 0;
  std::unique_ptr<ResourceFork> fork = FindAndOpenPrinterFile(&location, familyName, shortName.c_str());
  if (!fork) fork = IndexFindType1File(&location, familyName, shortName.c_str());
  if (!fork) fork = ResourceFork::open(FSSpecPath(location));
  return fork ? fork->count(kPOST) : 0;
}

std::string PrinterFontLookup::ConcatenatePOSTResources(const ResourceFork& file) {
  std::string program;
  const int count = file.count(kPOST);
  // Indexes start at 1, and their order, not that of the resource ids, is the order of the
  // program's bytes.
  for (int i = 1; i <= count; ++i) {
    const platform::Resource* r = file.byIndex(kPOST, i);
    // A resource of two bytes or fewer adds nothing, which keeps the length passed to append above
    // zero.
    if (r && r->size > 2) program.append(reinterpret_cast<const char*>(r->data) + 2, r->size - 2);
  }
  return program;
}

}  // namespace halvoren
