// The engine's memory blocks during an import: handles of the host's memory
// suite, each named kImportHandleName, reached through the handle callbacks
// that the engine's blocks (mm_MemPtr) and memory streams already use.
#pragma once

#include "platform/hostapi/PF_InData.h"

// For its lifetime the process's input record offers the host's handles;
// the one in place before comes back at the end.
class ImportMemoryScope {
 public:
  ImportMemoryScope();
  ~ImportMemoryScope();
  ImportMemoryScope(const ImportMemoryScope&) = delete;
  ImportMemoryScope& operator=(const ImportMemoryScope&) = delete;

 private:
  PF_InData record;
  PF_InData* previous;
};
