/*
 * Averages several passes of one frame into an output of four bytes per pixel, alpha first. A
 * series runs as start, one add for each pass, then finish, with 16-bit channel sums and a pass
 * count kept between the calls. The classes differ in where a pass comes from (the output buffer
 * itself, a picture, a caller's frame or the OpenGL framebuffer) and in how finish treats colour
 * where alpha is partial.
 */
#include "render/driver/VeskAccumBuffer.h"

#include <algorithm>
#include <cstring>

#include <GL/gl.h>

#include "core/Failure.h"
#include "core/qrArrayClass.h"
#include "ui/toolkit/qrPicture.h"

namespace {

// The fraction is cut, not rounded: 127.5 becomes 127.
unsigned char clampByte(double v) { return static_cast<unsigned char>(std::clamp(v, 0.0, 255.0)); }

// Sums saturate rather than wrap: far more passes than any caller uses
// would otherwise turn white into black.
uint16_t saturatingAdd(uint16_t sum, unsigned value) {
  // The sum is formed in a wider type before the cap. 257 passes of 255 make exactly 65535, so
  // capping starts with the 258th.
  return static_cast<uint16_t>(std::min<unsigned>(65535u, sum + value));
}

// Each pixel takes four 16-bit sums, hence the 8 bytes in the limit. Multiplying in 64 bits keeps
// large sizes from overflowing an int before the check.
std::size_t pixelCount(int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  const unsigned long long n = static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height);
  if (n > qrMaxAllocationBytes / 8) throw Failure::allocation("accumulation buffer beyond the largest buffer");
  return static_cast<std::size_t>(n);
}

}  // namespace

// Negative sizes become zero, giving empty sums. Only the pointer to the output is stored, so that
// memory must last until finish has written it.
VeskAccumBuffer::VeskAccumBuffer(int w, int rb, int h, unsigned char* out)
    : width(std::max(0, w)), height(std::max(0, h)), output(out), rowBytes(rb) {
  try {
    sums.assign(pixelCount(width, height) * 4, 0);
  } catch (const std::bad_alloc&) {
    throw Failure::allocation("accumulation sums");
  }
}

// A pass is read from the same buffer that finish writes, so each one must be drawn there before
// add is called.
unsigned char* VeskAccumBuffer::readRow(int row) { return output + static_cast<long long>(row) * rowBytes; }

// The old sums stay in place; the first pass overwrites them because the count is zero.
void VeskAccumBuffer::start() { passes = 0; }

void VeskAccumBuffer::addRow(int row, const unsigned char* pixels) {
  uint16_t* s = sumsAt(0, row);
  if (passes == 0) {
    for (int i = 0; i < width * 4; ++i) s[i] = pixels[i];
  } else {
    for (int i = 0; i < width * 4; ++i) s[i] = saturatingAdd(s[i], pixels[i]);
  }
}

void VeskAccumBuffer::add() {
  for (int r = 0; r < height; ++r) addRow(r, readRow(r));
  // Counted only after all rows, since addRow takes a zero count as the order to overwrite.
  ++passes;
}

void VeskAccumBuffer::finish(bool flip) {
  if (passes <= 0) return;
  const float scale = static_cast<float>(passes) * 255.0f;
  for (int r = 0; r < height; ++r) {
    unsigned char* out = outputRow(r, flip);
    for (int x = 0; x < width; ++x) {
      uint16_t* s = sumsAt(x, r);
      // Colour sums become sums of un-premultiplied colours.
      if (s[0] > 0) {
        // Example: four passes, two with alpha 255 and red 200, two empty. The sums are 510 and
        // 400, k is 1020 / 510 = 2, red becomes 800 and is written as 200, alpha as 127. The sums
        // change in place, so a second finish would scale them again.
        const float k = scale / static_cast<float>(s[0]);
        for (int c = 1; c < 4; ++c) s[c] = static_cast<uint16_t>(std::min(65535.0f, static_cast<float>(s[c]) * k));
      }
      for (int c = 0; c < 4; ++c) out[4 * x + c] = clampByte(static_cast<float>(s[c]) / static_cast<float>(passes));
    }
  }
}

void VeskAccumBufferUsingQrPicture::add(qrPicture* picture) {
  // A picture without pixels is not counted, so it does not darken the average.
  if (!picture || !picture->HasBuffer()) return;
  picture->LockQrPixels();
  const long rows = std::min<long>(height, picture->GetHeight());
  // addRow reads the full width, so rows of a narrower picture would be read past their end.
  const bool fullWidth = picture->GetWidth() >= width;
  for (long r = 0; r < rows && fullWidth; ++r)
    if (const unsigned char* row = picture->GetPtrToDIBBits(0, r)) addRow(static_cast<int>(r), row);
  picture->UnlockQrPixels();
  ++passes;
}

