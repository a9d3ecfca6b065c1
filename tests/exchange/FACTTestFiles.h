// Hand-made FACT files for the reader's tests: chunks, forms and a group's
// chunks with the fields the reader looks at.
#pragma once

#include <string>

#include "exchange/ExtendedReal.h"
#include "tests/exchange/ModelTestSupport.h"

namespace modeltest {

inline std::string factChunk(const char* id, const std::string& data, int extraSize = 0) {
  return Bytes().id(id).u32(uint32_t(int(data.size()) + extraSize)).raw(data).s;
}

inline std::string factForm(const char* type, const std::string& chunks, int extraSize = 0) {
  return Bytes().id("FORM").u32(uint32_t(int(chunks.size()) + 4 + extraSize)).id(type).raw(chunks).s;
}

inline std::string factExtended(double v) {
  uint8_t bytes[12];
  ConvertFloat8To12(v, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), 12);
}

// A group information chunk: the name with its length byte (the name's
// length unless given) and the identity as every matrix.
inline std::string factInfo(const std::string& name, int lengthByte = -1, size_t size = 858) {
  std::string s(78, '\0');
  s[40] = char(lengthByte < 0 ? int(name.size()) : lengthByte);
  s.replace(41, std::min<size_t>(name.size(), 37), name.substr(0, 37));
  for (int m = 0; m < 4; ++m)
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) s += factExtended(r == c ? 1 : 0);
  s += std::string(12, '\0');
  s.resize(size, '\0');
  return factChunk("GINF", s);
}

inline std::string factTriangleCoordinates() {
  Bytes b;
  for (float v : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f}) b.f32(v);
  return factChunk("CORD", b.s);
}

// Element records of 1-byte indices.
inline std::string factElements(std::initializer_list<std::initializer_list<unsigned>> records) {
  Bytes b;
  for (const auto& r : records) {
    b.u16(0).u32(0xFF808080);
    for (unsigned i : r) b.u8(i);
  }
  return factChunk("ELEM", b.s);
}

inline std::string factGroup(const std::string& chunks) { return factForm("GRUP", chunks); }

inline std::string factTriangleGroup(const std::string& name = "tri") {
  return factGroup(factForm("GHDR", factInfo(name)) + factTriangleCoordinates() + factElements({{1, 2, 3, 0}}));
}

inline std::string factFile(const std::string& groups) {
  return factForm("3DFL", factForm("FHDR", factChunk("TVER", std::string(8, '\0'))) + groups);
}

}  // namespace modeltest
