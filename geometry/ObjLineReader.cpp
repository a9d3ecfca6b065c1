#include "geometry/ObjLineReader.h"

#include "core/AFile.h"

bool ObjLineReader::fill() {
  m_position = 0;
  m_length = m_file.readData(m_buffer, sizeof m_buffer);
  if (m_length < 0) m_length = 0;
  return m_length > 0;
}

bool ObjLineReader::next(CString& line, bool* tooLong) {
  line.count = 0;
  *tooLong = false;
  bool any = false;
  for (;;) {
    if (m_position >= m_length && !fill()) break;
    const char c = m_buffer[m_position++];
    if (m_afterReturn) {
      m_afterReturn = false;
      if (c == '\n')  // the second half of a CR LF line end
        continue;
    }
    any = true;
    if (c == '\n') break;
    if (c == '\r') {
      m_afterReturn = true;
      break;
    }
    if (line.count < kMaxLine)
      line.add(c);
    else
      *tooLong = true;
  }
  if (!any) return false;
  ++m_lineNumber;
  return true;
}
