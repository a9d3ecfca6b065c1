/*
 * Passes the writers' text to the file through put(), which sets failed at the first short write
 * and writes nothing from then on.
 */
#include "geometry/ObjTextWriter.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/AFile.h"
#include "geometry/ObjVectorLine.h"

void ObjTextWriter::put(const char* text, long n) {
  if (n > 0 && !failed && m_file.writeData(text, n) != n) failed = true;
}

void ObjTextWriter::print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vprint(format, args);
  va_end(args);
}

void ObjTextWriter::vprint(const char* format, va_list args) {
  char text[600];
  const int n = std::vsnprintf(text, sizeof text, format, args);
  // vsnprintf answers the length the whole text would have had, so a longer one is clamped to the
  // 599 characters that fit; on an error nothing is written.
  put(text, n < 0 ? 0 : n < static_cast<int>(sizeof text) ? n : static_cast<int>(sizeof text) - 1);
}

void ObjTextWriter::end() { put(m_end, static_cast<long>(std::strlen(m_end))); }

void ObjTextWriter::vector(const char* keyword, const Vector3& p) {
  char text[kObjVectorLineSize];
  put(text, formatObjVector(text, keyword, p, m_end));
}
