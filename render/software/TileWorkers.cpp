#include "render/software/TileWorkers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// What the workers share with the calling thread.
struct Board {
  struct Event {
    int tile;
    bool end;  // the tile ended; else one of its rows begins
  };
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Event> events;  // not yet answered, oldest first
  int running = 0;            // workers that have not left
  std::exception_ptr failure;
  std::atomic<bool> stop{false};
  std::atomic<int> next{0};  // the next tile to take

  void post(Event e) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      events.push_back(e);
    }
    changed.notify_one();
  }
};

class PostedRow final : public TileRowReport {
 public:
  PostedRow(Board& b, int t) : board(b), tile(t) {}
  bool row() override {
    board.post({tile, false});
    return !board.stop.load(std::memory_order_relaxed);
  }

 private:
  Board& board;
  int tile;
};

class CalledRow final : public TileRowReport {
 public:
  CalledRow(const TileJobs& j, int t) : jobs(j), tile(t) {}
  bool row() override { return jobs.atRow(tile); }

 private:
  const TileJobs& jobs;
  int tile;
};

void work(Board& board, const TileJobs& jobs, int count, int worker) {
  try {
    while (!board.stop.load(std::memory_order_relaxed)) {
      const int tile = board.next.fetch_add(1);
      if (tile >= count) break;
      PostedRow report(board, tile);
      if (!jobs.render(tile, worker, report)) break;
      board.post({tile, true});
    }
  } catch (...) {
    std::lock_guard<std::mutex> lock(board.mutex);
    if (!board.failure) board.failure = std::current_exception();
    board.stop = true;
  }
  {
    std::lock_guard<std::mutex> lock(board.mutex);
    --board.running;
  }
  board.changed.notify_one();
}

bool runOnCaller(int count, const TileJobs& jobs) {
  for (int tile = 0; tile < count; ++tile) {
    CalledRow report(jobs, tile);
    if (!jobs.render(tile, 0, report) || !jobs.atTileEnd(tile)) return false;
  }
  return true;
}

}  // namespace

int renderThreadCount(int setting) {
  if (setting > 0) return setting;
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

int tileWorkerCount(int count, int threads) { return std::max(1, std::min(count, threads)); }

bool runTiles(int count, int threads, const TileJobs& jobs) {
  const int workers = tileWorkerCount(count, threads);
  if (workers == 1) return runOnCaller(count, jobs);
  Board board;
  board.running = workers;
  bool stopped = false;
  {
    // Declared after the board: the workers are joined before it goes.
    std::vector<std::jthread> pool;
    pool.reserve(workers);
    try {
      for (int w = 0; w < workers; ++w) pool.emplace_back([&board, &jobs, count, w] { work(board, jobs, count, w); });
      std::vector<Board::Event> batch;
      for (bool last = false; !last;) {
        {
          std::unique_lock<std::mutex> lock(board.mutex);
          board.changed.wait(lock, [&] { return !board.events.empty() || board.running == 0; });
          batch.swap(board.events);
          last = board.running == 0;
        }
        for (const Board::Event& e : batch) {
          if (stopped) break;
          if (!(e.end ? jobs.atTileEnd(e.tile) : jobs.atRow(e.tile))) {
            stopped = true;
            board.stop = true;
          }
        }
        batch.clear();
      }
    } catch (...) {
      // An answer that throws, or a thread that cannot start: the workers
      // stop at their next row and are joined on the way out.
      board.stop = true;
      throw;
    }
  }
  if (board.failure) std::rethrow_exception(board.failure);
  return !stopped;
}
