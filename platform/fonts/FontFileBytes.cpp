/*
 * Gives two ways to get at a font file under the same size cap: FontFileBytes loads it whole,
 * while FontFileReader keeps a descriptor and fetches ranges on demand. A failed whole read leaves
 * the byte vector empty and the reason in error. The reader needs a successful open before its
 * size and readAt mean anything.
 */
#include "platform/fonts/FontFileBytes.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // Shrinks the vector to what really arrived, in case the file is now shorter than it claimed.
    bytes.resize(std::fread(bytes.data(), 1, expected, f));
  }
  uint8_t chunk[65536];
  size_t n;
  while (ok && (n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    // The vector never exceeds the cap, so the subtraction can't wrap. With a cap of 100 and 90
    // bytes held, a chunk of 20 is refused because only 10 more fit.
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

FontFileReader::~FontFileReader() {
  if (fd >= 0) ::close(fd);
}

bool FontFileReader::open(const std::string& path, std::string& error, size_t cap) {
  fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "Unable to open file for reading.";
    return false;
  }
  struct stat info;
  fileSize = fstat(fd, &info) == 0 && info.st_size > 0 ? size_t(info.st_size) : 0;
  // A refused file's descriptor stays in the object until the destructor closes it.
  if (fileSize > cap) {
    error = "Font file is too large.";
    return false;
  }
  return true;
}

size_t FontFileReader::readAt(uint64_t offset, uint8_t* dest, size_t n) const {
  size_t done = 0;
  while (fd >= 0 && done < n) {
    // pread takes its own offset and leaves the file position alone, so calls don't depend on each
    // other's order. It may deliver less than asked, hence the loop.
    const ssize_t got = ::pread(fd, dest + done, n - done, off_t(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += size_t(got);
  }
  return done;
}

}  // namespace platform
