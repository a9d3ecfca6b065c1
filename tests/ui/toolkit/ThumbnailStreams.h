// Writing a stored object to text and reading it back, through the memory
// stream and through a file stream in the scratch folder.
#pragma once

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "core/AFileIO.h"
#include "core/AFileSpec.h"
#include "core/CommandEnabler.h"
#include "core/MemCmdIO.h"
#include "platform/memory/MemoryManager.h"
#include "tests/support/TestPaths.h"

namespace thumbtest {

enum class Stream { Memory, File };

inline const char* name(Stream s) { return s == Stream::Memory ? "memory" : "file"; }

inline std::string scratchPath(const std::string& leaf) { return std::string(HALVOREN_TEST_TMP) + "/" + leaf; }

inline std::string save(const CommandEnabler& root, Stream kind) {
  if (kind == Stream::Memory) {
    Handle h = NewHandleClear(64);
    std::string text;
    {
      // The inner block ends the stream before its handle is disposed. The text is copied out
      // inside it, cut at outputOffset() because the handle may be larger than what was written.
      MemCmdIO io(const_cast<CommandEnabler*>(&root));
      io.openOutput(h, 0);
      root.saveState(io);
      text.assign(*h, *h + io.outputOffset());
    }
    DisposeHandle(h);
    return text;
  }
  const std::string path = scratchPath("thumbnail-save.txt");
  AFileSpec spec(path.c_str(), 0L, 0L);
  {
    AFileIO io(const_cast<CommandEnabler*>(&root), false);
    // Failures come back as text in angle brackets, so a test that compares the result shows the
    // reason in its mismatch.
    if (io.openOutput(&spec) != 0) return "<cannot open>";
    root.saveState(io);
    if (io.closeOutput() != 0) return "<save failed>";
  }
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The stream's status after reading the whole text into root; message, when
// given, receives the stream's message.
inline int load(CommandEnabler& root, const std::string& text, Stream kind, std::string* message = nullptr) {
  if (kind == Stream::Memory) {
    Handle h = NewHandle(text.size());
    // An empty text skips the copy, so the zero-size block is not dereferenced.
    if (!text.empty()) std::memcpy(*h, text.data(), text.size());
    int status;
    {
      MemCmdIO io(&root);
      // A stream that does not open gives -100 and processes nothing, but its message is still
      // handed over.
      status = io.openInput(h, 0) != 0 ? -100 : io.processCommands();
      if (message) *message = io.errorMsg;
    }
    DisposeHandle(h);
    return status;
  }
  const std::string path = scratchPath("thumbnail-load.txt");
  {
    // The block closes and flushes the file before AFileIO opens it for reading.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
  }
  AFileSpec spec(path.c_str(), 0L, 0L);
  AFileIO io(&root, false);
  // Unlike the memory branch, a failed open returns here before message is touched, so the
  // caller's string keeps its old value.
  if (io.openInput(&spec) != 0) return -100;
  const int status = io.processCommands();
  if (message) *message = io.errorMsg;
  return status;
}

}  // namespace thumbtest
