// MovieWriter: a QuickTime movie written frame by frame with FFmpeg's
// encoders: one video track of a fixed size, each frame one sample of
// duration 100 in a time scale of a hundred units per frame, so that the
// frame rate survives to two decimals.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class MovieWriter {
 public:
  // The compressors offered: both keep every colour exactly.
  enum class Compressor { kAnimation, kPNG };
  struct Settings {
    Compressor compressor = Compressor::kAnimation;
    // 32 keeps the alpha channel, 24 drops it.
    int depth = 24;
    double frameRate = 30.0;
    // A key frame at least every this many frames (0: the encoder's choice).
    int keyFrameRate = 0;
  };
  // Every frame lasts this long in the movie's time scale.
  static constexpr int kSampleDuration = 100;
  // The time scale of a frame rate: trunc((rate + 0.001) x 100), at least 1.
  static long timeScaleFor(double frameRate);

  // A new movie at path (replacing a file of that name); null with *error
  // set when the size, the settings or the file cannot be used.
  static std::unique_ptr<MovieWriter> create(const std::string& path, int width, int height, const Settings& settings,
                                             std::string* error);
  // A movie not finished is closed as it stands; the caller deletes it.
  ~MovieWriter();
  MovieWriter(const MovieWriter&) = delete;
  MovieWriter& operator=(const MovieWriter&) = delete;

  // Adds one frame: width x height pixels of 4 bytes (alpha, red, green,
  // blue), rows from the top down, rowBytes apart. False with *error set
  // when it cannot be encoded or written.
  bool addFrame(const uint8_t* pixels, long rowBytes, std::string* error);
  // Writes what the encoder holds and the movie's index, and closes the
  // file. False with *error set when any of it fails.
  bool finish(std::string* error);

  int frameCount() const { return m_frames; }
  int width() const { return m_width; }
  int height() const { return m_height; }

 private:
  struct State;
  MovieWriter();
  bool drain(bool flush, std::string* error);
  std::unique_ptr<State> m_state;
  int m_width = 0;
  int m_height = 0;
  int m_frames = 0;
};
