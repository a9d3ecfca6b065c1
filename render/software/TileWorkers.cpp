#include "render/software/TileWorkers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/ScopeGuard.h"

namespace {

std::atomic<RenderTimeline*> installedTimeline{nullptr};

double threadProcessorSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Renders a job, telling the timeline when there is one.
bool renderJob(const TileJobs& jobs, int tile, int worker, TileRowReport& report, RenderTimeline* told) {
  if (!told) return jobs.render(tile, worker, report);
  const auto begin = RenderTimeline::Clock::now();
  const double processor = threadProcessorSeconds();
  const bool went = jobs.render(tile, worker, report);
  told->jobRan(tile, worker, begin, RenderTimeline::Clock::now(), threadProcessorSeconds() - processor);
  return went;
}

// The rows a worker began in the tile it renders, told without a lock: a
// lock taken for every row of every tile held the workers up on each
// other. Each worker's count has a cache line of its own.
struct alignas(64) RowCount {
  // The tile in the high half (-1: none yet), its rows begun in the low.
  std::atomic<std::uint64_t> tileAndRows{pack(-1, 0)};

  static std::uint64_t pack(int tile, int rows) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(tile)) << 32) | static_cast<std::uint32_t>(rows);
  }
  static int tileOf(std::uint64_t v) { return static_cast<int>(static_cast<std::uint32_t>(v >> 32)); }
  static int rowsOf(std::uint64_t v) { return static_cast<int>(static_cast<std::uint32_t>(v)); }
};

// What the workers share with the calling thread.
struct Board {
  struct End {
    int tile;
    int rows;  // the rows it began
  };
  explicit Board(int workers)
      : running(workers), started(static_cast<std::size_t>(workers), 0), rows(static_cast<std::size_t>(workers)) {}

  std::mutex mutex;
  std::condition_variable changed;
  std::vector<End> ends;      // not yet answered, oldest first
  int running;                // workers that have not left
  std::vector<char> started;  // per worker, whether it began taking tiles
  int endsPosted = 0;         // tile ends posted so far
  std::exception_ptr failure;
  std::vector<RowCount> rows;  // per worker
  // Read at every row: kept off the lines the lock writes.
  alignas(64) std::atomic<bool> stop{false};
  alignas(64) std::atomic<int> next{0};  // the next tile to take

  void postEnd(End e) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      ends.push_back(e);
      ++endsPosted;
    }
    changed.notify_one();
  }
};

constexpr std::chrono::milliseconds kAnswerRowsWithin{2};

// A row's start wakes nobody: the calling thread would wake for every row
// of every tile. It answers rows when a tile ends, a worker leaves, or
// kAnswerRowsWithin has passed.
class PostedRow final : public TileRowReport {
 public:
  PostedRow(Board& b, int worker, int t) : board(b), count(b.rows[static_cast<std::size_t>(worker)]), tile(t) {
    count.tileAndRows.store(RowCount::pack(tile, 0), std::memory_order_release);
  }
  bool row() override {
    count.tileAndRows.store(RowCount::pack(tile, ++rows), std::memory_order_release);
    return !board.stop.load(std::memory_order_relaxed);
  }
  int begun() const { return rows; }

 private:
  Board& board;
  RowCount& count;
  int tile;
  int rows = 0;
};

class CalledRow final : public TileRowReport {
 public:
  CalledRow(const TileJobs& j, int t) : jobs(j), tile(t) {}
  bool row() override { return jobs.atRow(tile); }

 private:
  const TileJobs& jobs;
  int tile;
};

// Makes the kept thread that runs this idle at once, before its task
// returns; nothing on any other thread.
void releaseThisThread();

