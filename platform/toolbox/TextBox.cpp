/*
 * Wraps text to a pixel width and draws it line by line into a box of the current port. wrapText
 * splits the text at its breaks, wrapParagraph cuts each piece into lines, and TETextBox places
 * those lines one below the other. Wrapping and drawing both use the port's current font, so port
 * and font must be set before either call.
 */
#include "platform/toolbox/TextBox.h"

#include <algorithm>

#include "platform/quickdraw/QuickDraw.h"

namespace {

int widthOf(const std::string& s) { return TextWidth(s.data(), 0, int16_t(std::min<size_t>(s.size(), 32767))); }

std::string trimmedRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

void wrapParagraph(const std::string& para, int width, std::vector<std::string>& lines) {
  // lines already holds the earlier paragraphs, so only the change in its size shows whether this
  // one has added a line.
  const size_t before = lines.size();
  std::string line;
  size_t i = 0;
  while (i < para.size()) {
    // The next word with the spaces that follow it.
    size_t end = i;
    while (end < para.size() && para[end] != ' ') ++end;
    while (end < para.size() && para[end] == ' ') ++end;
    const std::string word = para.substr(i, end - i);
    // Trailing spaces aren't measured, so a space at the right edge doesn't push its word down.
    if (widthOf(trimmedRight(line + word)) <= width) {
      line += word;
    } else if (!line.empty()) {
      lines.push_back(trimmedRight(line));
      line.clear();
      // i stays put: the same word is tried again on an empty line.
      continue;
    } else {
      // A word too wide for the box: as many characters as fit (at
      // least one, so that the text always moves on).
      size_t n = 1;
      while (n < word.size() && widthOf(word.substr(0, n + 1)) <= width) ++n;
      lines.push_back(word.substr(0, n));
      i += n;
      continue;
    }
    i = end;
  }
  // An empty paragraph is still a line; a broken word leaves none over.
  if (!line.empty() || lines.size() == before) lines.push_back(trimmedRight(line));
}

}  // namespace

namespace platform {

std::vector<std::string> wrapText(const std::string& text, int width) {
  std::vector<std::string> lines;
  size_t start = 0;
  // The extra pass at i == size closes the last paragraph: empty text gives one empty line.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\r') continue;
    wrapParagraph(text.substr(start, i - start), width, lines);
    if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  return lines;
}

}  // namespace platform

void TETextBox(const void* text, int32_t length, const Rect* box, int16_t just) {
  GrafPtr port;
  GetPort(&port);
  if (!port || !box || !text || length < 0) return;
  EraseRect(box);
  const std::string all(static_cast<const char*>(text), size_t(length));
  FontInfo fi;
  GetFontInfo(&fi);
  const int lineHeight = fi.ascent + fi.descent + fi.leading;
  RgnHandle saved = NewRgn(), boxRgn = NewRgn();
  GetClip(saved);
  RectRgn(boxRgn, box);
  SectRgn(saved, boxRgn, boxRgn);
  SetClip(boxRgn);
  const Point pen = port->pen.pnLoc;
  int32_t baseline = box->top + fi.ascent;
  for (const std::string& line : platform::wrapText(all, box->right - box->left)) {
    // A line that starts above the bottom edge is still drawn, cut by the clip.
    if (baseline - fi.ascent >= box->bottom) break;
    const int w = widthOf(line);
    int32_t x = box->left;
    if (just == teCenter) x += (box->right - box->left - w) / 2;
    if (just == teFlushRight) x = box->right - w;
    MoveTo(int16_t(x), int16_t(baseline));
    DrawText(line.data(), 0, int16_t(line.size()));
    baseline += lineHeight;
  }
  port->pen.pnLoc = pen;
  SetClip(saved);
  DisposeRgn(saved);
  DisposeRgn(boxRgn);
}
