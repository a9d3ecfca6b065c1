/*
 * Works out, hit-tests and paints the frame around a window's content, in global coordinates.
 * frameStyle turns the window's kind into a border, a title bar and boxes; the rectangle functions
 * build on it, and partAt and drawFrame share them, so clicks match what is drawn. An empty
 * rectangle means that the window lacks that part. drawFrame also fills the content area, so the
 * content has to be painted after it, and drawFrameOverlay after the content.
 */
#include "platform/toolbox/WindowFrame.h"

#include <algorithm>

#include "platform/quickdraw/QuickDraw.h"
#include "platform/toolbox/ScreenPainting.h"

namespace platform {

namespace {

constexpr int kTitleBar = 20;
constexpr int kFloatTitleBar = 14;
constexpr int kBoxSize = 11;
constexpr int kFloatBoxSize = 9;
constexpr int kGrowSize = 15;

// Leaves the foreground black, which drawFrame relies on for the small square in the zoom box.
void frameBox(const IntRect& r) {
  const Rect q = toRect(r);
  const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF}, black{0, 0, 0};
  RGBForeColor(&white);
  PaintRect(&q);
  RGBForeColor(&black);
  FrameRect(&q);
}

int boxSize(const Window& w) { return isFloatingKind(w.procID) ? kFloatBoxSize : kBoxSize; }

}  // namespace

// Relies on the floating kinds being numbered in one unbroken range.
bool isFloatingKind(int16_t procID) { return procID >= floatProc && procID <= floatSideZoomGrowProc; }

WindowLayer layerOf(int16_t procID) {
  // plainDBox and altDBoxProc aren't modal here; they go in the document layer.
  if (procID == dBoxProc || procID == movableDBoxProc) return WindowLayer::Modal;
  return isFloatingKind(procID) ? WindowLayer::Floating : WindowLayer::Document;
}

FrameStyle frameStyle(int16_t procID, bool goAway) {
  FrameStyle s;
  if (isFloatingKind(procID)) {
    const int variant = (procID - floatProc) % 8;  // 0 plain, 2 grow, 4 zoom, 6 zoom and grow
    // The side kinds are in the range too and get the same bar, along the top.
    s.titleBar = kFloatTitleBar;
    s.closeBox = goAway;
    s.growBox = variant == 2 || variant == 6;
    s.zoomBox = variant == 4 || variant == 6;
    return s;
  }
  switch (procID) {
    case dBoxProc: s.border = 3; return s;
    case plainDBox:
    case altDBoxProc: return s;
    case movableDBoxProc: s.titleBar = kTitleBar; return s;
    default:
      s.titleBar = kTitleBar;
      s.closeBox = goAway;
      // documentProc can only grow, zoomNoGrow only zoom, and zoomDocProc both; the other kinds
      // that come here get neither box.
      s.zoomBox = procID == zoomDocProc || procID == zoomNoGrow;
      s.growBox = procID == documentProc || procID == zoomDocProc;
      return s;
  }
}

IntRect structureRect(const Window& w) {
  const FrameStyle s = frameStyle(w.procID, w.goAway);
  // For a dBoxProc window with its content's left edge at 50, the border of 3 puts the frame's
  // left edge at 47.
  return IntRect{w.content.left - s.border, w.content.top - s.border - s.titleBar, w.content.right + s.border,
                 w.content.bottom + s.border};
}

IntRect titleBarRect(const Window& w) {
  const FrameStyle s = frameStyle(w.procID, w.goAway);
  if (!s.titleBar) return {};
  const IntRect st = structureRect(w);
  // Takes in the top border as well, since it starts at the structure's edge.
  return IntRect{st.left, st.top, st.right, w.content.top};
}

IntRect closeBoxRect(const Window& w) {
  if (!frameStyle(w.procID, w.goAway).closeBox) return {};
  const IntRect t = titleBarRect(w);
  // Centres the box in the bar's height: in a bar of 21 pixels, a box of 11 starts 5 below the
  // top.
  const int n = boxSize(w), top = t.top + (t.bottom - t.top - n) / 2, left = t.left + (n == kBoxSize ? 8 : 4);
  return IntRect{left, top, left + n, top + n};
}

IntRect zoomBoxRect(const Window& w) {
  if (!frameStyle(w.procID, w.goAway).zoomBox) return {};
  const IntRect t = titleBarRect(w);
  const int n = boxSize(w), top = t.top + (t.bottom - t.top - n) / 2, right = t.right - (n == kBoxSize ? 8 : 4);
  return IntRect{right - n, top, right, top + n};
}

IntRect growBoxRect(const Window& w) {
  if (!frameStyle(w.procID, w.goAway).growBox) return {};
  // Lies inside the content, unlike the other boxes.
  return IntRect{w.content.right - kGrowSize, w.content.bottom - kGrowSize, w.content.right, w.content.bottom};
}

int16_t partAt(const Window& w, int32_t x, int32_t y) {
  if (!rectContains(structureRect(w), x, y)) return inNoWindow;
  // The boxes come before the areas they lie in: the grow box would otherwise count as content,
  // and the close and zoom boxes as drag area.
  if (rectContains(closeBoxRect(w), x, y)) return inGoAway;
  if (rectContains(zoomBoxRect(w), x, y)) return w.zoomed ? inZoomIn : inZoomOut;
  if (rectContains(growBoxRect(w), x, y)) return inGrow;
  if (rectContains(w.content, x, y)) return inContent;
  // The frame of a kind without title bar is content: there is nothing
  // to drag it by.
  return frameStyle(w.procID, w.goAway).titleBar ? inDrag : inContent;
}