void work(Board& board, const TileJobs& jobs, int count, int worker, RenderTimeline* told) {
  {
    std::lock_guard<std::mutex> lock(board.mutex);
    board.started[static_cast<std::size_t>(worker)] = 1;
  }
  if (told) told->workerBegins(worker, RenderTimeline::Clock::now());
  try {
    while (!board.stop.load(std::memory_order_relaxed)) {
      const int tile = board.next.fetch_add(1);
      if (tile >= count) break;
      PostedRow report(board, worker, tile);
      if (!renderJob(jobs, tile, worker, report, told)) break;
      board.postEnd({tile, report.begun()});
    }
  } catch (...) {
    std::lock_guard<std::mutex> lock(board.mutex);
    if (!board.failure) board.failure = std::current_exception();
    board.stop = true;
  }
  // Idle before the caller hears of it: a call that follows at once finds
  // this thread instead of starting another (whose memory arena would stay).
  releaseThisThread();
  // Told under the lock: once the caller sees no worker left it lets the
  // board go, and this thread must not touch it after.
  std::lock_guard<std::mutex> lock(board.mutex);
  --board.running;
  board.changed.notify_one();
}

// How long a kept thread looks for its next task before it sleeps: the
// stages of a frame, and a stage's last jobs, end within this.
constexpr std::chrono::microseconds kLookBeforeSleep{1000};

// Threads kept from render to render: starting and joining a thread for
// every stage of every frame (the set-up, each shadow map, the tiles) costs
// more than a small stage's work. A thread runs one task at a time; renders
// on several calling threads at once each take idle ones or start more.
class KeptThreads {
  struct Slot;

 public:
  KeptThreads() = default;
  KeptThreads(const KeptThreads&) = delete;
  KeptThreads& operator=(const KeptThreads&) = delete;
  ~KeptThreads() {
    std::vector<std::unique_ptr<Slot>> slots;
    {
      std::lock_guard<std::mutex> lock(mutex);
      slots.swap(all);
    }
    for (auto& slot : slots) slot->quit();
  }

  // A task given to a thread, until the thread takes it up.
  struct Given {
    Slot* slot = nullptr;
    unsigned long long ticket = 0;
  };

  // Runs the task on an idle thread, or on a new one; throws when no thread
  // can be started, the task not run.
  Given run(std::function<void()> task) {
    Slot* slot = nullptr;
    {
      std::lock_guard<std::mutex> lock(mutex);
      reapFinished();
      if (!idle.empty()) {
        slot = idle.back();
        idle.pop_back();
      } else {
        auto made = std::make_unique<Slot>();
        made->thread = std::jthread([this, s = made.get()] { s->serve(*this); });
        slot = made.get();
        all.push_back(std::move(made));
      }
    }
    return Given{slot, slot->give(std::move(task))};
  }

  // Takes the task back when its thread has not taken it up yet, the thread
  // idle again; false when it has. The caller keeps the thread from ending
  // the task meanwhile (its slot would go).
  bool withdraw(const Given& given) {
    Slot* slot = given.slot;
    {
      std::lock_guard<std::mutex> lock(slot->mutex);
      if (!slot->task || slot->tickets != given.ticket) return false;
      slot->task = nullptr;
      slot->waiting.store(false, std::memory_order_relaxed);
    }
    std::lock_guard<std::mutex> lock(mutex);
    idle.push_back(slot);
    return true;
  }

  // Called by a task on a kept thread that will touch nothing a next task
  // needs: the thread may be handed its next task now, which it takes up
  // once this one returns.
  void releaseCurrent() {
    Slot* slot = current;
    if (!slot || slot->released) return;
    slot->released = true;
    slot->leaving = !giveBack(slot);
  }

 private:
  struct Slot {
    std::mutex mutex;
    std::condition_variable wake;
    std::function<void()> task;
    // Whether a task waits, seen without the lock by the thread while it
    // spins before it sleeps.
    std::atomic<bool> waiting{false};
    unsigned long long tickets = 0;  // the tasks given so far
    bool quitting = false;
    bool finished = false;  // left for good: to be joined
    // Set by its own thread only: the task at hand made it idle already,
    // and it is to leave after the task when it was not taken back.
    bool released = false;
    bool leaving = false;
    std::jthread thread;

