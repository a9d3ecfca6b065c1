/*
 * Lists a folder and reads each file's Mac type from its extended attribute, giving folders type
 * 0. The result is sorted by the bytes of the names, so "B" comes before "a".
 */
#include "platform/fonts/FontFolder.h"

#include <algorithm>
#include <filesystem>
#include <sys/xattr.h>

namespace platform {

uint32_t FontFolder::fileType(const std::string& path) {
  unsigned char type[4];
  const ssize_t n = getxattr(path.c_str(), "user.mac.type", type, sizeof type);
  if (n != 4) return 0;
  return (uint32_t(type[0]) << 24) | (uint32_t(type[1]) << 16) | (uint32_t(type[2]) << 8) | type[3];
}

std::vector<FontFolderEntry> FontFolder::list(const std::string& folder) {
  std::vector<FontFolderEntry> entries;
  std::error_code ec;
  // The error code replaces exceptions: a folder that can't be opened gives an empty list, and a
  // failed step ends the walk with the entries gathered so far.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    FontFolderEntry e;
    e.name = it->path().filename().string();
    e.isFolder = it->is_directory(ec);
    if (!e.isFolder) e.fileType = fileType(it->path().string());
    entries.push_back(std::move(e));
  }
  std::sort(entries.begin(), entries.end(),
            [](const FontFolderEntry& a, const FontFolderEntry& b) { return a.name < b.name; });
  return entries;
}

}  // namespace platform
