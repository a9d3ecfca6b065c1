// Paints a render window that holds a 4096 x 3112 picture (a film frame at
// 4K) on the headless screen: a 1280 x 800 window scrolled to four places,
// and a window as large as the picture, each with and without coverage.
// Each figure is the fastest of three runs.
//   renderwindow_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

#include "bench/FastestRun.h"
#include "core/ProgramEntry.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "ui/panels/TorvaRenderWindow.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrPicture.h"
#include "ui/toolkit/qrScrollbar.h"

namespace {

constexpr long kWidth = 4096, kHeight = 3112;

double seconds(const std::function<void()>& work) { return benchtiming::fastestOfThree(work); }

qrPicture* picture() {
  auto* p = new qrPicture(kWidth, kHeight, 0);
  p->LockQrPixels();
  for (long y = 0; y < kHeight; ++y) {
    unsigned char* row = p->GetPtrToDIBBits(0, y);
    for (long x = 0; x < kWidth; ++x, row += 4) {
      row[0] = static_cast<unsigned char>((x + y) & 0xFF);
      row[1] = static_cast<unsigned char>(x >> 4);
      row[2] = static_cast<unsigned char>(y >> 4);
      row[3] = static_cast<unsigned char>((x ^ y) & 0xFF);
    }
  }
  p->UnlockQrPixels();
  return p;
}

void bench(const char* what, long clientW, long clientH, bool composite) {
  qrRect rect(0, 30, clientW, 30 + clientH);
  TorvaRenderWindow window(rect, "render.tga", picture(), composite, Color(0.2f, 0.3f, 0.4f));
  window.ShowWindow();
  const double s = seconds([&] {
    for (long at : {0L, 1000L, 2500L, 100000L}) {
      window.HorizontalBar()->SetPos(at);
      window.VerticalBar()->SetPos(at);
      window.UpdateTopWindow(true);
    }
  });
  std::printf("%-52s %8.2f ms a paint\n", what, s * 1000 / 4);
}

}  // namespace

static int programMain() {
  {
    platform::HeadlessScreen screen(1300, 860);
    qrEvent::ResetDispatcherState();
    bench("1280 x 800 window, plain picture", 1280, 800, false);
    bench("1280 x 800 window, picture with coverage", 1280, 800, true);
  }
  {
    platform::HeadlessScreen screen(kWidth + 40, kHeight + 80);
    qrEvent::ResetDispatcherState();
    bench("window as large as the picture, plain", kWidth + 15, kHeight + 15, false);
    bench("window as large as the picture, with coverage", kWidth + 15, kHeight + 15, true);
  }
  return 0;
}

int main() {
  return runProgram("renderwindow_bench", [] { return programMain(); });
}
