// The copy of a rendered frame into the host's 8-bit ARGB output world,
// optionally composited over the input layer: the full-quality frame (rows
// stored bottom first) and the OpenGL draft buffer (rows from the top, blue,
// green, red, alpha in memory). Both read the render through the source
// scale and the input layer at the output pixel's own column and row; what
// lies outside either reads as a transparent black pixel, so an output world
// of any size never reads past what it was given.
#pragma once

#include <cstdint>

#include "platform/hostapi/PF_Effect.h"

// Output pixel (x, y) reads the render at (trunc(x * sx), trunc(y * sy)).
struct SourceScale {
  double sx = 1.0;
  double sy = 1.0;
};
// 1 by 1 when the output has the input's size, else the integer quotients of
// the input's sides by the output's (at least 1: an output larger than the
// input reads the render one to one).
SourceScale ComputeSourceScale(long inputWidth, long inputHeight, long outputWidth, long outputHeight);

// Whether the layer has pixels for its whole size, rows stepping by their
// stride rounded down to a multiple of 4.
bool LayerUsable(const PF_LayerDef* layer);

// A full-quality render as the copy reads it.
class RenderedFrame {
 public:
  virtual ~RenderedFrame() = default;
  // Alpha, red, green, blue of pixel (x, y), row 0 at the bottom; all 0
  // outside the render.
  virtual void pixel(long x, long y, uint8_t argb[4]) const = 0;
  // The coverage of pixel (x, y) as a byte, 0 without a coverage plane.
  virtual uint8_t coverage(long x, long y) const = 0;
};

struct HostCopyOptions {
  bool composite = false;                  // "Composite On Original"
  bool keepAlpha = false;                  // the render driver's alpha mask (4 channels)
  double background[3] = {0.0, 0.0, 0.0};  // red, green, blue from 0 to 1
};

// False (nothing written) when the output world is not usable; an input
// that is not usable reads as transparent black.
bool CopyFrameToHost(const RenderedFrame& frame, const PF_LayerDef* input, PF_LayerDef& output,
                     const HostCopyOptions& options);

// The draft path's buffer: rows from the top, each pixel blue, green, red,
// alpha in memory order.
struct DraftBuffer {
  const uint8_t* pixels = nullptr;
  long rowBytes = 0;
  long width = 0;
  long height = 0;
};

bool CopyDraftToHost(const DraftBuffer& buffer, const PF_LayerDef* input, PF_LayerDef& output, bool composite,
                     bool keepAlpha);
