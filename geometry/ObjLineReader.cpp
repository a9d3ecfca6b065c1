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
    if (m_afterReturn) {
      m_afterReturn = false;
      if (m_buffer[m_position] == '\n') {  // the second half of a CR LF line end
        ++m_position;
        continue;
      }
    }
    any = true;
    // The run of the buffer up to the line's end, taken whole.
    long end = m_position;
    while (end < m_length && m_buffer[end] != '\n' && m_buffer[end] != '\r') ++end;
    const long run = end - m_position;
    const long room = kMaxLine - line.count;
    if (run > room) *tooLong = true;
    if (run > 0 && room > 0) line.add(m_buffer + m_position, int(run < room ? run : room));
    m_position = end;
    if (end < m_length) {
      m_afterReturn = m_buffer[m_position++] == '\r';
      break;
    }
  }
  if (!any) return false;
  ++m_lineNumber;
  return true;
}
