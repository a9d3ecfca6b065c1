/*
 * Turns a resource type, number and extension into a path below the resource folder and loads that
 * file whole. GetIndString and GetCursor build on readDeliverableResource and convert the bytes to
 * their own forms. The folder is looked up again on each read, so a newly set one applies from the
 * next read on. Its name is shared between threads and is only touched with the lock held.
 */
#include "platform/resources/DeliverableResources.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/files/FolderManager.h"
#include "platform/fonts/MacRoman.h"
#include "platform/memory/MemoryManager.h"
#include "platform/quickdraw/PascalString.h"

namespace {

constexpr size_t kCursorResourceSize = 68;

std::mutex gLock;
std::string gFolder;  // empty: the default

bool isFolder(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string defaultFolder() {
  std::string program;
  // Only the address of gLock is used, as a place inside the binary that holds this code; the lock
  // itself is not taken.
  if (FindProgramFolder(&gLock, &program) != noErr) return {};
  const std::string folder = program + "/resources";
  return isFolder(folder) ? folder : std::string();
}

// Type characters become a folder name, so only printable ones that cannot
// climb out of the folder are taken.
bool typeFolderName(platform::ResType type, std::string& name) {
  name.clear();
  // Takes the bytes from the highest down, so 'PICT' becomes "PICT" on any byte order.
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = char((type >> shift) & 0xFF);
    // A byte of 0x80 or more is refused whether char is signed (negative, below 0x20) or unsigned
    // (above 0x7E).
    if (c < 0x20 || c > 0x7E || c == '/' || c == '\\') return false;
    name += c;
  }
  return name[0] != '.';
}

bool plainExtension(const std::string& ext) {
  if (ext.empty() || ext.size() > 8) return false;
  for (char c : ext)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

bool fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

uint16_t be16(const uint8_t* p) { return uint16_t((uint16_t(p[0]) << 8) | p[1]); }

}  // namespace

void SetDeliverableResourceFolder(const std::string& path) {
  std::lock_guard<std::mutex> hold(gLock);
  gFolder = path;
}

namespace platform {

std::string deliverableResourceFolder() {
  std::string folder;
  {
    // Copies the name and lets go of the lock before the disk is asked about the folder.
    std::lock_guard<std::mutex> hold(gLock);
    folder = gFolder;
  }
  if (folder.empty()) return defaultFolder();
  // A folder that was set but does not exist gives an empty result, not the default folder.
  return isFolder(folder) ? folder : std::string();
}

std::string deliverableResourcePath(ResType type, int16_t id, const std::string& ext) {
  std::string typeName;
  if (!typeFolderName(type, typeName) || !plainExtension(ext)) return {};
  const std::string folder = deliverableResourceFolder();
  if (folder.empty()) return {};
  // With the folder /app/resources, type PICT, id 128 and ext png give
  // /app/resources/PICT/128.png. Whether the file exists is not tested here.
  return folder + "/" + typeName + "/" + std::to_string(id) + "." + ext;
}

bool readDeliverableResource(ResType type, int16_t id, const std::string& ext, std::vector<uint8_t>& out,
                             std::string* error) {
  out.clear();
  const std::string path = deliverableResourcePath(type, id, ext);
  if (path.empty()) return fail(error, "no resource folder, or a resource type or extension not usable as a file name");
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return fail(error, path + ": " + std::strerror(errno));
  struct stat st;
  // Asks about the open file, not its path, so the size checked belongs to the same file that is
  // read.
  if (::fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
    std::fclose(f);
    return fail(error, path + ": not a regular file");
  }
  // Tested before the buffer is sized; a file of exactly the limit still passes.
  if (uint64_t(st.st_size) > kMaxDeliverableResourceBytes) {
    std::fclose(f);
    return fail(error, path + ": larger than a resource may be");
  }
  out.resize(size_t(st.st_size));
  // An empty file is a success with no bytes, and fread is not called for it.
  const size_t got = out.empty() ? 0 : std::fread(out.data(), 1, out.size(), f);
  std::fclose(f);
  if (got != out.size()) {
    out.clear();
    return fail(error, path + ": short read");
  }
  return true;
}

}  // namespace platform

void GetIndString(Str255 theString, short strListID, short index) {
  if (!theString) return;
  // Set to the empty string first, so each early return below leaves a valid result.
  theString[0] = 0;
  std::vector<uint8_t> bytes;
  if (index < 1 || !platform::readDeliverableResource(platform::makeResType("STR#"), strListID, "txt", bytes)) return;
  size_t start = 0;
  if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) start = 3;  // byte-order mark
  // An empty line counts as a string, but a final newline adds none: in "A\n\nB\n" index 2 is
  // empty, 3 is B and 4 is absent. line cannot overflow, as it stops at index, itself a short.
  for (short line = 1; start < bytes.size(); ++line) {
    size_t end = start;
    while (end < bytes.size() && bytes[end] != '\n') ++end;
    if (line == index) {
      size_t stop = end;
      if (stop > start && bytes[stop - 1] == '\r') --stop;  // files written on Windows
      const std::string utf8(reinterpret_cast<const char*>(bytes.data()) + start, stop - start);
      platform::stringToPascal(platform::MacRoman::fromUtf8(utf8), theString);
      return;
    }
    start = end + 1;
  }
}

CursHandle GetCursor(short cursorID) {
  std::vector<uint8_t> bytes;
  if (!platform::readDeliverableResource(platform::makeResType("CURS"), cursorID, "curs", bytes) ||
      bytes.size() != kCursorResourceSize)
    return nullptr;
  // Allocated only once the size is known to be right, so no failure path has a handle to free.
  Handle h = NewHandleClear(sizeof(Cursor));
  if (!h) return nullptr;
  auto* cursor = reinterpret_cast<Cursor*>(*h);
  for (int i = 0; i < 16; ++i) {
    // For row 3 the data word comes from byte 6 and the mask word from byte 38.
    cursor->data[i] = be16(&bytes[size_t(2 * i)]);
    cursor->mask[i] = be16(&bytes[size_t(32 + 2 * i)]);
  }
  cursor->hotSpot.v = int16_t(be16(&bytes[64]));
  cursor->hotSpot.h = int16_t(be16(&bytes[66]));
  return reinterpret_cast<CursHandle>(h);
}
