// Records written to text and read back from the lines of their block.
#pragma once

#include <cstring>
#include <initializer_list>
#include <string>

#include "core/CommandEnabler.h"
#include "core/MemCmdIO.h"
#include "platform/memory/MemoryManager.h"
#include "scene/SceneText.h"

namespace anim_test {

// The record's own lines (no "begin"/"end").
inline std::string body(const CommandEnabler& record) { return stateText(record, false); }

// The text a record writes for these lines: each indented one space and
// followed by an empty line, as the stream writes lines that end in a line
// feed.
inline std::string written(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text += std::string(" ") + line + "\n\n";
  return text;
}

// What reading a block's lines gave: the first status that was not 0 (or
// 0), and how many lines were refused.
struct LinesRead {
  int firstStatus = 0;
  int refused = 0;
};

// Reads the lines of a block (after its "begin" line, its "end" line
// included) into the record, numbered or not; stops once the record's
// block has ended.
inline LinesRead readBlockLines(CommandEnabler& record, const std::string& lines, bool numbered = false) {
  Handle h = NewHandle(static_cast<long>(lines.size() + 1));
  std::memcpy(*h, lines.data(), lines.size());
  (*h)[lines.size()] = '\n';
  LinesRead read;
  {
    MemCmdIO io(nullptr);
    io.setIndexFlag(numbered);
    io.openInput(h, 0);
    io.stackPush(&record);
    const int depth = io.stackDepth();
    while (io.stackDepth() >= depth && io.hasInput()) {
      const int result = io.processCommand();
      if (result == -3) break;
      if (result == 0) continue;
      if (read.firstStatus == 0) read.firstStatus = result;
      ++read.refused;
    }
  }
  DisposeHandle(h);
  return read;
}

// The first status that was not 0, or 0.
inline int readLines(CommandEnabler& record, const std::string& lines) {
  return readBlockLines(record, lines).firstStatus;
}

}  // namespace anim_test
