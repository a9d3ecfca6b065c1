#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A folder's entries with their Mac file types, for finding printer-font
// files beside a font. The type comes from the extended attribute
// user.mac.type; files without it have type 0.
struct FontFolderEntry {
  std::string name;  // UTF-8
  bool isFolder = false;
  uint32_t fileType = 0;
};

struct FontFolder {
  // Entries sorted by name, so that a walk by index is reproducible.
  static std::vector<FontFolderEntry> list(const std::string& folder);
  static uint32_t fileType(const std::string& path);
};

}  // namespace platform
