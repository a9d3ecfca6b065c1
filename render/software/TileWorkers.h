// TileWorkers: the threads that render the tiles of one frame or shadow map.
//
// Tiles go to the workers in index order, each to the next free one; the
// calling thread is one of the workers, and answers the others' reports
// between its own tiles. What a
// tile reports as it goes (the start of each row, its end) is answered on
// the calling thread, each tile's in the order it happened (the tiles' own
// may interleave otherwise): the yield function and the busy cursor belong
// to the thread that started the render. A false answer
// stops every tile at its next row. No tile's result may depend on which
// worker rendered it or when: each writes only its own pixels or cells.
// The worker threads are kept from one call to the next, idle in between.
#pragma once

#include <chrono>
#include <functional>

// The threads a render uses for a thread-count setting: the setting when it
// is above 0, else one per core.
int renderThreadCount(int setting);

// The workers a render of `count` tiles on `threads` threads uses, the
// calling thread among them: one per tile at most; 1 means the calling
// thread renders every tile itself.
int tileWorkerCount(int count, int threads);

// How a tile tells the calling thread that one of its rows begins.
class TileRowReport {
 public:
  // False when the render stops: the tile leaves at once.
  virtual bool row() = 0;

 protected:
  ~TileRowReport() = default;
};

struct TileJobs {
  // Renders tile `tile` with the scratch state of worker `worker` (0 to the
  // worker count less 1), asking `report` before each row; false when it
  // answered stop.
  std::function<bool(int tile, int worker, TileRowReport& report)> render;
  // On the calling thread: a row of the tile begins; a tile ended. False
  // stops the render.
  std::function<bool(int tile)> atRow;
  std::function<bool(int tile)> atTileEnd;
};

// Renders tiles 0 to count - 1 on up to `threads` threads; true when every
// tile was rendered and every answer went on. With one worker everything
// runs on the calling thread, tile after tile. A failure thrown by a tile
// stops the others and is thrown again here once every worker has left.
bool runTiles(int count, int threads, const TileJobs& jobs);

// What a render tells a timeline of its steps and stages, for a bench to
// time them. Nothing is told, and nothing timed, while none is set.
class RenderTimeline {
 public:
  using Clock = std::chrono::steady_clock;
  // On the calling thread: its step `what` (a literal) ended.
  virtual void step(const char* what) = 0;
  // On the calling thread: a runTiles call of `jobs` jobs on `workers`
  // workers begins, and ends.
  virtual void stageBegins(int jobs, int workers) = 0;
  virtual void stageEnds() = 0;
  // On a worker's thread: it began taking jobs; it ran job `job` from
  // `begin` to `end`, taking `processorSeconds` of its thread's time.
  virtual void workerBegins(int worker, Clock::time_point at) = 0;
  virtual void jobRan(int job, int worker, Clock::time_point begin, Clock::time_point end, double processorSeconds) = 0;

 protected:
  ~RenderTimeline() = default;
};

// Sets the timeline the renders tell (none to stop); not while one runs.
void setRenderTimeline(RenderTimeline* timeline);
RenderTimeline* renderTimeline();
// Tells the timeline, when there is one, that the calling thread's step
// `what` ended.
void timelineStep(const char* what);
