/*
 * Holds one cached texture source, a still image or a movie, and the summed-area table of its
 * current picture. Construction decides the kind, opens the file, turns scene time into media time
 * and builds the first table through updateImage. For a movie of several frames each later
 * updateImage replaces the table, while a still or a single frame keeps the one it has. A file
 * that cannot be opened leaves an entry without a table, but running out of memory is thrown on to
 * the caller.
 */
#include "materials/ImageMedia.h"

#include <cmath>
#include <cstring>
#include <new>
#include <strings.h>

#include "core/Diagnostics.h"
#include "core/Failure.h"
#include "materials/Image.h"
#include "materials/ImageMap.h"
#include "materials/ImageSAT.h"
#include "platform/movies/Movie.h"

// While this is false the constructor opens every file as a still, whatever its name or content.
bool ImageMedia::m_AllowMovies = false;
double ImageMedia::m_CurrentTime = 0.0;

namespace {

// A name of more than 4 characters ending in ".psd", in any case.
bool hasPhotoshopName(const char* name) {
  // The length test comes first so that the index n - 4 stays in range; a bare ".psd" does not
  // count.
  const size_t n = std::strlen(name);
  return n > 4 && name[n - 4] == '.' && strcasecmp(name + n - 3, "psd") == 0;
}

}  // namespace

ImageMedia::ImageMedia(AFileSpec& file, ImageMap* map, double time, bool premultiply) : m_file(file) {
  setOwner(map);
  bool movie = false;
  if (m_AllowMovies && !m_file.isEmpty()) movie = hasPhotoshopName(m_file.name) || Movie::isMovieFile(m_file.path());
  try {
    if (movie && !openMovie()) return;
    if (!movie) openStill(premultiply);
    // Without a map there is no timing to apply, so the middle of the movie is shown: 5 s for one
    // of 10 s. A still has duration 0 and gets 0.
    double mediaTime = m_duration * 0.5;
    if (map) mediaTime = determineMapTime(time, map->startTime, map->holdFirstFrame, map->holdLastFrame, map->loop);
    updateImage(mediaTime);
  } catch (...) {
    setTable(nullptr);  // the destructor does not run for a failed construction
    throw;
  }
}

ImageMedia::ImageMedia(ImageSAT* table, bool ownsTable) {
  // Initialize must run before the two assignments, since it clears the table and sets the
  // ownership flag to true.
  Initialize();
  m_ownsTable = ownsTable;
  m_table = table;
}

ImageMedia::~ImageMedia() { setTable(nullptr); }

void ImageMedia::Initialize() {
  // The old table goes first, while m_ownsTable still describes it. Resetting the flag earlier
  // would delete a table that was only borrowed.
  setTable(nullptr);
  m_file = AFileSpec();
  m_movie.reset();
  m_width = m_height = 0;
  m_hasAlpha = false;
  m_timeScale = 0;
  m_duration = 0.0;
  m_fixedTime = false;
  m_ownsTable = true;
  m_currentTime = -10000.0;
  m_owner = NameTag();
}

void ImageMedia::setTable(ImageSAT* table) {
  // Setting the same table again must not delete it. The ownership flag is left unchanged and
  // applies to the new table too.
  if (m_table != table && m_ownsTable) delete m_table;
  m_table = table;
}

void ImageMedia::setOwner(ImageMap* map) { m_owner = map ? map->getNameTag() : NameTag(); }

// The owner is held by name tag and may be gone or be another kind of member, so both are checked
// before the cast; either way the answer is false.
bool ImageMedia::ownerPremultiplies() const {
  auto* member = static_cast<SceneMember*>(m_owner.data());
  return member && member->memberType() == SceneMember::kImageMap && static_cast<ImageMap*>(member)->premultiplied;
}

bool ImageMedia::openMovie() {
  std::string why;
  m_movie = Movie::open(m_file.path(), &why);
  if (!m_movie) {
    Diagnostics::report("Movie \"%s\" cannot be used as a texture: %s.", m_file.name, why.c_str());
    return false;
  }
  m_width = m_movie->width();
  m_height = m_movie->height();
  m_timeScale = m_movie->timeScale();
  m_hasAlpha = m_movie->hasAlpha();
  // A movie of one frame gets duration 0, which makes the time mapping and updateImage treat it
  // like a still once its frame is drawn.
  m_duration = m_movie->hasMoreThanOneFrame() ? m_movie->durationSeconds() : 0.0;
  return true;
}

void ImageMedia::openStill(bool premultiply) {
  try {
    m_table = new ImageSAT(m_file, true, premultiply);
  } catch (...) {
    // Running out of memory is the cache's concern; any other failure is
    // this file's own: the entry stays without an image.
    if (isCurrentExceptionAllocation()) throw;
    Diagnostics::report("Image file \"%s\" cannot be read as a texture.", m_file.name);
    return;
  }
  if (m_table->getResolution(&m_width, &m_height) != 0) m_width = m_height = 0;
}

