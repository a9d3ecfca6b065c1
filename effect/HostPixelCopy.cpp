/*
 * Both copies walk the output from its top row down, find the matching render pixel through
 * ComputeSourceScale, and write it blended over the input, with its alpha kept, or opaque. A
 * usable input supplies the size that the scale is computed from; without one the output's own
 * size does, which makes the scale 1. The pixel helpers do no stride checks of their own, so
 * LayerUsable has to be asked first. Blended values are truncated, not rounded.
 */
#include "effect/HostPixelCopy.h"

#include <algorithm>
#include <cmath>

namespace {

long stride(const PF_LayerDef& layer) { return long(layer.rowbytes) & ~3L; }

// The clamp comes before the conversion because a double outside the byte's range has no defined
// uint8_t value.
uint8_t clampTrunc(double v) { return uint8_t(std::clamp(std::trunc(v), 0.0, 255.0)); }

// Pixel (x, row) of a layer, rows from the top; transparent black outside it.
void layerPixel(const PF_LayerDef* layer, bool usable, long x, long row, uint8_t argb[4]) {
  if (!usable || x < 0 || row < 0 || x >= layer->width || row >= layer->height) {
    argb[0] = argb[1] = argb[2] = argb[3] = 0;
    return;
  }
  const uint8_t* p = static_cast<const uint8_t*>(layer->data) + row * stride(*layer) + x * 4;
  std::copy(p, p + 4, argb);
}

uint8_t* outputPixel(PF_LayerDef& output, long x, long row) {
  return static_cast<uint8_t*>(output.data) + row * stride(output) + x * 4;
}

}  // namespace

SourceScale ComputeSourceScale(long inputWidth, long inputHeight, long outputWidth, long outputHeight) {
  SourceScale scale;
  if (inputWidth == outputWidth && inputHeight == outputHeight) return scale;
  // The division is between integers: 1920 over 800 gives 2, not 2.4, so columns 0 to 1598 are
  // sampled and the rest of the render is not shown.
  if (outputWidth > 0) scale.sx = double(std::max(1L, inputWidth / outputWidth));
  if (outputHeight > 0) scale.sy = double(std::max(1L, inputHeight / outputHeight));
  return scale;
}

bool LayerUsable(const PF_LayerDef* layer) {
  if (!layer || !layer->data || layer->width <= 0 || layer->height <= 0) return false;
  // A negative row step fails this test as well, so the pixel arithmetic can count on rows that
  // follow each other upwards in memory.
  return stride(*layer) >= long(layer->width) * 4;
}

bool CopyFrameToHost(const RenderedFrame& frame, const PF_LayerDef* input, PF_LayerDef& output,
                     const HostCopyOptions& options) {
  if (!LayerUsable(&output)) return false;
  const bool haveInput = LayerUsable(input);
  const long renderWidth = haveInput ? input->width : output.width;
  const long renderHeight = haveInput ? input->height : output.height;
  const SourceScale scale = ComputeSourceScale(renderWidth, renderHeight, output.width, output.height);
  for (long r = 0; r < output.height; ++r) {
    // The render is stored bottom row first.
    const long y = long(std::trunc(double(output.height - 1 - r) * scale.sy));
    for (long x = 0; x < output.width; ++x) {
      const long sx = long(std::trunc(double(x) * scale.sx));
      uint8_t px[4];
      frame.pixel(sx, y, px);
      uint8_t* out = outputPixel(output, x, r);
      const double a = px[0];
      if (options.composite) {
        uint8_t in[4];
        layerPixel(input, haveInput, x, r, in);
        const double c = frame.coverage(sx, y);
        if (px[0] != 0) {
          const double alpha = a / 255.0;
          // The input gets what alpha and coverage leave over. With both at 51 the rest is 0.6, so
          // a colour of 203 over 103 gives 40.6 + 61.8, stored as 102. When nothing is left, the
          // render's pixel is written as it is.
          const double rest = 1.0 - (alpha + (c != 0 ? c / 255.0 : 0.0));
          if (rest > 0.0) {
            for (int k = 1; k < 4; ++k) out[k] = uint8_t(std::min(255.0, std::trunc(px[k] * alpha + in[k] * rest)));
            out[0] = uint8_t(std::min(255.0, std::trunc(a + in[0] * rest)));
          } else {
            std::copy(px, px + 4, out);
          }
        } else {
          std::copy(in + 1, in + 4, out + 1);
          // Coverage without render alpha keeps the input's colour and only thins its alpha: 101
          // under a coverage of 51 becomes 80.
          out[0] = c != 0 ? clampTrunc(in[0] * (1.0 - c / 255.0)) : in[0];
        }
      } else if (options.keepAlpha) {
        std::copy(px, px + 4, out);
      } else {
        const double alpha = a / 255.0;
        for (int k = 1; k < 4; ++k) {
          const double bg = options.background[k - 1];
          // The background runs from 0 to 1 and is scaled to bytes here. A pixel with alpha 0
          // shows the background alone, whatever colour it carries.
          out[k] = px[0] != 0 ? uint8_t(std::min(255.0, std::trunc(px[k] * alpha + bg * (1.0 - alpha) * 255.0)))
                              : clampTrunc(std::min(255.0, bg * 255.0));
        }
        out[0] = 255;
      }
    }
  }
  return true;
}

