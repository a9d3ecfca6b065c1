/*
 * Builds one line of a keyword and three numbers in the caller's buffer.
 */
#include "geometry/ObjVectorLine.h"

#include <charconv>
#include <cstring>
#include <initializer_list>

int formatObjVector(char* buffer, const char* keyword, const Vector3& p, const char* lineEnd) {
  char* out = buffer;
  // The most that can be used is 4 for the keyword, 3 times 25 for the numbers with their spaces,
  // 4 for the line end and 1 for the zero: 84 of 96 bytes.
  char* const end = buffer + kObjVectorLineSize - 1;
  const size_t k = std::strlen(keyword);
  std::memcpy(out, keyword, k < 4 ? k : 4);
  out += k < 4 ? k : 4;
  for (double value : {p.x, p.y, p.z}) {
    *out++ = ' ';
    out = std::to_chars(out, end, value).ptr;  // 24 characters at most each
  }
  const size_t e = std::strlen(lineEnd);
  std::memcpy(out, lineEnd, e < 4 ? e : 4);
  out += e < 4 ? e : 4;
  *out = 0;
  return static_cast<int>(out - buffer);
}
