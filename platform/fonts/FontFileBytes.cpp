#include "platform/fonts/FontFileBytes.h"

#include <cstdio>
#include <sys/stat.h>

namespace platform {

bool FontFileBytes::read(const std::string& path, std::vector<uint8_t>& bytes, std::string& error, size_t cap) {
  bytes.clear();
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = "Unable to open file for reading.";
    return false;
  }
  // One read of the size the file claims; a file that grows meanwhile is
  // read on in chunks, always within the cap.
  struct stat info;
  size_t expected = 0;
  if (fstat(fileno(f), &info) == 0 && info.st_size > 0) expected = size_t(info.st_size);
  bool ok = expected <= cap;
  if (ok && expected > 0) {
    bytes.resize(expected);
    bytes.resize(std::fread(bytes.data(), 1, expected, f));
  }
  uint8_t chunk[65536];
  size_t n;
  while (ok && (n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    if (n > cap - bytes.size())
      ok = false;
    else
      bytes.insert(bytes.end(), chunk, chunk + n);
  }
  if (!ok)
    error = "Font file is too large.";
  else if (std::ferror(f)) {
    error = "Unable to read font file.";
    ok = false;
  }
  std::fclose(f);
  if (!ok) bytes.clear();
  return ok;
}

}  // namespace platform
