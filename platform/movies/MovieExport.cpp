/*
 * Writes a movie into a neighbouring file and renames it onto the destination as the last step.
 * The calls run begin, addFrame for the frames, then finish; the last two refuse while m_writer is
 * null. m_madePlaceholder records that the destination's empty file is ours to delete, and m_done
 * tells the destructor that nothing is left to clean up.
 */
#include "platform/movies/MovieExport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/files/TypeCreator.h"

MovieExport::MovieExport(std::string destination) : m_destination(std::move(destination)) {}

MovieExport::~MovieExport() {
  if (!m_done) abandon();
}

// The result is false by design, so a caller can record the failure and return it in one
// statement.
bool MovieExport::fail(Step step, int number, std::string text) {
  m_failed = step;
  m_errno = number;
  m_error = std::move(text);
  return false;
}

bool MovieExport::begin(int width, int height, const MovieWriter::Settings& settings) {
  m_done = false;
  // Open without truncating: the old file stays whole until the new movie
  // replaces it.
  const int fd = ::open(m_destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  // O_EXCL lets the open succeed only when the file did not exist, so the file is surely ours to
  // remove later.
  if (fd >= 0) {
    m_madePlaceholder = true;
    ::close(fd);
  } else if (errno == EEXIST) {
    struct stat info;
    if (::stat(m_destination.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        ::access(m_destination.c_str(), W_OK) != 0)
      return fail(Step::kDestination, errno ? errno : EISDIR, "the destination cannot be written");
  } else {
    return fail(Step::kDestination, errno, std::strerror(errno));
  }
  const std::string temporary = temporaryPath();
  if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) {
    // Saved first, because the system calls in abandon may change errno.
    const int number = errno;
    abandon();
    return fail(Step::kTemporary, number, std::strerror(number));
  }
  std::string error;
  m_writer = MovieWriter::create(temporary, width, height, settings, &error);
  if (!m_writer) {
    abandon();
    return fail(Step::kTemporary, 0, error);
  }
  return true;
}

bool MovieExport::addFrame(const uint8_t* pixels, long rowBytes) {
  if (!m_writer) return fail(Step::kFrame, 0, "no movie begun");
  std::string error;
  return m_writer->addFrame(pixels, rowBytes, &error) || fail(Step::kFrame, 0, error);
}

bool MovieExport::finish() {
  if (!m_writer) return fail(Step::kFinish, 0, "no movie begun");
  std::string error;
  if (!m_writer->finish(&error)) return fail(Step::kFinish, 0, error);
  m_writer.reset();
  const std::string temporary = temporaryPath();
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd >= 0) {
    // Marks are a courtesy: readers go by content.
    FSSetTypeCreator(fd, kMovieType, kMovieCreator);
    // Synced before the rename, so that a crash cannot leave the destination's name on data that
    // never reached the disk. A failure here leaves m_done false, and the destructor then deletes
    // the temporary file.
    const bool synced = ::fsync(fd) == 0;
    if (::close(fd) != 0 || !synced) return fail(Step::kFinish, errno, std::strerror(errno));
  }
  // The names differ only by the final "@", so both lie in one directory and the rename replaces
  // an old file in one step.
  if (::rename(temporary.c_str(), m_destination.c_str()) != 0) {
    // The whole movie stays in the temporary file for the user to move.
    const int number = errno;
    if (m_madePlaceholder) ::unlink(m_destination.c_str());
    m_madePlaceholder = false;
    // Set despite the failure: otherwise the destructor would call abandon and delete the finished
    // movie.
    m_done = true;
    return fail(Step::kReplace, number, std::strerror(number));
  }
  m_done = true;
  m_madePlaceholder = false;
  return true;
}

void MovieExport::abandon() {
  m_writer.reset();
  ::unlink(temporaryPath().c_str());
  if (m_madePlaceholder) ::unlink(m_destination.c_str());
  m_madePlaceholder = false;
  m_done = true;
}
