// Builds the font list from the installed fonts (fontconfig's scan once,
// then the naming, sorting and grouping pass repeated); prints the scan's
// milliseconds and the list's microseconds per build.
//   fontlist_bench [repeats]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/TorvaFontList.h"
#include "core/ProgramEntry.h"
#include "platform/fonts/FontManager.h"

namespace {

using Clock = std::chrono::steady_clock;

double microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void freeList(qrArrayClass<qrFontRec*>& list) {
  for (int i = 0; i < list.count; ++i) delete list.data[i];
  list = qrArrayClass<qrFontRec*>();
}

int programMain(int argc, char** argv) {
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const Clock::time_point scanStart = Clock::now();
  const platform::FontManager installed(platform::FontManager::scanFontconfig());
  const double scan = microseconds(Clock::now() - scanStart);
  qrArrayClass<qrFontRec*> list;
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < repeats; ++i) {
    freeList(list);
    fontlist::BuildInstalledFontList(installed, list);
  }
  const double build = microseconds(Clock::now() - start) / repeats;
  std::printf("fonts installed: %zu, listed: %d\n", installed.fonts().size(), list.count);
  std::printf("fontconfig scan: %.1f ms\n", scan / 1000.0);
  std::printf("font list build: %.1f us per build (%d builds)\n", build, repeats);
  freeList(list);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return runProgram("fontlist_bench", [&] { return programMain(argc, argv); });
}