    unsigned long long give(std::function<void()> t) {
      unsigned long long ticket = 0;
      {
        std::lock_guard<std::mutex> lock(mutex);
        task = std::move(t);
        ticket = ++tickets;
        waiting.store(true, std::memory_order_release);
      }
      wake.notify_one();
      return ticket;
    }
    void quit() {
      {
        std::lock_guard<std::mutex> lock(mutex);
        quitting = true;
      }
      wake.notify_one();
      if (thread.joinable()) thread.join();
    }
    void serve(KeptThreads& owner) {
      current = this;
      while (true) {
        std::function<void()> next;
        // Woken from its sleep, a thread starts tens of microseconds after
        // it is given a task, and the threads of a stage are given theirs
        // one after another: each stage of a frame began 0.15 ms late on 8
        // threads. A thread that looks for its next task a while, giving
        // way to any other thread that is ready, takes it up at once. It
        // sleeps when none comes.
        const auto until = std::chrono::steady_clock::now() + kLookBeforeSleep;
        for (int k = 1; !waiting.load(std::memory_order_acquire); ++k) {
          std::this_thread::yield();
          if (k % 8 == 0 && std::chrono::steady_clock::now() >= until) break;
        }
        {
          std::unique_lock<std::mutex> lock(mutex);
          wake.wait(lock, [this] { return task || quitting; });
          if (!task) return;
          next = std::move(task);
          task = nullptr;
          waiting.store(false, std::memory_order_relaxed);
        }
        next();
        next = nullptr;
        if (released) {
          released = false;
          if (leaving) return;
          continue;
        }
        if (!owner.giveBack(this)) return;
      }
    }
  };

  // Beyond this many idle threads, a thread that ends its task leaves.
  // Worked out once: asking the system for the core count reads a file,
  // and every worker asked it under the lock as it ended, one after the
  // other (0.4 ms at the end of a stage of short jobs on 8 threads).
  static std::size_t idleLimit() {
    static const std::size_t limit = 2 * std::max(1u, std::thread::hardware_concurrency());
    return limit;
  }

  // False when the thread is to leave.
  bool giveBack(Slot* slot) {
    std::lock_guard<std::mutex> lock(mutex);
    if (idle.size() >= idleLimit()) {
      slot->finished = true;
      return false;
    }
    idle.push_back(slot);
    return true;
  }

  // Joins the threads that left (under the lock).
  void reapFinished() {
    for (auto it = all.begin(); it != all.end();) {
      if (!(*it)->finished) {
        ++it;
        continue;
      }
      (*it)->thread.join();
      it = all.erase(it);
    }
  }

  static thread_local Slot* current;  // the slot of the kept thread this is, if any

  std::mutex mutex;
  std::vector<std::unique_ptr<Slot>> all;
  std::vector<Slot*> idle;
};

thread_local KeptThreads::Slot* KeptThreads::current = nullptr;

KeptThreads& keptThreads() {
  static KeptThreads threads;
  return threads;
}

void releaseThisThread() { keptThreads().releaseCurrent(); }

bool runOnCaller(int count, const TileJobs& jobs, RenderTimeline* told) {
  if (told) told->workerBegins(0, RenderTimeline::Clock::now());
  for (int tile = 0; tile < count; ++tile) {
    CalledRow report(jobs, tile);
    if (!renderJob(jobs, tile, 0, report, told) || !jobs.atTileEnd(tile)) return false;
  }
  return true;
}

// A row of a tile the calling thread renders itself, answered at once.
template <class Answer>
class OwnRow final : public TileRowReport {
 public:
  OwnRow(Answer& a, const Board& b, int t) : answer(a), board(b), tile(t) {}
  bool row() override { return answer(tile, ++rows) && !board.stop.load(std::memory_order_relaxed); }

 private:
  Answer& answer;
  const Board& board;
  int tile;
  int rows = 0;
};

