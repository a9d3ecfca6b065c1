/*
 * Renders a run of frames with a recorder installed as the render timeline, then prints medians of
 * what it recorded. While a frame renders, the callbacks append labelled durations to the newest
 * frame, each measured from the shared instant `last`, so that steps and stages follow one another
 * without gaps. Workers' reports go into the newest stage under a mutex. Only after the recorder
 * is uninstalled are the frames compared, reduced to figures per stage and printed.
 */
#include "bench/render_title_timeline.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <queue>
#include <string>
#include <vector>

#include "render/driver/TorvaRenderer.h"
#include "render/software/TileWorkers.h"
#include "scene/VeskInterrupt.h"

namespace {

using Clock = RenderTimeline::Clock;

double msBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// `begin` and `end` are wall-clock instants, while `processorMs` is processor time, so the two
// need not agree for a job that waited.
struct Job {
  int job, worker;
  Clock::time_point begin, end;
  double processorMs;
};

struct Stage {
  int jobs = 0, workers = 0;
  Clock::time_point begin, end;
  std::vector<Clock::time_point> workerBegins;
  std::vector<Job> ran;
};

// One frame: the calling thread's steps (each from the step or stage
// before it), then its stages.
struct Frame {
  std::vector<std::string> labels;
  std::vector<double> stepMs;
  std::vector<Stage> stages;
};

// The mutex guards the stage list and its contents, which workers fill through workerBegins and
// jobRan. Labels, step times and `last` are touched without it, so step, stageBegins and stageEnds
// must come from the thread that renders the frame. beginFrame has to run first, because the other
// calls write to frames.back().
class Recorder final : public RenderTimeline {
 public:
  void beginFrame() {
    frames.emplace_back();
    last = Clock::now();
  }
  void endFrame() { mark("after the tiles, to the frame's end"); }
  const std::vector<Frame>& recorded() const { return frames; }

  void step(const char* what) override { mark(what); }
  void stageBegins(int jobs, int workers) override {
    Frame& f = frames.back();
    // Marking first sets `last` to now, which then serves as the stage's begin: the step before it
    // ends at the very instant the stage starts. The first stage gives the label "to stage 1" here
    // and "stage 1" when it ends.
    mark("to stage " + std::to_string(f.stages.size() + 1));
    std::lock_guard<std::mutex> lock(mutex);
    f.stages.push_back(Stage{jobs, workers, last, last, {}, {}});
  }
  void stageEnds() override {
    // The time is read before the lock is taken, so waiting for the mutex does not lengthen the
    // stage.
    const Clock::time_point now = Clock::now();
    {
      std::lock_guard<std::mutex> lock(mutex);
      frames.back().stages.back().end = now;
    }
    Frame& f = frames.back();
    f.labels.push_back("stage " + std::to_string(f.stages.size()));
    f.stepMs.push_back(msBetween(last, now));
    last = now;
  }
  void workerBegins(int, Clock::time_point at) override {
    std::lock_guard<std::mutex> lock(mutex);
    frames.back().stages.back().workerBegins.push_back(at);
  }
  void jobRan(int job, int worker, Clock::time_point begin, Clock::time_point end, double processorSeconds) override {
    std::lock_guard<std::mutex> lock(mutex);
    frames.back().stages.back().ran.push_back(Job{job, worker, begin, end, processorSeconds * 1000});
  }

 private:
  void mark(const std::string& what) {
    const Clock::time_point now = Clock::now();
    Frame& f = frames.back();
    f.labels.push_back(what);
    f.stepMs.push_back(msBetween(last, now));
    last = now;
  }

  std::mutex mutex;
  std::vector<Frame> frames;
  Clock::time_point last;
};

// Takes a copy because it sorts. An even count averages the middle two, so 1, 2, 3, 4 gives 2.5,
// and an empty list gives 0.
double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The stage's end had its jobs' processor times run in job order on
// `threads` threads, each job taken by the first thread free.
double greedyMs(const Stage& stage, int threads) {
  // Jobs are recorded in the order they reported, so their costs are put back in job order first.
  // A job that never reported costs 0.
  std::vector<double> cost(static_cast<std::size_t>(stage.jobs), 0.0);
  for (const Job& j : stage.ran)
    if (j.job >= 0 && j.job < stage.jobs) cost[static_cast<std::size_t>(j.job)] = j.processorMs;
  // A min-heap of the times at which the threads fall free. Costs 4, 3, 2, 1 on two threads end at
  // 4, 3, 5 and 5, so the answer is 5.
  std::priority_queue<double, std::vector<double>, std::greater<>> free;
  // At least one thread is entered, since top() on an empty heap would be undefined.
  for (int t = 0; t < std::max(1, std::min(threads, stage.workers)); ++t) free.push(0.0);
  double end = 0;
  for (double c : cost) {
    const double at = free.top() + c;
    free.pop();
    free.push(at);
    end = std::max(end, at);
  }
  return end;
}

struct StageFigures {
  double wall, lastIn, lastJobEnd, processor, greedy, longest;
  // Each worker's start and its last job's end, earliest first.
  std::vector<double> ins, outs;
};

StageFigures figuresOf(const Stage& stage, int threads) {
  StageFigures f{msBetween(stage.begin, stage.end), 0, 0, 0, greedyMs(stage, threads), 0, {}, {}};
  for (Clock::time_point at : stage.workerBegins) f.ins.push_back(msBetween(stage.begin, at));
  // A worker that ran no job keeps 0 here and so sorts to the front of `outs`.
  f.outs.assign(static_cast<std::size_t>(stage.workers), 0.0);
  for (const Job& j : stage.ran) {
    // The clamp keeps the index inside `outs`, and needs at least one worker in a stage that ran
    // jobs.
    double& out = f.outs[static_cast<std::size_t>(std::clamp(j.worker, 0, stage.workers - 1))];
    out = std::max(out, msBetween(stage.begin, j.end));
    f.processor += j.processorMs;
    f.longest = std::max(f.longest, j.processorMs);
  }
  // Sorting drops the workers' identity: entry r is the r-th earliest, which can be compared
  // between frames even when different workers came first.
  std::sort(f.ins.begin(), f.ins.end());
  std::sort(f.outs.begin(), f.outs.end());
  f.lastIn = f.ins.empty() ? 0.0 : f.ins.back();
  f.lastJobEnd = f.outs.empty() ? 0.0 : f.outs.back();
  return f;
}

}  // namespace