void drawFrame(const Window& w) {
  const FrameStyle s = frameStyle(w.procID, w.goAway);
  const IntRect st = structureRect(w);
  PenNormal();
  // Covers the whole structure, content included.
  paintGrey(st, 0xFFFF);
  const RGBColor black{0, 0, 0};
  RGBForeColor(&black);
  const Rect outer = toRect(st);
  FrameRect(&outer);
  // With a border of 3, the second outline falls on the innermost border pixel, leaving one white
  // pixel between the two.
  if (s.border > 1) {
    Rect inner = outer;
    InsetRect(&inner, 2, 2);
    FrameRect(&inner);
  }
  const IntRect t = titleBarRect(w);
  if (t.empty()) return;
  const bool active = w.hilited;
  // Starts one pixel in, to keep the outline on the left, top and right.
  paintGrey(IntRect{t.left + 1, t.top + 1, t.right - 1, t.bottom}, active ? 0xDDDD : 0xF0F0);
  if (active) {
    // The stripes of an active title bar.
    const RGBColor stripe{0x9999, 0x9999, 0x9999};
    RGBForeColor(&stripe);
    for (int32_t y = t.top + 4; y < t.bottom - 3; y += 2) {
      MoveTo(int16_t(t.left + 4), int16_t(y));
      LineTo(int16_t(t.right - 5), int16_t(y));
    }
  }
  RGBForeColor(&black);
  MoveTo(int16_t(t.left), int16_t(t.bottom - 1));
  LineTo(int16_t(t.right - 1), int16_t(t.bottom - 1));
  // An inactive window shows no boxes, but the title still leaves room for them and partAt still
  // reports them.
  if (active) {
    if (!closeBoxRect(w).empty()) frameBox(closeBoxRect(w));
    if (!zoomBoxRect(w).empty()) {
      const IntRect z = zoomBoxRect(w);
      frameBox(z);
      const Rect in = MakeRect(z.left, z.top, z.left + (z.right - z.left) / 2 + 1, z.top + (z.bottom - z.top) / 2 + 1);
      FrameRect(&in);
    }
  }
  if (w.title.empty()) return;
  const bool small = s.titleBar < kTitleBar;
  TextFont(systemFont);
  TextSize(small ? 10 : 12);
  TextFace(normal);
  TextMode(srcOr);
  FontInfo fi;
  GetFontInfo(&fi);
  // Measures the same 255 bytes at most that are drawn below.
  const int16_t textWidth = TextWidth(w.title.data(), 0, int16_t(std::min<size_t>(w.title.size(), 255)));
  // The title is centred between the boxes and cut where they begin.
  const IntRect close = closeBoxRect(w), zoom = zoomBoxRect(w);
  const int32_t from = close.empty() ? t.left + 8 : close.right + 6;
  const int32_t to = zoom.empty() ? t.right - 8 : zoom.left - 6;
  const int32_t room = std::max(0, to - from);
  // With from at 25, room of 150 and a title 50 wide, x is 75. A title wider than the room starts
  // at from, so its end is what gets cut.
  const int32_t x = from + std::max(0, (room - textWidth) / 2);
  // In a bar of 20 with ascent 12 and descent 3, the baseline is 2 + 12 = 14 below the top.
  const int32_t baseline = t.top + (t.bottom - t.top - (fi.ascent + fi.descent)) / 2 + fi.ascent;
  // Clears the stripes behind the title, with 4 pixels to spare on each side.
  const Rect textBack = MakeRect(x - 4, t.top + 2, std::min(x + textWidth + 4, to), t.bottom - 2);
  paintGrey(IntRect{textBack.left, textBack.top, textBack.right, textBack.bottom}, active ? 0xDDDD : 0xF0F0);
  const RGBColor titleColor = active ? black : RGBColor{0x8000, 0x8000, 0x8000};
  RGBForeColor(&titleColor);
  RgnHandle saved = NewRgn();
  GetClip(saved);
  const Rect textClip = MakeRect(from, t.top, to, t.bottom);
  ClipRect(&textClip);
  MoveTo(int16_t(x), int16_t(baseline));
  DrawText(w.title.data(), 0, int16_t(std::min<size_t>(w.title.size(), 255)));
  SetClip(saved);
  DisposeRgn(saved);
}

void drawFrameOverlay(const Window& w) {
  const IntRect g = growBoxRect(w);
  // Only an active window that can grow gets the mark.
  if (g.empty() || !w.hilited) return;
  PenNormal();
  const RGBColor black{0, 0, 0};
  RGBForeColor(&black);
  const Rect big = MakeRect(g.left + 4, g.top + 4, g.right - 2, g.bottom - 2);
  const Rect little = MakeRect(g.left + 2, g.top + 2, g.left + 9, g.top + 9);
  const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
  RGBForeColor(&white);
  // The large square goes first, so that the small one covers its top-left corner.
  PaintRect(&big);
  RGBForeColor(&black);
  FrameRect(&big);
  RGBForeColor(&white);
  PaintRect(&little);
  RGBForeColor(&black);
  FrameRect(&little);
}

}  // namespace platform
