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

  // Names with a number of nd digits share one prefix (the stem is cut only
  // to make room for long numbers), so each digit count asks the registries
  // once for the first number free in both.
  Registry& mine = memberRegistry();
  char candidate[SceneMember::kNameSize];
  long long low = 1;
  for (int nd = 1;; ++nd, low *= 10) {
    int room = kMax - nd - (dot ? 1 : 0);
    int keep = stemLength < room ? stemLength : (room > 0 ? room : 0);
    std::memcpy(candidate, work, keep);
    int at = keep;
    if (dot) candidate[at++] = '.';
    candidate[at] = 0;
    long long n = low;
    for (;;) {
      const long long inMine = mine.firstFreeNumber(candidate, n);
      n = other ? other->firstFreeNumber(candidate, inMine) : inMine;
      if (n == inMine) break;
    }
    // Every number of this many digits is taken (or the next digit count
    // starts): the stem may have to give way to a longer number.
    if (nd < 18 && n >= low * 10) continue;
    std::snprintf(candidate + at, sizeof candidate - at, "%lld", n);
    break;
  }
  std::strcpy(name, candidate);
}

SceneMember* Scene::active() { return selectedCount() > 0 ? selected(0) : nullptr; }

int Scene::deferParent(DAGNode*, const char*) { return -1; }
