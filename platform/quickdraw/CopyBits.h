#pragma once
// Copies a rectangle of one pixel map into a rectangle of another, scaling
// by nearest pixel when the sizes differ. Rectangles are in each map's local
// coordinates. The copy is cut to the destination's buffer, to the mask
// region when one is given, and, when the destination is the current
// port's, to that port's clip and visible region.
//
// The source modes combine whole 32-bit pixels bit by bit: srcCopy copies,
// srcOr sets the source's bits, srcXor flips them, srcBic clears them, and
// the not- modes use the inverted source (notSrcOr of a map onto itself
// sets every bit: all white). transparent copies the pixels whose colour
// differs from the current port's background; ditherCopy is srcCopy. Pixels
// are not colourised: callers set black and white first, as QuickDraw asks.
#include "platform/quickdraw/GrafPort.h"

void CopyBits(const BitMap* srcBits, const BitMap* dstBits, const Rect* srcRect, const Rect* dstRect, int16_t mode,
              RgnHandle maskRgn);
