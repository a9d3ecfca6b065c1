// FFmpegMovie: a movie decoded with FFmpeg's libraries. Frames are decoded
// forward from the last one shown, and the decoder seeks back (to the key
// frame before the time) only for earlier times or long jumps ahead, so
// playing a movie in order decodes every frame once.
#pragma once

#include <memory>
#include <string>

#include "platform/movies/Movie.h"

class FFmpegMovie : public Movie {
 public:
  // Null with *error set when the file is no movie or cannot be decoded.
  static std::unique_ptr<Movie> open(const std::string& path, std::string* error);
  // Whether the container is one of the movie containers (not a still image).
  static bool isMovieContainer(const std::string& path);

  ~FFmpegMovie() override;
  bool drawFrame(long long timeValue) override;

 private:
  struct State;
  FFmpegMovie();
  std::unique_ptr<State> m_state;
};
