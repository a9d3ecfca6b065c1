#include "exchange/ImportedNames.h"

#include <cstdio>
#include <cstring>

#include "core/Registry.h"
#include "scene/Scene.h"
#include "scene/SceneMember.h"

std::string memberNameFrom(const std::string& raw, const char* fallback) {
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
