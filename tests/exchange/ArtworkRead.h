// Reads an artwork file into a fresh scene and describes the records.
#pragma once

#include <string>

namespace artwork_test {

struct ReadResult {
  bool ok = false;
  int errCode = -1;
  std::string message;  // why the read failed
  // One line per record: name, outline count, paint type, fill and stroke
  // colours ("-" when unset) and the profile's layer in brackets.
  std::string records;
  int profilesInScene = 0;
};

struct ReadMode {
  bool byLayer = false;
  const char* layer = nullptr;
  bool singleOutline = false;
  bool ignoreGroups = false;
};

ReadResult readArtwork(const std::string& path, const ReadMode& mode = {});

}  // namespace artwork_test
