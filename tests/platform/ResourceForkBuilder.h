#pragma once

// Resource files in the classic layout, made in the tests: header, data,
// map with its type list, reference lists and names.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace resourcetest {

struct Res {
  const char* type;
  int16_t id;
  std::string name;
  std::string data;
};

inline void put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = uint8_t(v >> 8);
  b[at + 1] = uint8_t(v);
}
inline void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  put16(b, at, v >> 16);
  put16(b, at + 2, v & 0xFFFF);
}

// A resource file in the classic layout: header, data, map with its type
// list, reference lists and names. Resources of one type must be adjacent.
inline std::vector<uint8_t> makeResourceFile(const std::vector<Res>& resources) {
  std::vector<uint8_t> data;
  std::vector<uint32_t> dataOffsets;
  for (const Res& r : resources) {
    dataOffsets.push_back(uint32_t(data.size()));
    data.resize(data.size() + 4);
    put32(data, data.size() - 4, uint32_t(r.data.size()));
    data.insert(data.end(), r.data.begin(), r.data.end());
  }
  std::vector<std::pair<std::string, std::vector<size_t>>> types;
  for (size_t i = 0; i < resources.size(); ++i) {
    if (types.empty() || types.back().first != resources[i].type) types.push_back({resources[i].type, {}});
    types.back().second.push_back(i);
  }
  const size_t typeListOffset = 28;
  const size_t refStart = 2 + 8 * types.size();  // from the type list
  std::vector<uint8_t> map(typeListOffset + refStart + 12 * resources.size());
  std::vector<uint8_t> names;
  put16(map, typeListOffset, uint32_t(types.size() - 1));
  size_t ref = refStart;
  for (size_t t = 0; t < types.size(); ++t) {
    const size_t e = typeListOffset + 2 + 8 * t;
    for (int k = 0; k < 4; ++k) map[e + k] = uint8_t(types[t].first[k]);
    put16(map, e + 4, uint32_t(types[t].second.size() - 1));
    put16(map, e + 6, uint32_t(ref));
    for (size_t i : types[t].second) {
      const size_t r = typeListOffset + ref;
      put16(map, r, uint16_t(resources[i].id));
      if (resources[i].name.empty())
        put16(map, r + 2, 0xFFFF);
      else {
        put16(map, r + 2, uint32_t(names.size()));
        names.push_back(uint8_t(resources[i].name.size()));
        names.insert(names.end(), resources[i].name.begin(), resources[i].name.end());
      }
      put32(map, r + 4, dataOffsets[i]);  // attributes byte 0, then the 24-bit offset
      ref += 12;
    }
  }
  put16(map, 24, uint32_t(typeListOffset));
  put16(map, 26, uint32_t(map.size()));
  map.insert(map.end(), names.begin(), names.end());
  std::vector<uint8_t> file(256);  // header padded as the system writes it
  put32(file, 0, 256);
  put32(file, 4, uint32_t(256 + data.size()));
  put32(file, 8, uint32_t(data.size()));
  put32(file, 12, uint32_t(map.size()));
  file.insert(file.end(), data.begin(), data.end());
  file.insert(file.end(), map.begin(), map.end());
  return file;
}

}  // namespace resourcetest
