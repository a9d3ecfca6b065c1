// ObjTextWriter: the OBJ writers' text into a file open for writing. It
// remembers whether any write failed, so that a writer can abandon the file
// rather than keep a partial one.
#pragma once

#include <cstdarg>

#include "core/CString.h"
#include "core/Vector3.h"

class AFile;

class ObjTextWriter {
 public:
  // lineEnd ends the lines that end() and vector() finish.
  ObjTextWriter(AFile& file, const char* lineEnd) : m_file(file), m_end(lineEnd) {}

  void put(const char* text, long n);
  void put(const CString& s) { put(s.data, s.count); }
  // Formatted text (at most 600 characters).
  void print(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void vprint(const char* format, va_list args) __attribute__((format(printf, 2, 0)));
  // The line end.
  void end();
  // "keyword x y z" and the line end, with round-trip numbers.
  void vector(const char* keyword, const Vector3& p);

  bool failed = false;

 private:
  AFile& m_file;
  const char* m_end;
};
