#include "scene/Scene.h"

#include <cstdio>
#include <cstring>

#include "core/Registry.h"
#include "scene/SceneMember.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void Scene::getNextUniqueName(char* name) { uniqueName(nullptr, name); }

void Scene::getNextUniqueName(Scene* other, char* name) {
  uniqueName(other ? &other->memberRegistry() : nullptr, name);
}

void Scene::uniqueName(Registry* other, char* name) {
  constexpr int kMax = SceneMember::kMaxName;
  char work[SceneMember::kNameSize];
  std::strncpy(work, name, kMax);
  work[kMax] = 0;
  const int length = static_cast<int>(std::strlen(work));

  // Where the numeric suffix starts: digits at the end count only when a
  // non-digit other than the first byte stands before them.
  int i = length;
  while (i > 0 && isDigit(work[i - 1])) --i;
  int k = (i == 0 || i == 1) ? length : i;

  // The stem: what stands before the dot that precedes the number.
  int stemLength;
  bool dot;
  if (k == 0) {
    stemLength = 0;
    dot = false;
  } else if (work[k - 1] == '.') {
    stemLength = k - 1;
    dot = true;
  } else {
    stemLength = length;
    dot = true;
  }

  Registry& mine = memberRegistry();
  char candidate[SceneMember::kNameSize];
  for (long long n = 1;; ++n) {
    char digits[24];
    int nd = std::snprintf(digits, sizeof digits, "%lld", n);
    // Keep the whole name within the limit by cutting the stem, never the number.
    int room = kMax - nd - (dot ? 1 : 0);
    int keep = stemLength < room ? stemLength : (room > 0 ? room : 0);
    std::memcpy(candidate, work, keep);
    int at = keep;
    if (dot) candidate[at++] = '.';
    std::memcpy(candidate + at, digits, nd + 1);
    bool taken = mine.isDefined(candidate, true) || (other && other->isDefined(candidate, true));
    if (!taken) break;
  }
  std::strcpy(name, candidate);
}

SceneMember* Scene::active() { return selectedCount() > 0 ? selected(0) : nullptr; }

int Scene::deferParent(DAGNode*, const char*) { return -1; }
