// TorvaTextManager: the least of the text manager that the scene manager
// reads and writes until the text manager is built whole: where the 3D-text
// dialog was last placed and the last font the user chose.
#pragma once

#include <cstring>

class TorvaTextManager {
 public:
  static constexpr int kFontNameSize = 256;

  void GetTextDialogPos(long& x, long& y) const {
    x = posX;
    y = posY;
  }
  void GetTextDialogSize(long& w, long& h) const {
    w = width;
    h = height;
  }
  void SetTextDialogPos(long x, long y) {
    posX = x;
    posY = y;
  }
  void SetTextDialogSize(long w, long h) {
    width = w;
    height = h;
  }
  const char* GetLastFontUsed() const { return lastFont; }
  void SetLastFontUsed(const char* name) {
    std::strncpy(lastFont, name ? name : "", kFontNameSize - 1);
    lastFont[kFontNameSize - 1] = 0;
  }

 private:
  long posX = 0, posY = 0, width = 0, height = 0;
  char lastFont[kFontNameSize] = {};
};
