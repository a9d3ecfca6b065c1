/*
 * Parses a resource file held in memory into a flat list, which the lookups then scan from the
 * start. open reads the file and hands it to fromBytes, which gives the bytes to the fork and runs
 * parse. Any failure yields null, so a caller never gets a half-parsed fork. Each resource's data
 * points into the fork's own bytes and is good only as long as the fork lives.
 */
#include "platform/resources/ResourceFork.h"

#include <cstdio>

namespace platform {

namespace {

// Big-endian reads whose range the caller has checked.
uint32_t be32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
uint32_t be24(const uint8_t* p) { return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]; }
uint16_t be16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }

// True when [offset, offset + length) lies inside [0, size).
bool inside(uint64_t offset, uint64_t length, uint64_t size) { return offset <= size && length <= size - offset; }

bool fail(std::string* error, const char* message) {
  if (error) *error = message;
  return false;
}

}  // namespace

std::unique_ptr<ResourceFork> ResourceFork::open(const std::string& path, std::string* error) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    if (error) *error = "Cannot open resource file.";
    return nullptr;
  }
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  size_t n;
  bool tooLarge = false;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    // Checked before the chunk is added, so the buffer never grows past the limit.
    if (bytes.size() + n > kMaxFileSize) {
      tooLarge = true;
      break;
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  // fread gives 0 both at the end and on an error; ferror tells them apart and must be asked
  // before the file is closed.
  const bool readError = std::ferror(f) != 0;
  std::fclose(f);
  if (tooLarge || readError) {
    if (error) *error = tooLarge ? "Resource file is too large." : "Cannot read resource file.";
    return nullptr;
  }
  return fromBytes(std::move(bytes), error);
}

std::unique_ptr<ResourceFork> ResourceFork::fromBytes(std::vector<uint8_t> bytes, std::string* error) {
  std::unique_ptr<ResourceFork> fork(new ResourceFork);
  // The bytes move in before parse runs, because parse keeps pointers into fBytes.
  fork->fBytes = std::move(bytes);
  if (!fork->parse(error)) return nullptr;
  return fork;
}

bool ResourceFork::parse(std::string* error) {
  const uint8_t* b = fBytes.data();
  const uint64_t size = fBytes.size();
  if (size < 16) return fail(error, "Resource file header is truncated.");
  const uint32_t dataOffset = be32(b), mapOffset = be32(b + 4);
  const uint32_t dataLength = be32(b + 8), mapLength = be32(b + 12);
  // A map of at least 30 bytes also covers the two offsets read at 24 and 26 below.
  if (!inside(dataOffset, dataLength, size) || !inside(mapOffset, mapLength, size) || mapLength < 30)
    return fail(error, "Resource file header points past the end of the file.");
  const uint8_t* map = b + mapOffset;
  const uint16_t typeListOffset = be16(map + 24), nameListOffset = be16(map + 26);
  // The type list starts with its count, then 8-byte entries.
  if (!inside(typeListOffset, 2, mapLength)) return fail(error, "Resource type list lies outside the map.");
  const uint8_t* typeList = map + typeListOffset;
  const int typeCount = (be16(typeList) + 1) & 0xFFFF;  // stored as count - 1; 0xFFFF means none
  if (!inside(uint64_t(typeListOffset) + 2, uint64_t(typeCount) * 8, mapLength))
    return fail(error, "Resource type list is truncated.");
  for (int t = 0; t < typeCount; ++t) {
    const uint8_t* entry = typeList + 2 + 8 * t;
    const ResType type = be32(entry);
    // Also stored as one less than the count, but without a wrap to none: a listed type has at
    // least one resource.
    const int refCount = be16(entry + 4) + 1;
    const uint16_t refOffset = be16(entry + 6);  // from the start of the type list
    // Added in 64 bits, so the sum cannot wrap before it is checked.
    const uint64_t refStart = uint64_t(typeListOffset) + refOffset;
    if (!inside(refStart, uint64_t(refCount) * 12, mapLength))
      return fail(error, "Resource reference list is truncated.");
    for (int r = 0; r < refCount; ++r) {
      // In each 12-byte entry the id is at 0, the name offset at 2 and a three-byte data offset at
      // 5; the byte at 4 is not used here.
      const uint8_t* ref = map + refStart + 12 * r;
      Resource res;
      res.type = type;
      res.id = int16_t(be16(ref));
      const uint16_t nameOffset = be16(ref + 2);
      const uint32_t offset = be24(ref + 5);
      // The four length bytes must be in range before they are read, and only then can the data
      // after them be checked. With offset 100 and length 20, the data fills bytes 104 to 123 of
      // the data area.
      if (!inside(offset, 4, dataLength)) return fail(error, "Resource data offset lies past the data area.");
      const uint32_t length = be32(b + dataOffset + offset);
      if (!inside(uint64_t(offset) + 4, length, dataLength))
        return fail(error, "Resource data length runs past the data area.");
      res.data = b + dataOffset + offset + 4;
      res.size = length;
      // 0xFFFF marks a resource without a name. Otherwise the name's length byte is checked first,
      // then the characters it announces.
      if (nameOffset != 0xFFFF) {
        const uint64_t nameAt = uint64_t(nameListOffset) + nameOffset;
        if (!inside(nameAt, 1, mapLength) || !inside(nameAt + 1, map[nameAt], mapLength))
          return fail(error, "Resource name lies outside the map.");
        res.name.assign(reinterpret_cast<const char*>(map + nameAt + 1), map[nameAt]);
      }
      fResources.push_back(std::move(res));
    }
  }
  return true;
}

int ResourceFork::count(ResType type) const {
  int n = 0;
  for (const Resource& r : fResources) n += r.type == type;
  return n;
}

// index counts from 1 within the type, in file order. It goes down only on a matching type, since
// the test on the left comes first; an index of 0 finds nothing.
const Resource* ResourceFork::byIndex(ResType type, int index) const {
  for (const Resource& r : fResources)
    if (r.type == type && --index == 0) return &r;
  return nullptr;
}

// When an id occurs twice in a type, the first in file order wins.
const Resource* ResourceFork::byId(ResType type, int id) const {
  for (const Resource& r : fResources)
    if (r.type == type && r.id == id) return &r;
  return nullptr;
}

// The match is exact, including upper and lower case, and the first of several equal names is
// returned.
const Resource* ResourceFork::byName(ResType type, const std::string& name) const {
  for (const Resource& r : fResources)
    if (r.type == type && r.name == name) return &r;
  return nullptr;
}

}  // namespace platform
