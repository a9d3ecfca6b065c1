#pragma once
// A white offscreen port made current for one test (and the previous port
// restored after), with its pixels readable as rows of characters:
// '#' black, '.' white, 'o' any other colour.
#include <string>
#include <vector>

#include "platform/quickdraw/QuickDraw.h"

class QuickDrawCanvas {
 public:
  QuickDrawCanvas(int width, int height, int16_t left = 0, int16_t top = 0);
  ~QuickDrawCanvas();
  QuickDrawCanvas(const QuickDrawCanvas&) = delete;
  QuickDrawCanvas& operator=(const QuickDrawCanvas&) = delete;

  GWorldPtr port() const { return fPort; }
  const platform::PixelBuffer& pixels() const { return fPort->pixels; }
  uint32_t rgb(int x, int y) const { return fPort->pixels.rgb(x, y); }
  std::string row(int y) const;
  std::vector<std::string> art() const;
  // The number of pixels of any other colour.
  int countNot(uint32_t rgb) const;
  void clear(uint32_t rgb = 0xFFFFFF);

 private:
  GWorldPtr fPort = nullptr;
  CGrafPtr fSaved = nullptr;
  GDHandle fSavedDevice = nullptr;
};

// Pixels as text, for readable failure messages.
std::string joinRows(const std::vector<std::string>& rows);