// Gives media seconds, or -1 where the map should show a blank picture. With a 10 s movie starting
// at 2, scene time 27 gives 25 and loops to 5. Scene time 1 gives -1 s before the start, which
// becomes 0 with holdFirstFrame and blank without it; looping does not wrap times before the
// start. Scene time 12 without loop is already the end, so it needs holdLastFrame to show.
double ImageMedia::determineMapTime(double sceneTime, double startTime, bool holdFirstFrame, bool holdLastFrame,
                                    bool loop) const {
  if (m_fixedTime) return m_currentTime;
  if (sceneTime == -2.0) return m_duration * 0.5;
  double t = sceneTime - startTime;
  // Rounding just before the start would otherwise count as negative and blank the first frame.
  if (std::fabs(t) < 0.001) t = 0.0;
  // Also keeps fmod below from dividing by a zero duration.
  if (m_duration == 0.0) return 0.0;
  // Whole periods at once: a far time must not cost a step per period.
  if (loop && t >= m_duration) t = std::fmod(t, m_duration);
  if (t < 0.0 && !holdFirstFrame) return -1.0;
  if (t >= m_duration && !holdLastFrame) return -1.0;
  if (t < 0.0) t = 0.0;
  if (t >= m_duration) t = m_duration;
  return t;
}

// The table is built with its keep argument false, so the image stays ours and is freed on both
// paths.
ImageSAT* ImageMedia::blankTable() {
  Image* blank = new Image(m_width, m_height, Image::kRGBA8Bit, nullptr, 0);
  try {
    setTable(new ImageSAT(blank, m_file.name, false, false));
  } catch (...) {
    delete blank;
    throw;
  }
  delete blank;
  return m_table;
}

ImageSAT* ImageMedia::updateImage(double mediaTime) {
  m_currentTime = mediaTime;
  if (m_table && !m_fixedTime && m_duration <= 0.0) return m_table;
  if (!m_movie || m_width < 1 || m_height < 1) return nullptr;
  // The old table is dropped before drawing, so a failed frame leaves no table instead of a stale
  // one. Pointers to an owned table from an earlier call end here.
  setTable(nullptr);
  if (mediaTime < 0.0) return blankTable();
  // Seconds become the movie's own units, cut to a whole number: a time scale of 600 at 2.5 s asks
  // for 1500.
  if (!m_movie->drawFrame(static_cast<long long>(static_cast<double>(m_timeScale) * mediaTime))) {
    Diagnostics::report("Movie \"%s\": no frame at %g s: %s.", m_file.name, mediaTime, m_movie->lastError().c_str());
    return nullptr;
  }
  const bool alpha = m_hasAlpha;
  Image* image = new Image(m_width, m_height, alpha ? Image::kRGBA8Bit : Image::kRGB8Bit, nullptr, 0);
  auto* out = static_cast<uint8_t*>(image->getPixelBuffer());
  const int bytes = alpha ? 4 : 3;
  // The frame runs top row first, alpha, red, green, blue; images keep row 0 at the bottom.
  for (int y = 0; y < m_height; ++y) {
    // Rows are flipped while copying: in a picture 4 high, y = 0 reads frame row 3. The source
    // steps by rowBytes, which need not equal four bytes per pixel times the width.
    const uint8_t* from = m_movie->pixels() + static_cast<size_t>(m_height - 1 - y) * m_movie->rowBytes();
    uint8_t* to = out + static_cast<size_t>(y) * m_width * bytes;
    for (int x = 0; x < m_width; ++x, from += 4, to += bytes) {
      to[0] = from[1], to[1] = from[2], to[2] = from[3];
      if (alpha) to[3] = from[0];
    }
  }
  try {
    // An image without alpha is kept, its sums made on first use; one with
    // alpha is summed at once and let go.
    setTable(new ImageSAT(image, m_file.name, !alpha, ownerPremultiplies()));
  } catch (...) {
    delete image;
    throw;
  }
  if (alpha) delete image;
  return m_table;
}

bool ImageMedia::hasMoreThanOneFrame() const { return m_movie && m_movie->hasMoreThanOneFrame(); }

void PrintTo(const ImageMedia& media, std::ostream* os) {
  *os << "ImageMedia{\"" << media.file().name << "\" " << media.width() << "x" << media.height()
      << (media.isMovie() ? " movie" : " still") << " duration " << media.duration() << " time " << media.currentTime()
      << (media.table() ? " table" : " no table") << "}";
}
