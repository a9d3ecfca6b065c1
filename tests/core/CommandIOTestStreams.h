// Helpers for the command stream tests: handles holding text, files in the
// scratch folder, and a read of a whole stream into a fresh root.
#pragma once

#include <cstdio>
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

namespace cmdtest {

// A Memory Manager handle disposed at the end of its scope.
struct OwnedHandle {
  Handle h;
  explicit OwnedHandle(size_t size) : h(NewHandleClear(size)) {}
  explicit OwnedHandle(const std::string& text) : h(NewHandle(text.size())) {
    if (!text.empty()) std::memcpy(*h, text.data(), text.size());
  }
  ~OwnedHandle() { DisposeHandle(h); }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  long long size() const { return static_cast<long long>(GetHandleSize(h)); }
  std::string text(long long from, long long to) const { return std::string(*h + from, *h + to); }
};

inline std::string tmpPath(const std::string& leaf) { return std::string(HALVOREN_TEST_TMP) + "/" + leaf; }

inline std::string readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

inline void writeFile(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << text;
}

// Writes the root's state (its own lines, children wrapped) to a memory
// stream that starts in a handle of the given size; returns the text.
inline std::string saveToMemory(const CommandEnabler& root, size_t handleSize = 64, bool endMarker = true) {
  OwnedHandle h(handleSize);
  MemCmdIO io(const_cast<CommandEnabler*>(&root));
  io.openOutput(h.h, 0);
  root.saveState(io);
  if (endMarker) io.writeEndOfStream();
  long long n = io.outputOffset();
  return h.text(0, n);
}

inline std::string saveToFile(const CommandEnabler& root, const std::string& path) {
  AFileSpec spec(path.c_str(), 0L, 0L);
  {
    AFileIO io(const_cast<CommandEnabler*>(&root), false);
    if (io.openOutput(&spec) != 0) return "<cannot open>";
    root.saveState(io);
    if (io.closeOutput() != 0) return "<save failed>";
  }
  return readFile(path);
}

// Each gives the read's status; message, when given, receives the stream's message.
inline int loadFromMemory(CommandEnabler& root, const std::string& text, std::string* message = nullptr) {
  OwnedHandle h(text);
  MemCmdIO io(&root);
  if (io.openInput(h.h, 0) != 0) return -100;
  const int status = io.processCommands();
  if (message) *message = io.errorMsg;
  return status;
}

inline int loadFromFile(CommandEnabler& root, const std::string& path, std::string* message = nullptr) {
  AFileSpec spec(path.c_str(), 0L, 0L);
  AFileIO io(&root, false);
  if (io.openInput(&spec) != 0) return -100;
  const int status = io.processCommands();
  if (message) *message = io.errorMsg;
  return status;
}

}  // namespace cmdtest
