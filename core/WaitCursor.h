// WaitCursor: the busy cursor shown during a long operation, with a spinning form of
// seven frames (the cursor resources 200 to 206). The cursor itself is drawn by the
// window server; until one is running only the frame sequence is kept.
#pragma once

class WaitCursor {
 public:
  explicit WaitCursor(bool show);
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

  // Shows the next frame; direction 0 or more spins forward, a negative one backward.
  // Returns direction.
  int SpinCursor(int direction);

  short shownFrame() const { return m_Shown ? m_LastFrame : 0; }  // 0 before any frame

 private:
  bool m_Shown;
  short m_Frame = 200;
  short m_LastFrame = 0;
  short m_SavedResFile;
};
