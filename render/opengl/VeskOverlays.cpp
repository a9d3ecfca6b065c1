// The window-space overlays the render driver draws over a frame: the
// shading outside the render area, the safe-area and grid guides and the
// offline-camera marker. Each puts back every GL state it changes.
#include <GL/gl.h>

#include "render/driver/ViewerParams.h"
#include "render/opengl/GLRenderHooks.h"
#include "render/opengl/GLWindowSpace.h"
#include "render/opengl/VeskSceneViewer.h"

namespace {

// Emits vertices only, so it must be called between glBegin(GL_LINES) and glEnd.
void line(double x0, double y0, double x1, double y1) {
  glVertex2d(x0, y0);
  glVertex2d(x1, y1);
}

// A closed rectangle outline inset by dx, dy.
void insetFrame(double x0, double y0, double x1, double y1, double dx, double dy) {
  glBegin(GL_LINE_STRIP);
  glVertex2d(x0 + dx, y0 + dy);
  glVertex2d(x1 - dx, y0 + dy);
  glVertex2d(x1 - dx, y1 - dy);
  glVertex2d(x0 + dx, y1 - dy);
  // A strip does not close by itself, so the first corner is repeated.
  glVertex2d(x0 + dx, y0 + dy);
  glEnd();
}

// A label of the texture's size centred at (cx, cy), its top row up.
void label(double cx, double cy, int w, int h) {
  const double x0 = cx - w / 2.0, x1 = cx + w / 2.0, y0 = cy - h / 2.0, y1 = cy + h / 2.0;
  glBegin(GL_QUADS);
  // The first row of the image has t = 0 and goes to y1, the upper edge, since window y grows
  // upwards here.
  glTexCoord2d(0, 0), glVertex2d(x0, y1);
  glTexCoord2d(1, 0), glVertex2d(x1, y1);
  glTexCoord2d(1, 1), glVertex2d(x1, y0);
  glTexCoord2d(0, 1), glVertex2d(x0, y0);
  glEnd();
}

}  // namespace

// Shades only when the window exceeds the crop size in exactly one direction: bars below and
// above, or at the left and right. If it exceeds both or neither, nothing is drawn.
void VeskDrawCropArea(ViewerParams* params) {
  const int cw = params->cropWidth, ch = params->cropHeight;
  if (cw == 0 && ch == 0) return;
  GLWindowSpace space;
  const double x = space.x(), y = space.y(), w = space.w(), h = space.h();
  glDisable(GL_LIGHTING);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (w <= cw && h > ch) {
    // The extra rows are halved, an odd one going to the lower side. A height of 700 with a crop
    // of 600 gives d = 100 and m = 49: lines at 48 and 650, and bars from 0 to 48 and from 650 to
    // 701.
    const int d = int(h) - ch, m = d - d / 2 - 1;
    glColor3f(0, 0, 0);
    glBegin(GL_LINES);
    line(x - 2, y + m - 1, x + w + 5, y + m - 1);
    line(x - 2, y + m + ch + 1, x + w + 1, y + m + ch + 1);
    glEnd();
    // Blending starts only after the lines, so they are drawn solid while the bars darken the
    // picture by 30%.
    glEnable(GL_BLEND);
    glColor4f(0, 0, 0, 0.3f);
    glRectd(x, y, x + w, y + m - 1);
    glRectd(x, y + m + ch + 1, x + w, y + h + 1);
  } else if (w > cw && h <= ch) {
    // The same sum across: a width of 1000 with a crop of 800 gives d = 200 and m = 99, so the
    // lines stand at 98 and 899.
    const int d = int(w) - cw, m = d - d / 2 - 1;
    glColor3f(0, 0, 0);
    glBegin(GL_LINES);
    line(x + m - 1, y - 5, x + m - 1, y + h + 5);
    line(x + m + cw, y - 1, x + m + cw, y + h + 1);
    glEnd();
    glEnable(GL_BLEND);
    glColor4f(0, 0, 0, 0.3f);
    glRectd(x, y, x + m - 1, y + h + 1);
    glRectd(x + m + cw, y, x + w + 1, y + h + 1);
  }
}