bool runWorkers(int count, int workers, const TileJobs& jobs, RenderTimeline* told) {
  // The calling thread is the last worker: it takes tiles like the others
  // and answers their rows and ends between its own. A calling thread that
  // only waited would be one thread more than the cores, each stage woken
  // beside the workers it waits on.
  const int kept = workers - 1;
  const int own = kept;
  Board board(kept);
  bool stopped = false;
  // Per tile, the rows answered so far.
  std::vector<int> answered(static_cast<std::size_t>(count), 0);
  // Answers tile's rows up to `rows`; false once the render stops.
  auto answerRows = [&](int tile, int rows) {
    for (int& done = answered[static_cast<std::size_t>(tile)]; done < rows && !stopped; ++done)
      if (!jobs.atRow(tile)) {
        stopped = true;
        board.stop = true;
      }
    return !stopped;
  };
  int started = 0;
  std::vector<KeptThreads::Given> given(static_cast<std::size_t>(kept));
  bool withdrawn = false;
  std::vector<Board::End> batch;
  int endsSeen = 0;
  // Answers what the kept workers posted, waiting for news first when
  // `wait`; true once every kept worker has left.
  auto answerPosted = [&](bool wait) {
    bool last = false;
    {
      std::unique_lock<std::mutex> lock(board.mutex);
      if (wait)
        board.changed.wait_for(lock, kAnswerRowsWithin,
                               [&] { return board.endsPosted != endsSeen || board.running == 0; });
      // Once every tile is taken, a worker whose thread has not begun
      // would find none: its task is taken back, so that the stage does
      // not wait for a thread the system has yet to run. Under the lock,
      // no worker that has not begun can end and let its thread go.
      if (!withdrawn && board.next.load(std::memory_order_relaxed) >= count) {
        withdrawn = true;
        for (int w = 0; w < kept; ++w)
          if (!board.started[static_cast<std::size_t>(w)] && keptThreads().withdraw(given[static_cast<std::size_t>(w)]))
            --board.running;
      }
      endsSeen = board.endsPosted;
      batch.swap(board.ends);
      last = board.running == 0;
    }
    // A worker's rows are answered before its tile's end, and the ends
    // before the rows of the tiles the workers took after them.
    for (const Board::End& e : batch) {
      if (!answerRows(e.tile, e.rows)) break;
      if (!jobs.atTileEnd(e.tile)) {
        stopped = true;
        board.stop = true;
      }
    }
    batch.clear();
    for (const RowCount& r : board.rows) {
      const std::uint64_t now = r.tileAndRows.load(std::memory_order_acquire);
      if (RowCount::tileOf(now) >= 0 && !answerRows(RowCount::tileOf(now), RowCount::rowsOf(now))) break;
    }
    return last;
  };
  try {
    for (; started < kept; ++started)
      given[static_cast<std::size_t>(started)] =
          keptThreads().run([&board, &jobs, count, told, w = started] { work(board, jobs, count, w, told); });
    if (told) told->workerBegins(own, RenderTimeline::Clock::now());
    while (!stopped && !board.stop.load(std::memory_order_relaxed)) {
      const int tile = board.next.fetch_add(1);
      if (tile >= count) break;
      OwnRow<decltype(answerRows)> report(answerRows, board, tile);
      if (!renderJob(jobs, tile, own, report, told)) break;
      if (!jobs.atTileEnd(tile)) {
        stopped = true;
        board.stop = true;
        break;
      }
      answerPosted(false);
    }
    for (bool last = false; !last;) last = answerPosted(true);
  } catch (...) {
    // An answer or a tile of its own that throws, or a thread that cannot
    // start: the workers stop at their next row, and the board stays until
    // every one that started has left.
    board.stop = true;
    std::unique_lock<std::mutex> lock(board.mutex);
    board.running -= kept - started;
    board.changed.wait(lock, [&] { return board.running == 0; });
    throw;
  }
  if (board.failure) std::rethrow_exception(board.failure);
  return !stopped;
}

}  // namespace

int renderThreadCount(int setting) {
  if (setting > 0) return setting;
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

int tileWorkerCount(int count, int threads) { return std::max(1, std::min(count, threads)); }

void setRenderTimeline(RenderTimeline* told) { installedTimeline.store(told, std::memory_order_release); }

RenderTimeline* renderTimeline() { return installedTimeline.load(std::memory_order_acquire); }

void timelineStep(const char* what) {
  if (RenderTimeline* told = renderTimeline()) told->step(what);
}

bool runTiles(int count, int threads, const TileJobs& jobs) {
  const int workers = tileWorkerCount(count, threads);
  RenderTimeline* told = renderTimeline();
  if (!told) return workers == 1 ? runOnCaller(count, jobs, nullptr) : runWorkers(count, workers, jobs, nullptr);
  told->stageBegins(count, workers);
  ScopeExit ends([told] { told->stageEnds(); });
  return workers == 1 ? runOnCaller(count, jobs, told) : runWorkers(count, workers, jobs, told);
}
