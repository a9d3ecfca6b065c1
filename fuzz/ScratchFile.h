#pragma once

// The readers under test read files: each run's bytes go into one scratch
// file per process, made once and rewritten every run. The file, and the
// one a writer under test writes beside it, go when the process ends, so
// replays in every test run leave nothing in /tmp.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzzscratch {

struct ScratchFile {
  char path[32] = "/tmp/halvoren-fuzz-XXXXXX";
  int fd = mkstemp(path);
  std::string written;  // what a writer under test wrote beside it, if any
  ~ScratchFile() {
    if (fd >= 0) {
      close(fd);
      std::remove(path);
    }
    if (!written.empty()) std::remove(written.c_str());
  }
};

inline ScratchFile& scratch() {
  static ScratchFile file;
  return file;
}

}  // namespace fuzzscratch

inline const char* writeScratchFile(const uint8_t* data, size_t size) {
  fuzzscratch::ScratchFile& file = fuzzscratch::scratch();
  if (file.fd < 0) std::abort();
  std::FILE* f = std::fopen(file.path, "wb");
  if (!f) std::abort();
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  return file.path;
}

// The path of the file a writer under test writes beside the scratch file
// (the scratch path with the suffix), removed with it at exit.
inline const char* scratchOutputPath(const char* suffix) {
  fuzzscratch::ScratchFile& file = fuzzscratch::scratch();
  file.written = std::string(file.path) + suffix;
  return file.written.c_str();
}
