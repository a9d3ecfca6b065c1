// VWindow: a rectangle of view pixels, x0 to x1 across and y0 to y1 up.
#pragma once

struct VWindow {
  int x0 = 0;
  int x1 = 0;
  int y0 = 0;
  int y1 = 0;
};