bool CopyDraftToHost(const DraftBuffer& buffer, const PF_LayerDef* input, PF_LayerDef& output, bool composite,
                     bool keepAlpha) {
  // Everything is checked before the first write, so a false answer leaves the output untouched.
  if (!LayerUsable(&output) || !buffer.pixels || buffer.width <= 0 || buffer.height <= 0 ||
      buffer.rowBytes < buffer.width * 4)
    return false;
  const bool haveInput = LayerUsable(input);
  const long renderWidth = haveInput ? input->width : output.width;
  const long renderHeight = haveInput ? input->height : output.height;
  const SourceScale scale = ComputeSourceScale(renderWidth, renderHeight, output.width, output.height);
  for (long r = 0; r < output.height; ++r) {
    const long y = output.height - 1 - r;
    // The row is counted from the bottom, scaled, and then turned back into a row from the top,
    // which lines up the bottom edges. For a 600-row buffer and a scale of 2, y = 0 reads row 599
    // and y = 299 reads row 1. A buffer shorter than the scaled height gives negative rows, which
    // stay transparent.
    const long row = buffer.height - 1 - long(std::trunc(double(y) * scale.sy));
    for (long x = 0; x < output.width; ++x) {
      const long column = long(std::trunc(double(x) * scale.sx));
      uint8_t px[4] = {0, 0, 0, 0};  // alpha, red, green, blue
      if (row >= 0 && row < buffer.height && column < buffer.width) {
        const uint8_t* b = buffer.pixels + row * buffer.rowBytes + column * 4;
        px[0] = b[3];
        px[1] = b[2];
        px[2] = b[1];
        px[3] = b[0];
      }
      uint8_t* out = outputPixel(output, x, r);
      if (composite) {
        uint8_t in[4];
        layerPixel(input, haveInput, x, r, in);
        if (px[0] == 0) {
          std::copy(in, in + 4, out);
          continue;
        }
        const double alpha = px[0] / 255.0, beta = 1.0 - alpha;
        // Over an input with alpha 0 the draft's colour counts in full instead of being weighted:
        // 203 at alpha 51 stays 203 over black, where an input with some alpha would get 40 from
        // it. The full sum can pass 255, hence the limit.
        for (int k = 1; k < 4; ++k)
          out[k] =
              uint8_t(std::min(255.0, std::trunc(in[0] == 0 ? px[k] + in[k] * beta : px[k] * alpha + in[k] * beta)));
        out[0] = in[0] == 0 ? px[0] : uint8_t(std::min(255.0, std::trunc(alpha * px[0] + beta * in[0])));
      } else {
        std::copy(px + 1, px + 4, out + 1);
        out[0] = keepAlpha ? px[0] : 255;
      }
    }
  }
  return true;
}
