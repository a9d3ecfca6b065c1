// Image: the system's picture in memory: a size, a pixel format and one
// pixel storage of that format, with a file location, a short name and an
// optional depth per pixel. Row 0 is the bottom row of the picture; code
// exchanging rows with top-down pictures turns the image over with mirrorY.
//
// Code that knows the format works on the typed storage (storageAs<T>);
// generic code goes through Color with getPixel and setPixel.
#pragma once

#include <cstdint>
#include <ostream>
#include <type_traits>

#include "core/AFileSpec.h"
#include "core/Bounds2.h"
#include "core/Failure.h"
#include "core/qrArrayClass.h"
#include "materials/ImageTarget.h"
#include "materials/PixelTypes.h"
#include "materials/pixelStorageClass.h"

class qrPicture;

// The number of the Failure thrown for an image of an unsupported depth or
// format (kind kBaseError).
enum eBaseError { kBaseErrorUnsupportedImage = kFailureUnsupportedImage };

class Image {
 public:
  enum eImgFormat {
    kRGB8Bit = 0,
    kRGBA8Bit = 1,
    kARGB8Bit = 2,
    kRGBA16Bit = 3,
    kRGBA32Bit = 4,
    kFLOATPix = 5,
    kRGBAFloat = 6,
    kNoPixels = 7,
  };

  // What getImageType answers for a file.
  enum eImageFileType {
    kSGIFile = 0,
    kPICTFile = 1,
    kTIFFFile = 3,
    kTargaFile = 4,
    kJPEGFile = 5,
    kPhotoshopFile = 6,
    kShadowFile = 7,
    kUnknownFile = 8,
  };

  // The largest pixel block an image will ask for; bigger requests are an
  // allocation failure, never handed to the allocator.
  static constexpr long long kMaxPixelBytes = 1ll << 32;

  Image(int w, int h, eImgFormat f, void* buffer, long maxMemory);
  Image(int w, int h, int channels, int bits, const char* name, long maxMemory, bool withDepth);
  explicit Image(const AFileSpec& file);
  Image(int w, int h, eImgFormat f, const AFileSpec& swapFile, int tileWidth, int tileHeight, int tilesInMemory);
  explicit Image(long pictureId);
  Image(long pictureId, bool argb, int x0, int y0, int w, int h);
  Image(long pictureId, RGB8Bit& colour, bool argb, int x0, int y0, int w, int h);
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  void createImage(int w, int h, eImgFormat f, void* buffer, long maxMemory);
  void clearPixels();
  static int getImageType(AFileSpec& file);
  static int bytesPerPixel(eImgFormat f);

  int getPixel(int x, int y, Color* out);
  int setPixel(int x, int y, Color& in);
  void* getPixelBuffer();
  int mirrorY();
  int resample(Image* dest);
  Image* crop(int x, int y, int w, int h, bool flip);
  int over(Image* below);
  void premultiply();
  Image* createARGB(bool flip);
  qrPicture* createQrPicture(Image* background, qrPicture* target, bool blackBorder);

  // What the readers answer: a picture whose file ends early is kept at
  // full size (readJPG), the rows the file lacks made grey, and is marked
  // incomplete, so that callers can refuse it.
  enum eReadResult { kReadFailed = -1, kReadComplete = 0, kReadIncomplete = 1 };

  // Files.
  int readJPG(AFileSpec& file);
  int writeJPG(const AFileSpec& file, int quality);
  int readTGA(AFileSpec& file);
  int writeTGA(const AFileSpec& file, double depthScale);
  int readPICT(AFileSpec& file);
  int writePICT(const AFileSpec& file);
  int readSGI(const char* path);
  int writeSGI(const char* path, double depthScale);

  // Filters.
  static int blurGaussARGB8(bool contrast, float radius, float contrastAmount, int width, int rowBytes, int height,
                            unsigned char* pixels, long maxMemory);
  static int blurGaussBGRA8(bool contrast, float radius, float contrastAmount, int width, int rowBytes, int height,
                            unsigned char* pixels, long maxMemory);
  int blurGauss(bool contrast, float radius, float contrastAmount, long maxMemory);
  int blurGauss(float radius, Bounds2* region);
  int distributeBlackWhite(double a, int m, double b, double c);

