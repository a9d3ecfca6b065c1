// Formats text piece by piece into a fixed buffer and never runs past it:
// a piece that does not fit is cut, the text stays terminated, and the
// length never counts more than the buffer holds.
#pragma once

#include <cstdarg>

class BoundedText {
 public:
  // size is the whole buffer, terminator included (at least 1).
  BoundedText(char* buffer, int size);

  void append(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void appendV(const char* format, va_list args);
  void clear();

  const char* text() const { return m_buffer; }
  int length() const { return m_length; }
  // Characters that still fit before the terminator.
  int room() const { return m_size - 1 - m_length; }
  // True once some piece was cut.
  bool truncated() const { return m_truncated; }

 private:
  char* m_buffer;
  int m_size;
  int m_length = 0;
  bool m_truncated = false;
};
