// What a render from the Set-Up window writes: the names of its files, the
// render-time comment, and the two ways frames are combined (motion-blur
// samples averaged, two fields interlaced).
#pragma once

#include <memory>
#include <string>

#include "render/driver/VeskAccumBuffer.h"

class qrPicture;

// The kinds a render can write.
enum class TorvaRenderKind { kPICT, kTarga, kJPEG, kMovie };

// A name chosen for a PICT or Targa file loses an extension of a full stop
// and three letters, else one of a full stop and four letters.
std::string TorvaCutImageExtension(const std::string& name);
// A movie's name ends in ".mov" (in any case).
std::string TorvaMovieName(const std::string& name);
// The name a sequence's save dialog proposes: the window's title without a
// four-character extension, with ".mov".
std::string TorvaSequenceDefaultName(const std::string& title);
// The file of a scene frame of a numbered sequence: "<base>_<frame, four
// digits>.tga" or ".pict". A base too long for a file name with its number
// and extension loses its end.
std::string TorvaNumberedName(const std::string& base, int frame, TorvaRenderKind kind);
// The comment naming how long a render took.
std::string TorvaRenderTimeComment(double seconds);

// The mean of several pictures of one size, kept as one running sum per
// pixel and channel: the first picture added is copied as the target, each
// later one is added; Take hands out the target holding the mean.
class TorvaFrameAverage {
 public:
  TorvaFrameAverage() = default;
  ~TorvaFrameAverage();
  TorvaFrameAverage(const TorvaFrameAverage&) = delete;
  TorvaFrameAverage& operator=(const TorvaFrameAverage&) = delete;

  // Adds the sample and deletes it. Throws an allocation Failure when the
  // target or the sums cannot be made.
  void Add(qrPicture* sample);
  int Count() const { return m_Sums ? m_Sums->passCount() : 0; }
  // The mean (the caller's), or null when nothing was added.
  qrPicture* Take();

 private:
  qrPicture* m_Target = nullptr;
  std::unique_ptr<VeskAccumBufferUsingQrPicture> m_Sums;
};

// Interlaces two fields into the first: with 5 (upper field first) the first
// field keeps the rows y (0 at the top) for which height - y is even, with
// 6 (lower field first) those for which it is odd; every other row comes
// from the second field.
void TorvaInterlaceFields(qrPicture* first, qrPicture* second, int fieldOrder);
