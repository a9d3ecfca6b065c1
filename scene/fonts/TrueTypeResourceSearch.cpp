// Finding a TrueType font among the 'sfnt' resources of a suitcase.
#include <cctype>
#include <cstring>
#include <memory>

#include "platform/resources/ResourceFork.h"
#include "scene/fonts/TrueTypeFontParser.h"

namespace halvoren {

namespace {

using platform::Resource;
using platform::ResourceFork;

// Finds the bytes of one TrueType font in a resource fork, given a Pascal-string name. It tries an
// 'sfnt' resource of that name, then a lone 'sfnt' whatever it is called, then a family reached by
// peeling style words off the name, and last the full name stored inside the fonts themselves. The
// first match ends the search and its bytes are copied out; when nothing matches, the caller's
// vector is left as it was.
const platform::ResType kSfnt = platform::makeResType("sfnt");
const platform::ResType kFond = platform::makeResType("FOND");

uint16_t be16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
uint32_t be32(const uint8_t* p) { return (uint32_t(be16(p)) << 16) | be16(p + 2); }

std::string lowered(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The first 'sfnt' named in the family's association table with the style.
const Resource* fromFamily(const ResourceFork& fork, const Resource& fond, int style) {
  if (fond.size < 54) return nullptr;
  // The table stores its entry count less one, so a stored 0 means one entry. The loop also stops
  // at the resource's end: with a size of 66, two entries are read at most, since 54 + 2 * 6 = 66.
  const int entries = be16(fond.data + 52) + 1;
  for (int i = 0; i < entries && 54 + size_t(i + 1) * 6 <= fond.size; ++i) {
    const uint8_t* e = fond.data + 54 + i * 6;
    if (be16(e + 2) != style) continue;
    // Resource IDs are signed, so 0xFF80 is ID -128. An entry whose resource is absent is passed
    // over and the search goes on.
    if (const Resource* r = fork.byId(kSfnt, int16_t(be16(e + 4)))) return r;
  }
  return nullptr;
}

// A font resource whose own full name (name ID 4) is the name, ignoring case.
bool holdsFullName(const Resource& r, const std::string& lowerName) {
  const uint8_t* d = r.data;
  const size_t size = r.size;
  if (size < 12) return false;
  const int tables = be16(d + 4);
  for (int t = 0; t < tables && 12 + size_t(t + 1) * 16 <= size; ++t) {
    const uint8_t* rec = d + 12 + t * 16;
    if (std::memcmp(rec, "name", 4) != 0) continue;
    const uint64_t start = be32(rec + 8), length = be32(rec + 12);
    // The sum is taken in 64 bits: in 32 bits, 0xFFFFFFF0 + 0x20 would wrap to 0x10 and pass the
    // check.
    if (start + length > size || length < 6) return false;
    const uint8_t* table = d + start;
    const int count = be16(table + 2);
    const uint64_t storage = be16(table + 4);
    for (int i = 0; i < count && 6 + uint64_t(i + 1) * 12 <= length; ++i) {
      const uint8_t* n = table + 6 + i * 12;
      const int nameLength = n[9];  // the low byte of the length
      if (be16(n + 6) != 4 || size_t(nameLength) != lowerName.size()) continue;
      const uint64_t at = storage + be16(n + 10);
      if (at + uint64_t(nameLength) > length) continue;
      if (lowered(std::string(reinterpret_cast<const char*>(table + at), size_t(nameLength))) == lowerName) return true;
    }
    return false;
  }
  return false;
}

}  // namespace

bool TrueTypeFontParser::GetSFNTFontResource(FSSpec* file, const unsigned char* pascalName,
                                             std::vector<uint8_t>& sfnt) {
  if (!file || !pascalName) return false;
  // Suitcases keep their resources in the data fork here.
  std::unique_ptr<ResourceFork> fork = ResourceFork::open(FSSpecPath(*file));
  if (!fork) return false;
  const std::string name(reinterpret_cast<const char*>(pascalName + 1), pascalName[0]);
  const Resource* found = fork->byName(kSfnt, name);
  const int count = fork->count(kSfnt);
  if (!found && count == 0) return false;
  if (!found && count == 1) found = fork->byIndex(kSfnt, 1);
  if (!found && fork->count(kFond) > 0) {
    // Peel style words off the end of the name until a family matches.
    static const struct {
      const char* word;
      int bit;
    } kStyles[] = {{" Bold", 1},    {" Italic", 2},     {" Underline", 4}, {" Outline", 8},
                   {" Shadow", 16}, {" Condensed", 32}, {" Extended", 64}};
    // "Foo Bold Italic" loses " Italic" (2), then " Bold" (1), and matches the family "Foo" with
    // style 3.
    std::string family = name;
    int style = 0;
    const Resource* fond = fork->byName(kFond, family);
    while (!fond) {
      const size_t space = family.find_last_of(' ');
      if (space == std::string::npos) break;
      const std::string word = family.substr(space);
      int bit = 0;
      for (const auto& s : kStyles)
        if (word == s.word) bit = s.bit;
      // A last word that is no style ends the peeling without a family, which leaves the search by
      // full name.
      if (!bit) break;
      style |= bit;
      family.erase(space);
      fond = fork->byName(kFond, family);
    }
    if (fond) found = fromFamily(*fork, *fond, style);
  }
  if (!found) {
    const std::string lowerName = lowered(name);
    for (int i = 1; i <= count && !found; ++i) {
      const Resource* r = fork->byIndex(kSfnt, i);
      if (holdsFullName(*r, lowerName)) found = r;
    }
  }
  if (!found) return false;
  // The fork object is destroyed on return, so the caller gets its own copy.
  sfnt.assign(found->data, found->data + found->size);
  return true;
}

}  // namespace halvoren
