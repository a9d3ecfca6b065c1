/*
 * Chooses a reader by the file's first bytes: a Photoshop signature gives a movie whose one frame
 * is filled at load, and the rest goes to the FFmpeg decoder. Both take their size through
 * setFrameSize, so its limits hold for either kind.
 */
#include "platform/movies/Movie.h"

#include <cstdio>

#include "platform/movies/FFmpegMovie.h"
#include "platform/movies/PhotoshopFile.h"

namespace {

// A Photoshop file: one frame, its flattened composite image.
class PhotoshopMovie : public Movie {
 public:
  bool load(const std::string& path, std::string* error) {
    PhotoshopImage image;
    if (!ReadPhotoshopFile(path, &image, error)) return false;
    // The frame is the image's own pixels: none are made to be replaced.
    if (!setFrameSize(image.width, image.height, false)) {
      if (error) *error = m_error;
      return false;
    }
    m_pixels = std::move(image.argb);
    m_hasAlpha = image.hasAlpha;
    m_frameCount = 1;
    return true;
  }
  // The pixels are in place since load, so every time value shows the same frame.
  bool drawFrame(long long) override { return true; }
};

// A file that cannot be opened answers false and so falls to FFmpegMovie::open, which reports the
// error.
bool startsAsPhotoshop(const std::string& path) {
  uint8_t head[4] = {};
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  const size_t n = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  return IsPhotoshopSignature(head, n);
}

}  // namespace

bool Movie::setFrameSize(int width, int height, bool makePixels) {
  // The product is taken in long long and limited apart from the sides: 8192 by 8192 is exactly
  // kMaxPixels and passes, while 16384 by 16384 passes the side test but is refused.
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide ||
      static_cast<long long>(width) * height > kMaxPixels) {
    m_error = "frame size out of range";
    return false;
  }
  m_width = width;
  m_height = height;
  if (makePixels) m_pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  return true;
}

std::unique_ptr<Movie> Movie::open(const std::string& path, std::string* error) {
  if (startsAsPhotoshop(path)) {
    std::unique_ptr<PhotoshopMovie> movie(new PhotoshopMovie);
    if (!movie->load(path, error)) return nullptr;
    return movie;
  }
  return FFmpegMovie::open(path, error);
}

bool Movie::isMovieFile(const std::string& path) { return FFmpegMovie::isMovieContainer(path); }