// All four channels are divided alike, with no un-premultiplying, and the sums stay unchanged.
void VeskAccumBufferUsingQrPicture::finish(bool flip) {
  if (passes <= 0) return;
  const double k = 1.0 / passes;
  for (int r = 0; r < height; ++r) {
    unsigned char* out = outputRow(r, flip);
    const uint16_t* s = sumsAt(0, r);
    for (int i = 0; i < width * 4; ++i) out[i] = clampByte(s[i] * k);
  }
}

VeskAccumBufferUsingARGB::VeskAccumBufferUsingARGB(int w, int rb, int h, unsigned char* out)
    : VeskAccumBuffer(w, rb, h, out) {
  try {
    visiblePasses.assign(pixelCount(width, height), 0);
  } catch (const std::bad_alloc&) {
    throw Failure::allocation("accumulation pass counts");
  }
}

void VeskAccumBufferUsingARGB::add(unsigned char* frame) {
  for (int r = 0; r < height; ++r) {
    const unsigned char* row = frame + static_cast<long long>(r) * rowBytes;
    for (int x = 0; x < width; ++x) {
      const unsigned char* px = row + 4 * x;
      uint16_t* s = sumsAt(x, r);
      unsigned char& visible = visiblePasses[static_cast<std::size_t>(r) * width + x];
      if (passes == 0) {
        // The first pass of a series starts every pixel afresh.
        std::fill(s, s + 4, 0);
        visible = 0;
      }
      // A fully transparent pixel adds neither colour nor count. The reset above must come first,
      // or a pixel empty in the first pass would keep the previous series' sums.
      if (px[0] == 0) continue;
      for (int c = 0; c < 4; ++c) s[c] = saturatingAdd(s[c], px[c]);
      // Stops at 255, where a byte would wrap to zero.
      if (visible < 255) ++visible;
    }
  }
  ++passes;
}

void VeskAccumBufferUsingARGB::finish(bool flip) {
  if (passes <= 0) return;
  for (int r = 0; r < height; ++r) {
    unsigned char* out = outputRow(r, flip);
    for (int x = 0; x < width; ++x) {
      const uint16_t* s = sumsAt(x, r);
      const int visible = visiblePasses[static_cast<std::size_t>(r) * width + x];
      // Colour is averaged over the passes that showed the pixel, alpha over all of them: two
      // visible passes of four with red 200 and alpha 255 give red 200, alpha 127. The fallback
      // avoids dividing by zero.
      const float colourPasses = static_cast<float>(visible > 0 ? visible : passes);
      out[4 * x] = clampByte(static_cast<float>(s[0]) / static_cast<float>(passes));
      for (int c = 1; c < 4; ++c) out[4 * x + c] = clampByte(static_cast<float>(s[c]) / colourPasses);
    }
  }
}

VeskAccumBufferUsingReadPixels::VeskAccumBufferUsingReadPixels(int w, int rb, int h, unsigned char* out)
    : VeskAccumBuffer(w, rb, h, out) {
  try {
    depthRow.assign(static_cast<std::size_t>(width), 0);
    pixelRow.assign(static_cast<std::size_t>(width) * 4, 0);
  } catch (const std::bad_alloc&) {
    throw Failure::allocation("accumulation read rows");
  }
}

// Needs the context current and must run before the first pass is drawn. With fewer than 8 alpha
// bits, coverage is told from depth instead.
void VeskAccumBufferUsingReadPixels::start() {
  GLint alphaBits = 0;
  glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
  depthAlpha = alphaBits < 8;
  if (depthAlpha) {
    glDepthRange(0.0, 1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Reading the cleared depth back gives the threshold in the same integer form that readRow
    // compares.
    glReadPixels(0, 0, 1, 1, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, &depthThreshold);
    // Whatever is drawn now lies nearer than the cleared depth.
    glDepthRange(0.0, 0.95);
  }
  passes = 0;
}

// Returns the one shared row buffer, which the next call overwrites.
unsigned char* VeskAccumBufferUsingReadPixels::readRow(int row) {
  if (width <= 0) return pixelRow.data();
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glReadPixels(0, row, width, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixelRow.data());
  if (depthAlpha) glReadPixels(0, row, width, 1, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, depthRow.data());
  for (int x = 0; x < width; ++x) {
    unsigned char* p = &pixelRow[static_cast<std::size_t>(x) * 4];
    // Alpha is saved before the shift overwrites its byte: 10, 20, 30, 40 becomes 40, 10, 20, 30.
    const unsigned char alpha = depthAlpha ? (depthRow[x] < depthThreshold ? 255 : 0) : p[3];
    // Red, green, blue, alpha become alpha, red, green, blue.
    p[3] = p[2];
    p[2] = p[1];
    p[1] = p[0];
    p[0] = alpha;
  }
  return pixelRow.data();
}

void VeskAccumBufferUsingReadPixels::finish(bool flip) {
  VeskAccumBuffer::finish(flip);
  // Undoes the narrowed range from start, even when no pass was added.
  if (depthAlpha) glDepthRange(0.0, 1.0);
}