void VeskDrawGridOverlays(ViewerParams* params) {
  // Comes before the early return, as the marker does not depend on any guide being switched on.
  VeskDrawOfflineCameraMarker(params);
  const ViewerParams& p = *params;
  if (!(p.actionSafe || p.titleSafe || p.lowerThird || p.upperThird || p.grid12Field || p.show4x3In16x9)) return;
  GLWindowSpace space;
  glDisable(GL_LIGHTING);
  glDisable(GL_BLEND);
  const int w = space.w(), h = space.h();
  const double CW = p.cropWidth, CH = p.cropHeight;
  // The offsets move the guides from the window's corner to the crop area's; a width of 1000 with
  // a crop of 800 gives ox = 99. In the direction that fits they stay 0.
  int ox = 0, oy = 0;
  if (w > p.cropWidth && h <= p.cropHeight) {
    const int d = w - p.cropWidth;
    ox = d - d / 2 - 1;
  } else if (w <= p.cropWidth && h > p.cropHeight) {
    oy = (h - p.cropHeight) / 2 - 1;
  }
  const double X = space.x() + ox, Y = space.y() + oy;
  glColor4f(0.5f, 0.5f, 0.5f, 0.3f);
  // At a crop width of 1920 this leaves 96 free on each side, so the frame spans 90%; the title
  // frame below leaves 192 and spans 80%.
  if (p.actionSafe) insetFrame(X, Y, X + CW, Y + CH, 0.05 * CW, 0.05 * CH);
  if (p.titleSafe) insetFrame(X, Y, X + CW, Y + CH, 0.1 * CW, 0.1 * CH);
  glBegin(GL_LINES);
  if (p.lowerThird) line(X, Y + CH / 3, X + CW + 2, Y + CH / 3);
  if (p.upperThird) line(X, Y + 2 * CH / 3, X + CW + 2, Y + 2 * CH / 3);
  if (p.grid12Field)
    for (int i = 1; i <= 11; ++i) {
      // Eleven lines make twelve fields. The middle is the darkest, the quarter lines at 3 and 9
      // come next, and the others are the lightest.
      if (i == 6)
        glColor4f(0.5f, 0.5f, 0.5f, 0.3f);
      else if (i == 3 || i == 9)
        glColor4f(0.6f, 0.6f, 0.6f, 0.3f);
      else
        glColor4f(0.7f, 0.7f, 0.7f, 0.1f);
      line(X, Y + CH * i / 12, X + CW + 2, Y + CH * i / 12);
      line(X + CW * i / 12, Y - 2, X + CW * i / 12, Y + CH + 1);
    }
  glEnd();
  if (p.show4x3In16x9) {
    // An eighth off each side turns 16:9 into 12:9, which is 4:3: a width of 1920 loses 240 twice
    // and keeps 1440, which fits a height of 1080.
    const double f = CW / 8;
    glColor4f(0.5f, 0.5f, 0.5f, 0.3f);
    glBegin(GL_LINES);
    line(X + f, Y - 1, X + f, Y + CH + 1);
    line(X + CW - f, Y - 1, X + CW - f, Y + CH + 1);
    glEnd();
    insetFrame(X + f, Y, X + CW - f, Y + CH, (CW - 2 * f) * 0.1, 0.1 * CH);
  }
  // The grid already crosses at the centre with i = 6, so the small cross is drawn only without
  // it.
  if (!p.grid12Field) {
    glColor4f(0.7f, 0.7f, 0.7f, 0.1f);
    glBegin(GL_LINES);
    line(X + CW / 2 - CW / 12, Y + CH / 2, X + CW / 2 + CW / 12, Y + CH / 2);
    line(X + CW / 2, Y + CH / 2 - CH / 12, X + CW / 2, Y + CH / 2 + CH / 12);
    glEnd();
  }
}

void VeskDrawOfflineCameraMarker(ViewerParams* params) {
  // Returns before touching any GL state when the camera is not offline.
  if (!GLCameraOffline()) return;
  int texWidth = 0, texHeight = 0;
  const GLuint texture = GLOfflineTexture(&texWidth, &texHeight);
  GLWindowSpace space;
  GLint boundTexture = 0;
  // Kept so that the binding can be put back at the end.
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glDisable(GL_LIGHTING);
  const int x = space.x(), y = space.y(), w = space.w(), h = space.h();
  int mx = 0, my = 0, leftInset = 0, rightInset = 0, bottomInset = 0, topInset = 0, bottomLabel = 0, topLabel = 0;
  if (w > params->cropWidth && h <= params->cropHeight) {
    mx = (w - params->cropWidth) / 2 - 3;
    leftInset = 3;
    rightInset = 1;
    topLabel = -14;
  } else {
    // Also taken when the window matches the crop size: my is then -3, and the inset of 3 brings
    // the lower edge back to y.
    my = (h - params->cropHeight) / 2 - 3;
    bottomInset = 3;
    topInset = 1;
    bottomLabel = 3;
    topLabel = -13;
  }
  const double L = x + mx + leftInset, R = x + w - mx - rightInset, B = y + my + bottomInset, T = y + h - my - topInset;
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_BLEND);
  glColor4f(1, 0, 0, 0.1f);
  glRectd(L, B, R, B + 27);
  glRectd(L, T - 27, R, T);
  // The side strips run only between the lower and upper ones. Overlapping corners would be
  // blended twice and show a stronger red.
  glRectd(L, B + 27, L + 27, T - 27);
  glRectd(R - 27, B + 27, R, T - 27);

  glDisable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  glColor4f(1, 1, 1, 1);
  // Added light leaves the red strip visible wherever a label's texel is black.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  // Cut to a whole pixel so that a label of even width lies texel on pixel; a width of 1001 would
  // otherwise put the centre at a half.
  const double cx = int(x + w / 2.0);
  // 13.5 is half the strip's 27, and bottomLabel equals bottomInset in both cases, so the label
  // sits in the middle of the lower strip.
  label(cx, y + my + bottomLabel + 13.5, texWidth, texHeight);
  // Lands half a pixel above the middle of the upper strip in both cases: with topLabel = -14 at y
  // + h - 13, where the middle is y + h - 13.5.
  label(cx, y + h - my - topLabel - 27, texWidth, texHeight);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glBindTexture(GL_TEXTURE_2D, GLuint(boundTexture));
}
