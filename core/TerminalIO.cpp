#include "core/TerminalIO.h"

#include <cstring>

#include "core/AFileSpec.h"
#include "core/CommandIOStdio.h"

namespace {

// Replaces a stream's file by the named one (in the default folder unless
// the name holds a path); -1 when it cannot be opened.
int reopen(FILE*& f, const char* path, const char* mode) {
  CommandIOStdio::closeUnlessStandard(f);
  if (!path) return -1;
  AFileSpec location(path, 0L, 0L);
  f = FSSpecOpen(location.spec, mode);
  return f ? 0 : -1;
}

}  // namespace

TerminalIO::TerminalIO(CommandEnabler* root) : CommandIO(root, false) {}

TerminalIO::~TerminalIO() {
  CommandIOStdio::closeUnlessStandard(in);
  CommandIOStdio::closeUnlessStandard(out);
  CommandIOStdio::closeUnlessStandard(err);
}

int TerminalIO::openInput(const char* path) {
  haveLine = false;
  return reopen(in, path, "r");
}

int TerminalIO::openOutput(const char* path) { return reopen(out, path, "w"); }

int TerminalIO::openError(const char* path) { return reopen(err, path, "w"); }

int TerminalIO::writeInfo() {
  CommandIOStdio::writeIndented(out, indent(), buffer());
  return 0;
}

int TerminalIO::writeBuffer(unsigned char*, int) { return -1; }

int TerminalIO::writeError() {
  CommandIOStdio::writeIndented(err, indent(), buffer());
  return 0;
}

bool TerminalIO::hasInput() { return in != nullptr; }

int TerminalIO::curPos() { return haveLine ? static_cast<int>(line.pos()) : 0; }

int TerminalIO::getToken(char* dst, int len) {
  static const CommandIOTokenizer::Rules rules{false, false};
  auto nextLine = [this]() {
    // A line longer than the buffer arrives in pieces, each read as a line.
    if (!in || !std::fgets(lineBuffer, kBufferSize, in)) {
      CommandIOStdio::closeUnlessStandard(in);
      return false;
    }
    ++lineCount;
    line.start(lineBuffer, lineBuffer + std::strlen(lineBuffer));
    return true;
  };
  int fullLength = 0;
  long long begin = 0;
  return CommandIOTokenizer::lineToken(line, haveLine, nextLine, dst, len, rules, true, lastQuoted, fullLength, begin);
}

int TerminalIO::getBuffer(unsigned char*, int) { return -1; }
