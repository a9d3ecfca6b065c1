#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A four-character resource type such as 'sfnt', 'FOND' or 'POST'.
using ResType = uint32_t;

constexpr ResType makeResType(const char (&s)[5]) {
  return (ResType(uint8_t(s[0])) << 24) | (ResType(uint8_t(s[1])) << 16) | (ResType(uint8_t(s[2])) << 8) |
         ResType(uint8_t(s[3]));
}

// One resource of a resource file: its bytes stay owned by the file.
struct Resource {
  ResType type = 0;
  int16_t id = 0;
  std::string name;  // Mac OS Roman bytes; empty when unnamed
  const uint8_t* data = nullptr;
  size_t size = 0;
};

// The classic resource map read from a resource file kept in a data fork
// (.dfont, .rsrc): font suitcases and printer-font files. Every offset and
// count of the map is checked against the bytes at hand when the file is
// opened, so a damaged file is refused as a whole instead of half-read.
class ResourceFork {
 public:
  // Reads and checks the file; null with a message when it is not a
  // readable resource file.
  static std::unique_ptr<ResourceFork> open(const std::string& path, std::string* error = nullptr);
  static std::unique_ptr<ResourceFork> fromBytes(std::vector<uint8_t> bytes, std::string* error = nullptr);

  // The number of resources of the type.
  int count(ResType type) const;
  // The index-th resource of the type, counting from 1 in map order.
  const Resource* byIndex(ResType type, int index) const;
  const Resource* byId(ResType type, int id) const;
  // Exact byte comparison of the name.
  const Resource* byName(ResType type, const std::string& name) const;

  const std::vector<Resource>& resources() const { return fResources; }

  // The resources point into the bytes this object owns.
  ResourceFork(const ResourceFork&) = delete;
  ResourceFork& operator=(const ResourceFork&) = delete;

  // Largest file read whole.
  static constexpr size_t kMaxFileSize = size_t(64) << 20;

 private:
  ResourceFork() = default;
  bool parse(std::string* error);

  std::vector<uint8_t> fBytes;
  std::vector<Resource> fResources;
};

}  // namespace platform
