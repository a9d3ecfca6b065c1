// Accumulation buffers: several renders of one frame averaged into one
// 8-bit picture (jittered anti-aliasing passes, motion-blur passes).
//
// The base keeps one 16-bit sum per channel and pixel, in the channel order
// of the source pixels (alpha, red, green, blue), and writes the average
// into an output buffer the caller owns and keeps alive until finish
// returns. Calling order: construct, start, one add per pass, finish.
#pragma once

#include <cstdint>
#include <vector>

class qrPicture;

class VeskAccumBuffer {
 public:
  // Allocation failures throw an allocation Failure.
  VeskAccumBuffer(int width, int rowBytes, int height, unsigned char* output);
  virtual ~VeskAccumBuffer() = default;
  VeskAccumBuffer(const VeskAccumBuffer&) = delete;
  VeskAccumBuffer& operator=(const VeskAccumBuffer&) = delete;

  // The row a pass is read from: here the output buffer's row.
  virtual unsigned char* readRow(int row);
  // Sets the pass count to 0; the sums are not cleared.
  virtual void start();
  // Adds one pass read row by row through readRow; the first pass after
  // start replaces the sums.
  virtual void add();
  // Writes the average into the output buffer; with flip, sum row r goes to
  // output row height - 1 - r. Averages above 255 clamp.
  virtual void finish(bool flip);

  int passCount() const { return passes; }

 protected:
  uint16_t* sumsAt(int x, int row) { return &sums[(static_cast<std::size_t>(row) * width + x) * 4]; }
  // Adds (or, on the first pass, copies) width pixels of 4 bytes to a sum row.
  void addRow(int row, const unsigned char* pixels);
  unsigned char* outputRow(int row, bool flip) {
    return output + static_cast<long long>(flip ? height - 1 - row : row) * rowBytes;
  }

  int width;
  int height;
  std::vector<uint16_t> sums;
  unsigned char* output;  // not owned
  int rowBytes;
  int passes = 0;
};

// Passes read back from the current OpenGL read buffer one row at a time
// (row 0 the bottom of the frame). On a frame buffer with fewer than 8
// alpha bits a pixel's alpha comes from the depth buffer instead: 255 where
// something was drawn, 0 where the cleared depth remains.
class VeskAccumBufferUsingReadPixels : public VeskAccumBuffer {
 public:
  VeskAccumBufferUsingReadPixels(int width, int rowBytes, int height, unsigned char* output);
  // Reads OpenGL row `row` as alpha, red, green, blue bytes.
  unsigned char* readRow(int row) override;
  // Chooses the alpha source; without alpha bits it narrows the depth range
  // so that drawn pixels lie below the cleared depth.
  void start() override;
  // Puts the depth range back when it was narrowed.
  void finish(bool flip) override;

  bool alphaFromDepth() const { return depthAlpha; }

 private:
  uint32_t depthThreshold = 0;
  bool depthAlpha = false;
  std::vector<uint32_t> depthRow;
  std::vector<unsigned char> pixelRow;
};

// Whole pictures as passes, averaged without dividing out alpha.
class VeskAccumBufferUsingQrPicture : public VeskAccumBuffer {
 public:
  using VeskAccumBuffer::add;
  using VeskAccumBuffer::VeskAccumBuffer;
  // Adds the picture's pixels as stored, row 0 at the top.
  virtual void add(qrPicture* picture);
  void finish(bool flip) override;
};

// Frames in the host's 8-bit ARGB layout as passes: a pixel transparent in
// some passes keeps its full colour and takes a proportionally lower alpha.
class VeskAccumBufferUsingARGB : public VeskAccumBuffer {
 public:
  VeskAccumBufferUsingARGB(int width, int rowBytes, int height, unsigned char* output);
  using VeskAccumBuffer::add;
  // Adds a frame whose rows lie rowBytes apart; pixels of alpha 0 add nothing.
  virtual void add(unsigned char* frame);
  void finish(bool flip) override;

 private:
  std::vector<unsigned char> visiblePasses;  // per pixel
};
