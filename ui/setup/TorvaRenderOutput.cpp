/*
 * Builds output names and render-time text, averages pictures and interlaces two fields. The name
 * functions work on strings alone and touch no disk. TorvaFrameAverage takes samples through Add
 * and hands out their mean through Take; its sums write into the locked pixels of m_Target, which
 * fixes the order of teardown.
 */
#include "ui/setup/TorvaRenderOutput.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "core/Failure.h"
#include "ui/toolkit/qrPicture.h"

namespace {

bool lettersAfter(const std::string& name, size_t dot) {
  for (size_t i = dot + 1; i < name.size(); ++i)
    if (!std::isalpha(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

// The longest file name the file systems take.
constexpr size_t kMaxFileName = 255;

}  // namespace

// Cuts a dot followed by three or four letters, provided something remains before it. "shot.tga"
// becomes "shot", while "shot.0012" keeps its digits and ".tga" stays whole.
std::string TorvaCutImageExtension(const std::string& name) {
  const size_t n = name.size();
  if (n > 4 && name[n - 4] == '.' && lettersAfter(name, n - 4)) return name.substr(0, n - 4);
  if (n > 5 && name[n - 5] == '.' && lettersAfter(name, n - 5)) return name.substr(0, n - 5);
  return name;
}

// The ending is compared without regard to case, so "Clip.MOV" is returned unchanged.
std::string TorvaMovieName(const std::string& name) {
  const size_t n = name.size();
  if (n >= 4) {
    std::string end = name.substr(n - 4);
    for (char& c : end) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (end == ".mov") return name;
  }
  return name + ".mov";
}

// Any three characters after the dot are cut, digits included: "Logo.v12" gives "Logo.mov".
std::string TorvaSequenceDefaultName(const std::string& title) {
  const size_t n = title.size();
  if (n > 4 && title[n - 4] == '.') return title.substr(0, n - 4) + ".mov";
  return title + ".mov";
}

std::string TorvaNumberedName(const std::string& base, int frame, TorvaRenderKind kind) {
  char tail[32];
  std::snprintf(tail, sizeof tail, "_%04d%s", frame, kind == TorvaRenderKind::kPICT ? ".pict" : ".tga");
  std::string start = base;
  // The base is shortened, never the number or extension. The tail "_0007.tga" has 9 characters,
  // so a base of 250 is cut to 246.
  if (start.size() + std::char_traits<char>::length(tail) > kMaxFileName)
    start.resize(kMaxFileName - std::char_traits<char>::length(tail));
  return start + tail;
}

std::string TorvaRenderTimeComment(double seconds) {
  // Written as a negation so that NaN also becomes 0.
  if (!(seconds >= 0)) seconds = 0;
  // Unsigned long may have only 32 bits, and converting a larger double to it would be undefined.
  const double clamped = seconds > 4294967295.0 ? 4294967295.0 : seconds;
  const unsigned long total = static_cast<unsigned long>(clamped);
  const unsigned long hours = total / 3600, minutes = (total / 60) % 60, secs = total % 60;
  char text[128];
  if (hours > 0)
    std::snprintf(text, sizeof text, "Render Time: %lu hours, %lu minutes, %lu seconds (%lu seconds)", hours, minutes,
                  secs, total);
  else if (minutes > 0)
    std::snprintf(text, sizeof text, "Render Time: %lu minutes, %lu seconds (%lu seconds)", minutes, secs, total);
  else
    std::snprintf(text, sizeof text, "Render Time: %.02f seconds", seconds);
  return text;
}

TorvaFrameAverage::~TorvaFrameAverage() {
  // The sums hold a pointer into the target's pixels, so they go before the unlock and the delete.
  m_Sums.reset();
  if (m_Target) m_Target->UnlockQrPixels();
  delete m_Target;
}

void TorvaFrameAverage::Add(qrPicture* sample) {
  // Takes ownership at once, so the sample is freed on every way out, including the early return
  // and a throw.
  std::unique_ptr<qrPicture> owned(sample);
  if (!sample || !sample->HasBuffer()) return;
  if (!m_Target) {
    auto target = std::make_unique<qrPicture>();
    *target = *sample;
    target->LockQrPixels();
    unsigned char* pixels = target->GetPtrToDIBBits(0, 0);
    if (!pixels) throw Failure::allocation("motion-blur target");
    m_Sums = std::make_unique<VeskAccumBufferUsingQrPicture>(int(target->GetWidth()), int(target->GetRowBytes()),
                                                             int(target->GetHeight()), pixels);
    m_Sums->start();
    // Handed over only after setup, so an earlier throw leaves m_Target null.
    m_Target = target.release();
  }
  m_Sums->add(sample);
}

// The caller owns the returned picture, or gets null when no sample was taken. Clearing m_Target
// lets the next Add begin a new mean.
qrPicture* TorvaFrameAverage::Take() {
  if (!m_Target) return nullptr;
  m_Sums->finish(false);
  m_Sums.reset();
  m_Target->UnlockQrPixels();
  qrPicture* mean = m_Target;
  m_Target = nullptr;
  return mean;
}

// Does nothing if either picture is null; only field order 5 selects the odd field.
void TorvaInterlaceFields(qrPicture* first, qrPicture* second, int fieldOrder) {
  if (!first || !second) return;
  // Rows counted from the bottom: (height - y) odd is an even count from
  // the bottom, the rows InterlaceFrames keeps with oddField false.
  first->InterlaceFrames(second, fieldOrder == 5);
}
