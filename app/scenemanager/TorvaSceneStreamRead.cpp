#include "app/scenemanager/TorvaSceneStreamRead.h"

#include <cstring>

#include "app/scenemanager/TorvaSceneManager.h"
#include "core/AFile.h"
#include "core/CommandIO.h"
#include "core/WaitCursor.h"

int TorvaReadSceneStream(CommandIO& io, int depth, const TorvaSceneManager& manager) {
  WaitCursor busy(true);
  int status = 0;
  bool lastLineComplained = false;
  for (long line = 0; io.stackDepth() > depth && io.hasInput(); ++line) {
    if (line % 10 == 0) busy.SpinCursor(0);
    status = io.processCommand();
    lastLineComplained = io.errorMsg[0] != 0;
    if (lastLineComplained) manager.Alert(io.errorMsg, "OK", nullptr, nullptr, 1, "");
    if (status != 0) return status;
  }
  // The object pushed for the read stays on the stack to the end of a
  // project; anything above it is a block whose "end" never came.
  if (io.stackDepth() > depth + 1) return -1;
  if (lastLineComplained && !io.hasInput()) return -1;
  return status;
}

bool TorvaBlocksClosed(AFile& file) {
  if (file.markFilePosition() != 0) return true;  // nothing to tell: the read will say
  long open = 0;
  char line[CommandIO::kTokenSize];
  auto startsWith = [](const char* text, const char* word) {
    const size_t n = std::strlen(word);
    return std::strncmp(text, word, n) == 0 && (text[n] == ' ' || text[n] == '\t' || text[n] == 0);
  };
  while (file.readLine(line, sizeof line - 1) > 0) {
    const char* text = line + std::strspn(line, " \t");
    if (startsWith(text, "begin"))
      ++open;
    else if (startsWith(text, "end") && open > 0)
      --open;
  }
  file.seekFilePosition(0);
  return open == 0;
}
