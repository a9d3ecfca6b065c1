#pragma once

// The readers under test read files: each run's bytes go into one scratch
// file per process, made once and rewritten every run.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

inline const char* writeScratchFile(const uint8_t* data, size_t size) {
  static char path[] = "/tmp/halvoren-fuzz-XXXXXX";
  static int fd = mkstemp(path);
  if (fd < 0) std::abort();
  std::FILE* f = std::fopen(path, "wb");
  if (!f) std::abort();
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  return path;
}
