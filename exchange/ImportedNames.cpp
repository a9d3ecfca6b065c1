#include "exchange/ImportedNames.h"

#include <cstdio>
#include <cstring>

#include "core/Registry.h"
#include "scene/Scene.h"
#include "scene/SceneMember.h"

namespace {

// The length of the well-formed UTF-8 sequence of more than one byte at
// text[i], or 0 when none begins there.
size_t sequenceAt(const std::string& text, size_t i) {
  const auto byte = [&](size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
  const unsigned lead = byte(i);
  size_t length = 0;
  unsigned low = 0x80, high = 0xBF;  // the range of the byte after the lead
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (size_t k = 2; k < length; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return length;
}

}  // namespace

std::string oneByteCharacters(const std::string& raw) {
  std::string out;
  for (size_t i = 0; i < raw.size();) {
    const size_t length = sequenceAt(raw, i);
    out += length ? '_' : raw[i];
    i += length ? length : 1;
  }
  return out;
}

std::string memberNameFrom(const std::string& whole, const char* fallback) {
  const std::string raw = oneByteCharacters(whole);
  char name[SceneMember::kNameSize];
  const size_t n = raw.size() < size_t(SceneMember::kMaxName) ? raw.size() : size_t(SceneMember::kMaxName);
  std::memcpy(name, raw.data(), n);
  name[n] = 0;
  // A zero byte inside the text ends the name.
  if (std::strlen(name) == 0) return fallback;
  SceneMember::makeNameSafe(name);
  return name;
}

std::string freeMemberName(Scene& scene, const std::string& name, bool ignoreCase, bool dotAfterDigit) {
  if (!scene.memberRegistry().isDefined(name.c_str(), !ignoreCase)) return name;
  char work[SceneMember::kNameSize];
  std::snprintf(work, sizeof work, "%s", name.c_str());
  const size_t length = std::strlen(work);
  if (dotAfterDigit && length > 0 && length < size_t(SceneMember::kMaxName) && work[length - 1] >= '0' &&
      work[length - 1] <= '9') {
    work[length] = '.';
    work[length + 1] = 0;
  }
  scene.getNextUniqueName(work);
  return work;
}
