// Movie: the frames of a movie file at any time, where the system once asked
// the platform's movie toolbox. Movies are decoded with FFmpeg; Photoshop
// files open as a one-frame movie of their flattened composite image.
//
// A frame is handed out as the cache expects it: 4 bytes a pixel in the
// order alpha, red, green, blue, rows from the top down, rowBytes() apart.
// Frames without alpha carry 255 in the alpha byte.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Movie {
 public:
  // Largest frame taken: a size read from a damaged file cannot ask for an
  // unbounded block.
  static constexpr int kMaxSide = 16384;
  static constexpr long long kMaxPixels = 1ll << 26;

  virtual ~Movie() = default;
  Movie(const Movie&) = delete;
  Movie& operator=(const Movie&) = delete;

  // Opens a movie (or a Photoshop file, known by its content) and decodes its
  // first frame. Null, with *error saying why, when it cannot be opened or
  // no frame of it can be decoded.
  static std::unique_ptr<Movie> open(const std::string& path, std::string* error);
  // Whether the file is a movie in a container FFmpeg reads: moving pictures
  // rather than a still image, which the image readers take.
  static bool isMovieFile(const std::string& path);

  int width() const { return m_width; }
  int height() const { return m_height; }
  // Time values are in units of 1 / timeScale() seconds.
  long timeScale() const { return m_timeScale; }
  // The length of the video in time-scale units (0 for a still).
  long long durationValue() const { return m_duration; }
  double durationSeconds() const { return m_timeScale > 0 ? double(m_duration) / double(m_timeScale) : 0.0; }
  // Whether the frames carry an alpha channel.
  bool hasAlpha() const { return m_hasAlpha; }
  // Whether the video has a sample after time 0.
  bool hasMoreThanOneFrame() const { return m_frameCount > 1; }

  // Puts the frame shown at time value t into the frame buffer: the last
  // frame starting at or before t (the first frame for earlier times, the
  // last for t at or past the end). False, with lastError() set, when no
  // frame can be decoded there; the buffer then keeps what it held.
  virtual bool drawFrame(long long timeValue) = 0;

  const uint8_t* pixels() const { return m_pixels.data(); }
  int rowBytes() const { return m_width * 4; }
  const std::string& lastError() const { return m_error; }

 protected:
  Movie() = default;
  // Sizes the frame (and its buffer, with makePixels); false (with the error
  // set) for a size out of range.
  bool setFrameSize(int width, int height, bool makePixels = true);

  int m_width = 0;
  int m_height = 0;
  long m_timeScale = 600;
  long long m_duration = 0;
  long long m_frameCount = 0;
  bool m_hasAlpha = false;
  std::vector<uint8_t> m_pixels;
  std::string m_error;
};
