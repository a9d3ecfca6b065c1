#pragma once

#include "core/CString.h"

class AFile;

// Splits an open file into lines for the OBJ reader. A line ends at a line
// feed, a carriage return or the pair CR LF. Lines of any length a face of
// millions of corners needs are read whole; only one beyond the limit (which
// keeps a line's length within the string's count) is consumed up to its end
// and reported as too long, so that its tail never reads as a line of its own.
class ObjLineReader {
 public:
  static constexpr int kMaxLine = 1 << 24;

  explicit ObjLineReader(AFile& file) : m_file(file) {}

  // The next line (without its end) into line, at most kMaxLine characters;
  // tooLong tells whether more were dropped. False at the end of the file.
  bool next(CString& line, bool* tooLong);

  // The number of the line last read, from 1.
  int lineNumber() const { return m_lineNumber; }

 private:
  bool fill();

  AFile& m_file;
  char m_buffer[8192];
  long m_length = 0;
  long m_position = 0;
  int m_lineNumber = 0;
  bool m_afterReturn = false;
};
