#pragma once

#include <string>

namespace platform {

// Where a font lives: its file and, in a TrueType collection, the face.
struct FontContainer {
  std::string path;  // UTF-8 POSIX path
  int faceIndex = 0;

  bool operator==(const FontContainer&) const = default;
};

}  // namespace platform
