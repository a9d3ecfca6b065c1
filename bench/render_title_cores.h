// How far this machine's cores let a render on several threads outrun one
// thread. On a shared or virtual machine the cores need not run at one
// speed (here one core took 1.7 times another's time over the same loop,
// and which cores were slow changed from minute to minute), so "eight
// threads against one" is bounded by the cores' speeds the render got, not
// by eight. A loop of arithmetic that touches no memory is timed on the
// calling thread alone, as the one-thread figures run, and on `threads`
// threads at once. The fastest of those times stands for one thread on the
// fastest core: the threads' speeds against it, added, are the most that
// many threads can gain over it on that work at that moment.
#pragma once

#include <sched.h>

struct CoresCeiling {
  double aloneMs = 0;                   // the loop on one thread
  double fastestMs = 0, slowestMs = 0;  // the loop on each of the threads at once
  // The sum over the threads of the fastest time over theirs: at most the
  // thread count.
  double ceiling = 0;
  // The lone thread's speed against the fastest: below 1 where it ran on a
  // slower core, and a speed-up over it reads that much higher.
  double aloneSpeed = 0;
};

// The median round of `rounds` (by ceiling), each timing the loop alone and
// then on `threads` threads started together.
CoresCeiling measureCoresCeiling(int threads, int rounds = 3);

// The core the loop runs fastest on at this moment, among those the process
// may run on; -1 when they cannot be listed. A one-thread figure taken on it
// is what "on the fastest core" means above.
int fastestCoreNow();

// Holds the calling thread to one core while it lives, so that a
// one-thread figure comes from the core chosen and not from wherever the
// system moves the thread; the cores it could run on before come back
// after. A core below 0 leaves the thread as it is.
class OnCore {
 public:
  explicit OnCore(int core);
  ~OnCore();
  OnCore(const OnCore&) = delete;
  OnCore& operator=(const OnCore&) = delete;

 private:
  cpu_set_t before;
  bool held = false;
};
