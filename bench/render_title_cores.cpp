#include "bench/render_title_cores.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// About 40 ms on this machine's faster cores: long enough that waking and
// scheduling do not show, short enough to measure beside a frame.
constexpr long kSteps = 16'000'000;

// Eight independent chains of multiply-adds, kept in registers: the core's
// arithmetic speed alone, with nothing shared between cores. Not inlined,
// so that the lone thread and the many run the same instructions.
__attribute__((noinline)) double loopMs() {
  const auto start = std::chrono::steady_clock::now();
  double a = 1, b = 2, c = 3, d = 4, e = 5, f = 6, g = 7, h = 8;
  for (long i = 0; i < kSteps; ++i) {
    a = a * 0.9999999 + 1e-7;
    b = b * 0.9999999 + 1e-7;
    c = c * 0.9999999 + 1e-7;
    d = d * 0.9999999 + 1e-7;
    e = e * 0.9999999 + 1e-7;
    f = f * 0.9999999 + 1e-7;
    g = g * 0.9999999 + 1e-7;
    h = h * 0.9999999 + 1e-7;
    // Each step kept as written: not folded or vectorised away.
    asm volatile("" : "+x"(a), "+x"(b), "+x"(c), "+x"(d), "+x"(e), "+x"(f), "+x"(g), "+x"(h));
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

CoresCeiling oneRound(int threads) {
  CoresCeiling r;
  r.aloneMs = loopMs();
  std::vector<double> times(threads, 0.0);
  std::atomic<int> ready{0};
  std::atomic<bool> go{false};
  {
    std::vector<std::jthread> workers;
    for (int t = 0; t < threads; ++t)
      workers.emplace_back([&, t] {
        ready.fetch_add(1);
        while (!go.load(std::memory_order_acquire)) std::this_thread::yield();
        times[t] = loopMs();
      });
    while (ready.load() < threads) std::this_thread::yield();
    go.store(true, std::memory_order_release);
  }
  r.fastestMs = *std::min_element(times.begin(), times.end());
  r.slowestMs = *std::max_element(times.begin(), times.end());
  const double fastest = std::min(r.fastestMs, r.aloneMs);
  for (const double t : times) r.ceiling += t > 0 ? fastest / t : 0.0;
  r.aloneSpeed = r.aloneMs > 0 ? fastest / r.aloneMs : 0.0;
  return r;
}

}  // namespace

CoresCeiling measureCoresCeiling(int threads, int rounds) {
  std::vector<CoresCeiling> all;
  for (int i = 0; i < std::max(1, rounds); ++i) all.push_back(oneRound(std::max(1, threads)));
  std::sort(all.begin(), all.end(), [](const CoresCeiling& a, const CoresCeiling& b) { return a.ceiling < b.ceiling; });
  return all[all.size() / 2];
}

int fastestCoreNow() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return -1;
  int best = -1;
  double bestMs = 0;
  for (int core = 0; core < CPU_SETSIZE; ++core) {
    if (!CPU_ISSET(core, &allowed)) continue;
    OnCore on(core);
    // The better of two: a single loop may meet a wake-up.
    const double ms = std::min(loopMs(), loopMs());
    if (best < 0 || ms < bestMs) best = core, bestMs = ms;
  }
  return best;
}

OnCore::OnCore(int core) {
  CPU_ZERO(&before);
  if (core < 0 || core >= CPU_SETSIZE || sched_getaffinity(0, sizeof before, &before) != 0) return;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(core, &one);
  held = sched_setaffinity(0, sizeof one, &one) == 0;
}

OnCore::~OnCore() {
  if (held) sched_setaffinity(0, sizeof before, &before);
}
