// Compositing of a rendered frame over the background when the driver
// writes it into a picture: the viewer's background colour or, pixel by
// pixel, the scene's background media.
#pragma once

#include "core/Color.h"

class ImageMap;

// A frame pixel (red, green, blue, alpha) over a background colour into a
// picture pixel (alpha, red, green, blue). keepAlpha keeps the frame's
// coverage (over the background's alpha); otherwise the result is opaque.
// A partly covered result is stored unpremultiplied.
void compositeOver(const unsigned char rgba[4], const Color& bg, bool keepAlpha, unsigned char* out);

// The background colour behind pixel (x, y) of a width x height frame
// (row 0 at the top): the media's colour at the current movie time, its
// exact texel when the media has the frame's size, else box-filtered over
// the pixel; fallback when there is no media or it gives no valid colour.
Color backgroundAt(ImageMap* media, int mediaWidth, int mediaHeight, long x, long y, long width, long height,
                   const Color& fallback);
