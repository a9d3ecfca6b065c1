/*
 * Feeds the command tokenizer from an array of strings and prints text back as entries for such an
 * array. openInput keeps the caller's array, getToken moves through it one entry at a time, and
 * hasInput and curPos report on that same position. writeInfo and writeError print what the base
 * class buffer holds.
 */
#include "core/StringsIO.h"

#include <cstring>

#include "core/CommandIOStdio.h"

StringsIO::StringsIO(CommandEnabler* root) : CommandIO(root, false) {}

StringsIO::~StringsIO() {
  CommandIOStdio::closeUnlessStandard(out);
  CommandIOStdio::closeUnlessStandard(err);
}

int StringsIO::openInput(const char* const* array) {
  // Forgets any half-read line, so the next getToken starts at entry 0. The array is not copied
  // and must outlive the reading.
  haveLine = false;
  nextIndex = 0;
  lines = array && array[0] ? array : nullptr;
  return lines ? 0 : -1;
}

int StringsIO::openOutput(const char* path) {
  // The old file is closed first, so a null or failing path leaves no output and writeInfo then
  // writes nothing.
  if (out != stdout) CommandIOStdio::closeUnlessStandard(out);
  out = path ? std::fopen(path, "w") : nullptr;
  return out ? 0 : -1;
}

int StringsIO::writeInfo() {
  if (!out) return 0;
  for (int i = 0; i < indent(); ++i) std::fputc(' ', out);
  std::fputc('"', out);
  // The literal must compile back to exactly the text: every quote and
  // backslash is escaped, and bytes a source file cannot hold plainly are
  // written in octal.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(buffer()); *p && *p != '\n'; ++p) {
    unsigned char c = *p;
    if (c == '"' || c == '\\') {
      std::fputc('\\', out);
      std::fputc(c, out);
    } else if (c == '\r') {
      std::fputs("\\r", out);
    } else if ((c < 0x20 && c != '\t') || c >= 0x7f) {
      // Three digits are the most an octal escape takes, so a digit that follows stays separate:
      // byte 1 then '2' gives \0012.
      std::fprintf(out, "\\%03o", c);
    } else {
      std::fputc(c, out);
    }
  }
  std::fputs("\",\n", out);
  return 0;
}

int StringsIO::writeBuffer(unsigned char*, int) { return -1; }

int StringsIO::writeError() {
  CommandIOStdio::writeIndented(err, indent(), buffer());
  return 0;
}

bool StringsIO::hasInput() {
  if (!lines) return false;
  // nextIndex is already past the current line, so the last entry counts while part of it is
  // unread.
  return lines[nextIndex] != nullptr || (haveLine && line.p < line.end);
}

int StringsIO::curPos() { return haveLine ? static_cast<int>(line.pos()) : 0; }

int StringsIO::getToken(char* dst, int len) {
  static const CommandIOTokenizer::Rules rules{false, false};
  auto nextLine = [this]() {
    // An empty or null entry ends the input.
    if (!lines || !lines[nextIndex] || !lines[nextIndex][0]) {
      lines = nullptr;
      return false;
    }
    const char* text = lines[nextIndex++];
    line.start(text, text + std::strlen(text));
    return true;
  };
  int fullLength = 0;
  long long begin = 0;
  return CommandIOTokenizer::lineToken(line, haveLine, nextLine, dst, len, rules, true, lastQuoted, fullLength, begin);
}

int StringsIO::getBuffer(unsigned char*, int) { return -1; }
