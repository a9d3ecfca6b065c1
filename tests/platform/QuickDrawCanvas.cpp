/*
 * Makes a 32-bit offscreen world current for the object's lifetime and turns its pixels into text
 * or counts for assertions. The constructor saves the current port and device before replacing
 * them. The destructor puts them back before disposing of the world, so the port is no longer
 * current when it goes away.
 */
#include "QuickDrawCanvas.h"

QuickDrawCanvas::QuickDrawCanvas(int width, int height, int16_t left, int16_t top) {
  GetGWorld(&fSaved, &fSavedDevice);
  const Rect bounds = MakeRect(left, top, left + width, top + height);
  NewGWorld(&fPort, 32, &bounds, nullptr, nullptr, 0);
  SetGWorld(fPort, nullptr);
  clear();
}

QuickDrawCanvas::~QuickDrawCanvas() {
  SetGWorld(fSaved, fSavedDevice);
  DisposeGWorld(fPort);
}

// The top byte is forced to 0xFF: clear(0x123456) stores 0xFF123456.
void QuickDrawCanvas::clear(uint32_t rgb) { fPort->pixels.fill(0xFF000000 | rgb); }

std::string QuickDrawCanvas::row(int y) const {
  std::string s;
  for (int x = 0; x < fPort->pixels.width(); ++x) {
    const uint32_t c = rgb(x, y);
    s += c == 0 ? '#' : c == 0xFFFFFF ? '.' : 'o';
  }
  return s;
}

std::vector<std::string> QuickDrawCanvas::art() const {
  std::vector<std::string> rows;
  for (int y = 0; y < fPort->pixels.height(); ++y) rows.push_back(row(y));
  return rows;
}

int QuickDrawCanvas::countNot(uint32_t value) const {
  int n = 0;
  for (int y = 0; y < fPort->pixels.height(); ++y)
    for (int x = 0; x < fPort->pixels.width(); ++x) n += rgb(x, y) != value;
  return n;
}

std::string joinRows(const std::vector<std::string>& rows) {
  std::string s;
  for (const std::string& r : rows) s += r + "\n";
  return s;
}