  // Box blur, edges and glows, on RGBA8Bit masks (the box blur also on FLOATPix).
  int doBoxBlurPrecomp(Image* table, int* counts, int x0, int y0, int x1, int y1, int flags);
  int blurBox(float size, Bounds2* region, int flags, Image* table, int* counts, qrArrayClass<double>* reciprocals,
              Image* density, double amount);
  int blurBoxGauss(float size, Bounds2* region, int flags, Image* density, double amount);
  int calcBlurDensityMap(double searchSize, double blurSize, Bounds2* region);
  int findEdges(Bounds2* region, int selector);
  int findEdges(double band, Bounds2* region, int selector);
  int calcEdgeAngles(double scale, int radius, Bounds2* region, Image* mask, Image* output);
  int drawAALine(double x0, double y0, double x1, double y1, RGBA8Bit& colour);
  int growPixel(RGBA8Bit& colour, double x, double y, double angle, double length, Bounds2* bounds);
  bool isHighContrastPixel(int x, int y, double threshold);
  int blurContrastAreas(double blurSize, double threshold, Bounds2* region);
  int createOuterGlow(double size, Bounds2* region, bool boxOnly, Image* keeper);
  int createInnerGlow(double size, Bounds2* region, bool boxOnly, Image* keeper);

  // Targets: a mask built into this RGBA8Bit image from a source picture.
  int CreateTarget(ImageTarget& target, ARGB8Bit* source, int rowExtra, int width, int height, double horizontalScale,
                   bool fast, Bounds2& targetBounds, Bounds2& sourceBounds, bool (*progress)(int, int, int*),
                   Image* colourPicture, int colourMode, RGBA8Bit* colour);
  static const char* TargetTypeString(int code);
  static int TargetTypeInt(const char* name);
  static const char* TargetProcessingString(int code);
  static int TargetProcessingInt(const char* name);
  static const char* TransferModeString(int code);
  static int TransferModeInt(const char* name);
  static const char* WipeTypeString(int code);
  static int WipeTypeInt(const char* name);

  // The typed storage; null unless the image holds pixels of that record.
  template <class T>
  pixelStorageClass<T>* storageAs() const;

  eImgFormat format() const { return m_format; }
  const char* name() const { return m_name; }
  void setName(const char* name);
  const AFileSpec& file() const { return m_file; }
  // Whether the file the image was read from ended before its picture did.
  bool incomplete() const { return m_incomplete; }
  double* depth() const { return m_depth; }

  int width = 0;
  int height = 0;

 private:
  void initEmpty();
  // The picture's rectangle into the image; keepAlpha takes the picture's alpha byte, else 255.
  void readPictureResource(long pictureId, const RGB8Bit* colour, bool argb, int x0, int y0, int w, int h,
                           bool keepAlpha);
  void deleteStorage();
  int createGlow(double size, Bounds2* region, bool boxOnly, Image* keeper, bool outer);
  // No pixels, size 0 x 0, format 7: where every reader starts and a failed read ends.
  void clearForRead();

  void* m_storage = nullptr;  // the pixelStorageClass of the format
  AFileSpec m_file;
  eImgFormat m_format = kNoPixels;
  char m_name[64] = {};
  double* m_depth = nullptr;
  bool m_incomplete = false;
};

template <class T>
constexpr Image::eImgFormat formatOf() {
  if constexpr (std::is_same_v<T, RGB8Bit>) return Image::kRGB8Bit;
  if constexpr (std::is_same_v<T, RGBA8Bit>) return Image::kRGBA8Bit;
  if constexpr (std::is_same_v<T, ARGB8Bit>) return Image::kARGB8Bit;
  if constexpr (std::is_same_v<T, RGBA16Bit>) return Image::kRGBA16Bit;
  if constexpr (std::is_same_v<T, RGBA32Bit>) return Image::kRGBA32Bit;
  if constexpr (std::is_same_v<T, FLOATPix>) return Image::kFLOATPix;
  return Image::kRGBAFloat;
}

template <class T>
pixelStorageClass<T>* Image::storageAs() const {
  return m_format == formatOf<T>() ? static_cast<pixelStorageClass<T>*>(m_storage) : nullptr;
}

// Calls f with the typed storage of the image's format (null when its
// pixels were cleared); answers fallback for an image without a format.
template <class F, class R>
R withStorage(const Image& image, R fallback, F f) {
  switch (image.format()) {
    case Image::kRGB8Bit: return f(image.storageAs<RGB8Bit>());
    case Image::kRGBA8Bit: return f(image.storageAs<RGBA8Bit>());
    case Image::kARGB8Bit: return f(image.storageAs<ARGB8Bit>());
    case Image::kRGBA16Bit: return f(image.storageAs<RGBA16Bit>());
    case Image::kRGBA32Bit: return f(image.storageAs<RGBA32Bit>());
    case Image::kFLOATPix: return f(image.storageAs<FLOATPix>());
    case Image::kRGBAFloat: return f(image.storageAs<RGBAFloat>());
    default: return fallback;
  }
}

void PrintTo(const Image& image, std::ostream* os);