void printTitleTimeline(TorvaRenderer& renderer, int threads, int frames, std::FILE* out) {
  renderer.SetRenderThreads(threads);
  VeskSetInterrupted(false, 0);
  Recorder recorder;
  setRenderTimeline(&recorder);
  std::vector<double> frameMs;
  // Runs frames + 1 times, with index 0 the untimed frame. Each pass adds one entry to frameMs and
  // one recorded frame, so both share an index.
  for (int i = 0; i <= frames; ++i) {
    recorder.beginFrame();
    const Clock::time_point start = Clock::now();
    renderer.RenderScene(false, false, false, false, false);
    frameMs.push_back(msBetween(start, Clock::now()));
    recorder.endFrame();
  }
  // The recorder is a local, so it is uninstalled before its frames are read and before it goes
  // out of scope.
  setRenderTimeline(nullptr);
  // The untimed first frame is left out; so is any frame whose steps
  // differ from the second's.
  const std::vector<Frame>& all = recorder.recorded();
  if (all.size() < 2) return;
  const Frame& shape = all[1];
  // Frame 1 matches itself, so `kept` holds at least one index.
  std::vector<std::size_t> kept;
  for (std::size_t i = 1; i < all.size(); ++i)
    if (all[i].labels == shape.labels && all[i].stages.size() == shape.stages.size()) kept.push_back(i);
  std::fprintf(out, "    timeline on %d threads, medians of %zu frames, ms:\n", threads, kept.size());
  // Counts the stage labels passed so far, which is the index of the matching entry in `stages`.
  std::size_t stage = 0;
  double steps = 0;
  for (std::size_t s = 0; s < shape.labels.size(); ++s) {
    std::vector<double> values;
    for (std::size_t i : kept) values.push_back(all[i].stepMs[s]);
    const double m = median(values);
    const std::string& label = shape.labels[s];
    // The prefix alone tells a stage from a step: "to stage 1" counts as a step, and a step's own
    // text must not start with "stage ".
    if (label.rfind("stage ", 0) != 0) {
      steps += m;
      std::fprintf(out, "      %-40s %7.3f\n", label.c_str(), m);
      continue;
    }
    std::vector<double> lastIn, lastJobEnd, processor, greedy, longest;
    std::vector<std::vector<double>> ins, outs;
    for (std::size_t i : kept) {
      const StageFigures f = figuresOf(all[i].stages[stage], threads);
      // Frames may report different numbers of worker starts, so each rank's list grows on demand
      // and its median covers just the frames that reached that rank.
      for (std::size_t r = 0; r < f.ins.size(); ++r) {
        if (ins.size() <= r) ins.resize(r + 1);
        ins[r].push_back(f.ins[r]);
      }
      for (std::size_t r = 0; r < f.outs.size(); ++r) {
        if (outs.size() <= r) outs.resize(r + 1);
        outs[r].push_back(f.outs[r]);
      }
      lastIn.push_back(f.lastIn);
      lastJobEnd.push_back(f.lastJobEnd);
      processor.push_back(f.processor);
      greedy.push_back(f.greedy);
      longest.push_back(f.longest);
    }
    std::fprintf(out,
                 "      %-8s %3d jobs on %d: wall %7.3f, last in %6.3f, last job out %7.3f, processor %7.3f, greedy "
                 "%7.3f, longest job %6.3f\n",
                 label.c_str(), shape.stages[stage].jobs, shape.stages[stage].workers, m, median(lastIn),
                 median(lastJobEnd), median(processor), median(greedy), median(longest));
    if (shape.stages[stage].workers > 1) {
      std::fprintf(out, "%24s", "workers in:");
      for (const std::vector<double>& r : ins) std::fprintf(out, " %6.3f", median(r));
      std::fprintf(out, "\n%24s", "out of jobs:");
      for (const std::vector<double>& r : outs) std::fprintf(out, " %6.3f", median(r));
      std::fprintf(out, "\n");
    }
    ++stage;
  }
  // The added steps are a sum of medians without the stages' wall time, so they are not expected
  // to equal the frame's median.
  std::vector<double> keptMs;
  for (std::size_t i : kept) keptMs.push_back(frameMs[i]);
  std::fprintf(out, "      %-40s %7.3f\n      %-40s %7.3f\n", "the calling thread's steps, added", steps, "the frame",
               median(keptMs));
}
