// ImageSAT: the summed-area table of an 8-bit image, so that the mean colour
// of any box of texels costs four table reads whatever its size. Texture
// lookups filter small footprints bilinearly, large ones by the box mean,
// and blend the two in between. The table can keep its source image (and
// build its sums on first use) or rebuild an image from the sums.
//
// Row 0 of the table is the image's row 0 (the bottom row). Sums are
// unsigned 32-bit and wrap; box sums stay exact while one box's true sum is
// below 2^32.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/AFileSpec.h"
#include "core/mm_MemPtr.h"

struct Color;
class Image;

class ImageSAT {
 public:
  ImageSAT(Image* image, const char* name, bool keepImage, bool premultiply);
  ImageSAT(const AFileSpec& file, bool keepImage, bool premultiply);
  ~ImageSAT();
  ImageSAT(const ImageSAT&) = delete;
  ImageSAT& operator=(const ImageSAT&) = delete;

  void createSummedAreaTable(Image* image);
  // Builds the sums of a kept image now rather than at the first lookup, so
  // that lookups from several threads only read the table.
  void buildSums() { buildIfPending(); }
  // The sums of texel (x, y); null outside the table or without one.
  const uint32_t* evaluateSAT(int x, int y);
  // The mean of the inclusive texel box, as 3 or 4 bytes.
  void evaluateSAT(int x0, int y0, int x1, int y1, void* out);
  // The area-weighted mean over a real box, as 3 or 4 bytes.
  void evaluateSAT(double x0, double y0, double x1, double y1, void* out);
  // The filtered lookup over a footprint in texel units; 0, or -1 without texels.
  int getFloatPixel(double x0, double y0, double x1, double y1, Color* out);
  // Channel 0..3 of a looked-up colour (3 is luminance without alpha); 0 or -1.
  int getChan(const Color& c, int channel, float* out) const;
  // An 8-bit image of the texels, owned by the table.
  Image* remakeImageFromSAT(const Color& background, bool opaque);
  // A box-filtered copy of source at the size; the caller owns it.
  static Image* createScaledImage(Image* source, int width, int height);
  void clearShortcutData();
  int getResolution(int* width, int* height) const;
  int getWidth() const { return m_width; }
  int getHeight() const { return m_height; }
  const char* name() const { return m_name.c_str(); }
  bool hasAlpha() const { return m_hasAlpha; }

 private:
  void Initialize(Image* image, const char* name, bool keepImage, bool premultiply);
  void buildIfPending() {
    if (!m_table && m_keptImage) createSummedAreaTable(m_keptImage);
  }
  int channels() const { return m_hasAlpha ? 4 : 3; }
  // Inline, in the table's own file only (the lookups' inner steps): the
  // compiler makes their bodies in the lookups instead of calling them.
  // S(x, y) of one channel, 0 outside the table.
  inline uint32_t sum(int x, int y, int c) const;
  inline uint32_t boxSum(int x0, int y0, int x1, int y1, int c) const;
  // evaluateSAT's bytes of a real box, made the short way where its sides lie
  // on the table's texels (0 up to the width and height) and it is small
  // enough; the table's sums are built.
  void insideMean(double x0, double y0, double x1, double y1, uint8_t* out);
  // The bytes of texel (x, y) inside the table, as the mean of its one-texel
  // box gives them.
  inline const uint8_t* texelBytes(int x, int y) const;

  int m_width = 0;
  int m_height = 0;
  std::string m_name;  // kept whole: the image cache compares it with whole file names
  bool m_hasAlpha = false;
  bool m_premultiplied = false;
  mm_MemPtr m_tableMemory;
  uint32_t* m_table = nullptr;
  // Beside the sums, the bytes of each texel as its one-texel box gives
  // them (row after row, channels() a texel): the bilinear lookups read
  // their four texels here rather than four sums each.
  std::vector<uint8_t> m_texels;
  Image* m_keptImage = nullptr;
};
