// ImageMedia: one entry of the image cache, a texture source: the
// summed-area table of a still image, or a movie whose frame for the time
// asked is turned into a table on demand. Host-supplied images are entries
// that only wrap a table.
#pragma once

#include <memory>
#include <ostream>

#include "core/AFileSpec.h"
#include "core/NameTag.h"

class ImageMap;
class ImageSAT;
class Movie;

class ImageMedia {
 public:
  // While false every file opens as a still image (the importer never sets it).
  static bool m_AllowMovies;
  // The scene time in seconds at which maps are sampled when no time is given.
  static double m_CurrentTime;

  // Opens the file as a movie or a still image and makes the image of the
  // time (media time of a map's timing with a map, else the middle of the
  // media). A file that cannot be read leaves the entry without a table;
  // only an allocation failure is thrown.
  ImageMedia(AFileSpec& file, ImageMap* map, double time, bool premultiply);
  // Wraps a table: no file, no movie.
  ImageMedia(ImageSAT* table, bool ownsTable);
  ~ImageMedia();
  ImageMedia(const ImageMedia&) = delete;
  ImageMedia& operator=(const ImageMedia&) = delete;

  // Resets every field to the empty state of the table constructor.
  void Initialize();
  // The media time in seconds for a scene time, or -1 when there is no
  // frame for it. A scene time of exactly -2.0 gives the middle of the media.
  double determineMapTime(double sceneTime, double startTime, bool holdFirstFrame, bool holdLastFrame, bool loop) const;
  // Makes the table show the media time; the table, or none.
  ImageSAT* updateImage(double mediaTime);
  bool hasMoreThanOneFrame() const;

  const AFileSpec& file() const { return m_file; }
  ImageSAT* table() const { return m_table; }
  bool isMovie() const { return m_movie != nullptr; }
  int width() const { return m_width; }
  int height() const { return m_height; }
  bool hasAlpha() const { return m_hasAlpha; }
  long timeScale() const { return m_timeScale; }
  double duration() const { return m_duration; }
  double currentTime() const { return m_currentTime; }
  bool fixedTime() const { return m_fixedTime; }
  void setFixedTime(bool fixed, double time) {
    m_fixedTime = fixed;
    m_currentTime = time;
  }
  // The image map that owns the entry (its name tag follows renames).
  NameTag& owner() { return m_owner; }
  void setOwner(ImageMap* map);
  // Whether the owning map premultiplies its images (false without one).
  bool ownerPremultiplies() const;

 private:
  // Opens the movie; false (reported) when the movie layer refuses it.
  bool openMovie();
  void openStill(bool premultiply);
  // The table of a blank, fully transparent image (no frame at that time).
  ImageSAT* blankTable();
  void setTable(ImageSAT* table);

  AFileSpec m_file;
  std::unique_ptr<Movie> m_movie;
  int m_width = 0;
  int m_height = 0;
  bool m_hasAlpha = false;
  long m_timeScale = 0;
  double m_duration = 0.0;
  bool m_fixedTime = false;
  bool m_ownsTable = true;
  ImageSAT* m_table = nullptr;
  double m_currentTime = -10000.0;
  NameTag m_owner;
};

void PrintTo(const ImageMedia& media, std::ostream* os);
