// What a text block's text reads as: the paragraph and word around a
// position, the text as one string, and the names of its character objects.
#include <algorithm>
#include <cstring>

#include "core/Registry.h"
#include "scene/Scene.h"
#include "scene/TextBlock.h"
#include "scene/TextChar.h"

namespace {

constexpr unsigned short kReturn = 13, kNewline = 10;

}  // namespace

void TextBlock::CalcParagraphIndices(int i, int* start, int* end) const {
  const int n = chars.count;
  i = std::clamp(i, 0, n);
  int e = i;
  while (e < n && chars.data[e]->code != kReturn) ++e;
  int s = i;
  while (s > 0 && chars.data[s - 1]->code != kReturn) --s;
  if (start) *start = s;
  if (end) *end = e;
}

void TextBlock::CalcWordIndices(int i, int* start, int* end) const {
  const int n = chars.count;
  int s = 0, e = 0;
  if (n > 0) {
    i = std::clamp(i, 0, n);
    e = i;
    while (e < n && !chars.data[e]->IsWhitespace()) ++e;
    s = i;
    while (s > 0 && !chars.data[s - 1]->IsWhitespace()) --s;
    e = std::clamp(e - 1, 0, n - 1);
    s = std::clamp(s, 0, n - 1);
  }
  if (start) *start = s;
  if (end) *end = e;
}

void TextBlock::GetTextString(char* buffer, int size) const {
  if (!buffer || size <= 0) return;
  const int room = size - 1;
  int out = 0;
  auto put = [&](unsigned short c) {
    if (out < room) buffer[out++] = static_cast<char>(c & 0xFF);
  };
  // k counts the line records passed; the first starts at 0 and needs no
  // return, and a return or newline in the text starts the next one.
  int k = 0;
  for (int i = 0; i < room && i < chars.count && out < room; ++i) {
    const unsigned short c = chars.data[i]->code;
    if (c == kReturn || c == kNewline) {
      put(kReturn);
      ++k;
    } else if (i >= 1 && k < lines.count && i == lines.data[k].firstChar) {
      // A line the layout wrapped.
      put(kReturn);
      put(c);
      ++k;
    } else {
      put(c);
    }
    if (i == 0) ++k;
  }
  buffer[out] = 0;
  buffer[room] = 0;
}

namespace {

// Whether `name` begins with `composed` as a whole word: a unique name made
// from it (a dot and a number) or one the user lengthened after a blank is
// kept, while "T1 space" does not name the character s.
bool isNameFrom(const char* name, const char* composed) {
  const size_t length = std::strlen(composed);
  if (std::strncmp(name, composed, length) != 0) return false;
  const char next = name[length];
  return next == 0 || next == '.' || next == ' ';
}

}  // namespace

bool TextBlock::CalcObjectName(short code, char* name) const {
  if (!name) return false;
  // Quotes and backslashes would need escaping in a name written to a file.
  char glyph[2] = {static_cast<char>(code == '\\' ? '/' : code), 0};
  const bool printable = code > 32 && code <= 126;
  const char* what = code == kReturn ? "Return"
                     : code == 32    ? "space"
                     : !printable    ? "Char"
                     : code == '"'   ? "''"
                                     : glyph;

  // The block's name gives way where the whole, numbered, would pass the
  // name length: the unique name would otherwise cut the character off.
  const int whatLength = static_cast<int>(std::strlen(what));
  const int keep = std::min(static_cast<int>(std::strlen(this->name())), kMaxName - 1 - whatLength - kObjectNumberRoom);
  char composed[kNameSize];
  std::memcpy(composed, this->name(), keep);
  composed[keep] = ' ';
  std::memcpy(composed + keep + 1, what, whatLength + 1);

  if (isNameFrom(name, composed)) return false;
  Scene* home = scene();
  std::strcpy(name, composed);
  if (home && (!printable || home->memberRegistry().isDefined(composed, true))) home->getNextUniqueName(name);
  return true;
}
