// Frame numbers to and from timecode text at the scene's rate. Every rate,
// 29.97 included, counts plain frames per second (no dropped frames).
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "animation/AnimGlobals.h"
#include "animation/AnimRecordReading.h"

namespace {

constexpr int kFieldCount = 4;  // frames, seconds, minutes, hours
constexpr int kFieldCap = 1000000000;

// Copies the text into the working buffer, and a text without any colon
// gets one before its last four and its last two characters (abcdef becomes
// ab:cd:ef). False when the result does not fit the buffer.
bool fillWorkingBuffer(const char* text, char (&buffer)[AnimGlobals::kTimecodeSize]) {
  const size_t length = std::strlen(text);
  const bool insert = std::strchr(text, ':') == nullptr;
  const size_t needed = length + (insert && length > 2 ? 1 : 0) + (insert && length > 4 ? 1 : 0);
  if (needed >= sizeof buffer) return false;
  size_t out = 0;
  for (size_t i = 0; i < length; ++i) {
    buffer[out++] = text[i];
    const size_t left = length - i - 1;
    if (insert && (left == 4 || left == 2)) buffer[out++] = ':';
  }
  buffer[out] = 0;
  return true;
}

// The digit fields from the right: every character but a digit ends a
// field, so two separators in a row give an empty field worth 0. Fields
// beyond the fourth from the right are ignored; very long fields are held
// at a cap instead of overflowing.
void readFields(const char* buffer, int (&fields)[kFieldCount]) {
  for (int& f : fields) f = 0;
  int field = 0;
  const char* end = buffer + std::strlen(buffer);
  for (const char* p = end; p > buffer && field < kFieldCount;) {
    const char* runEnd = p;
    while (p > buffer && std::isdigit(static_cast<unsigned char>(p[-1]))) --p;
    int64_t value = 0;
    for (const char* d = p; d < runEnd; ++d) value = std::min<int64_t>(value * 10 + (*d - '0'), kFieldCap);
    fields[field++] = static_cast<int>(value);
    if (p > buffer)
      --p;  // the separator
    else
      break;
  }
}

}  // namespace

int AnimGlobals::timecodeToFrames(const char* text, bool* accepted) const {
  char buffer[kTimecodeSize];
  const bool fits = text && fillWorkingBuffer(text, buffer);
  if (accepted) *accepted = fits;
  if (!fits) return 0;
  int fields[kFieldCount];
  readFields(buffer, fields);
  const float fps = framesPerSecond;
  const float minutes = static_cast<float>(int64_t(fields[2]) * 60);
  const float hours = static_cast<float>(int64_t(fields[3]) * 3600);
  const float total = static_cast<float>(fields[0]) + static_cast<float>(fields[1]) * fps + minutes * fps + fps * hours;
  return anim::truncateToInt(static_cast<double>(total) + 0.5);
}

int AnimGlobals::framesToTimecode(int frames, char* out, bool withHours) const {
  const float fps = framesPerSecond;
  const int hours = anim::truncateToInt(static_cast<float>(frames / 3600) / fps);
  float rest = static_cast<float>(frames) - static_cast<float>(int64_t(hours) * 3600) * fps;
  const int minutes = anim::truncateToInt(rest / 60.0f / fps);
  rest = rest - static_cast<float>(int64_t(minutes) * 60) * fps;
  const int seconds = anim::truncateToInt(rest / fps);
  const int frame = anim::truncateToInt(rest - fps * static_cast<float>(seconds));
  writeTimecode(out, kTimecodeSize, hours, minutes, seconds, frame, withHours);
  return 0;
}

void AnimGlobals::writeTimecode(char* out, std::size_t size, int hours, int minutes, int seconds, int frame,
                                bool withHours) {
  if (withHours || hours != 0)
    std::snprintf(out, size, "%d:%02d:%02d:%02d", hours, minutes, seconds, frame);
  else if (minutes == 0)
    std::snprintf(out, size, "%02d:%02d", seconds, frame);
  else
    std::snprintf(out, size, "%02d:%02d:%02d", minutes, seconds, frame);
}

double AnimGlobals::timecodeToSeconds(const char* text) const {
  return static_cast<float>(timecodeToFrames(text)) / framesPerSecond;
}

int AnimGlobals::secondsToTimecode(double seconds, char* out, bool withHours) const {
  return framesToTimecode(anim::truncateToInt(static_cast<double>(framesPerSecond) * seconds + 0.5), out, withHours);
}
