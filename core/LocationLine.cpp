/*
 * Writes a file location as a quoted keyword line, first removing the location's own quote escapes
 * and then applying the stream's, so that the text is not escaped twice.
 */
#include "core/LocationLine.h"

#include <cstring>
#include <vector>

#include "core/AFileSpec.h"
#include "core/CommandEnabler.h"
#include "core/CommandIO.h"

std::string locationPlainText(const AFileSpec& location) {
  std::vector<char> text(AFileSpec::kMaxDisplayableName);
  location.makeDisplayableName(text.data(), int(text.size()));
  std::string plain;
  for (const char* c = text.data(); *c; ++c) {
    if (*c == '"' && !plain.empty()) plain.pop_back();  // the backslash put before each quote
    plain += *c;
  }
  return plain;
}

void writeLocationLine(CommandIO& io, const char* keyword, const AFileSpec& location) {
  const std::string plain = locationPlainText(location);
  // Leaves room for every character to gain a backslash: 3 characters get 8 bytes.
  std::vector<char> shown(plain.size() * 2 + 2);
  std::memcpy(shown.data(), plain.c_str(), plain.size() + 1);
  CommandEnabler::makeDisplayableName(shown.data(), int(shown.size()));
  io.writeLine("%s \"%s\"\n", keyword, shown.data());
}
