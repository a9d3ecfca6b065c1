#include "core/WaitCursor.h"

#include "core/AFileSpec.h"

namespace {
const short kFirstFrame = 200;
const short kLastFrame = 206;
}  // namespace

// The cursor frames are looked up in the program's resource file, which is remembered
// here; drawing them waits for the window server.
WaitCursor::WaitCursor(bool show) : m_Shown(show), m_SavedResFile(GetPgmResFile()) {}

WaitCursor::~WaitCursor() {}

int WaitCursor::SpinCursor(int direction) {
  if (!m_Shown) {
    m_Shown = true;
    m_Frame = kFirstFrame;
  }
  if (m_Frame > kLastFrame) m_Frame = kFirstFrame;
  if (m_Frame < kFirstFrame) m_Frame = kLastFrame;
  m_LastFrame = m_Frame;
  m_Frame = short(m_Frame + (direction >= 0 ? 1 : -1));
  return direction;
}
