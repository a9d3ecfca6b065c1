// MovieExport: a movie written beside its destination under the
// destination's name with "@" appended and moved over the destination only
// once it is whole, so that a failed or abandoned render never leaves a
// half-written movie, nor destroys a file, under the chosen name. The
// finished movie is marked with the movie player's creator.
#pragma once

#include <memory>
#include <string>

#include "platform/memory/MacTypes.h"
#include "platform/movies/MovieWriter.h"

class MovieExport {
 public:
  // Where a failure happened: the destination cannot be written, the
  // temporary movie cannot be made, a frame, the movie's end, or the move
  // over the destination.
  enum class Step { kNone, kDestination, kTemporary, kFrame, kFinish, kReplace };
  static constexpr OSType kMovieType = 0x4D6F6F56;     // 'MooV'
  static constexpr OSType kMovieCreator = 0x54564F44;  // 'TVOD'

  explicit MovieExport(std::string destination);
  // Abandons a movie not finished.
  ~MovieExport();
  MovieExport(const MovieExport&) = delete;
  MovieExport& operator=(const MovieExport&) = delete;

  static std::string temporaryPathFor(const std::string& destination) { return destination + "@"; }

  // Checks that the destination can be written (an existing file keeps its
  // contents; a missing one is held by an empty placeholder), then makes
  // the temporary movie, replacing an old file of its name.
  bool begin(int width, int height, const MovieWriter::Settings& settings);
  bool addFrame(const uint8_t* pixels, long rowBytes);
  // Ends the movie and moves it over the destination.
  bool finish();
  // Deletes the temporary movie and a placeholder made by begin; the
  // destination as it was before begin stays.
  void abandon();

  Step failedStep() const { return m_failed; }
  // The C library's error number of the failure (0 when it had none).
  int errorNumber() const { return m_errno; }
  const std::string& error() const { return m_error; }
  const std::string& destination() const { return m_destination; }
  std::string temporaryPath() const { return temporaryPathFor(m_destination); }
  int frameCount() const { return m_writer ? m_writer->frameCount() : 0; }

 private:
  bool fail(Step step, int number, std::string text);

  std::string m_destination;
  std::unique_ptr<MovieWriter> m_writer;
  bool m_madePlaceholder = false;
  bool m_done = false;
  Step m_failed = Step::kNone;
  int m_errno = 0;
  std::string m_error;
};
