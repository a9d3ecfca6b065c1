#include "app/TorvaSceneStreamRead.h"

#include "app/TorvaSceneManager.h"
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
