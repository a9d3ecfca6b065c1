// FrameJobs: how the used tiles of a frame are shared out as jobs.
#pragma once

#include <vector>

class Tile;
class Visibility;
struct SampleRows;

// What a job's cost is guessed from, in samples: the samples its
// triangles' boxes cover, each triangle's setting-up as this many and each
// pixel row's (its lists cleared, its pixels walked) as this many.
struct JobCosts {
  double perTriangle = 0.0;
  double perRow = 0.0;
};

// The guessed cost of each pixel row of a tile at `weights`: the samples
// its triangles' boxes cover in the row, each triangle's setting-up in the
// first row it covers and the row's own walk.
// With `rows`, the sample rows of the tile's triangles too, in their order.
std::vector<double> rowCosts(const Tile& tile, const JobCosts& weights, std::vector<SampleRows>* rows = nullptr);

// One job of a frame: pixel rows first to last of used tile `tile`.
struct FrameJob {
  int tile;
  int first, last;
};

// The jobs of a frame on `threads` threads. On one, each used tile whole in
// index order. On several, the costliest tiles first (ties in index order;
// a tile's cost guessed from its rows' at `weights`, as the filing left
// them when it guessed at those), and a tile that costs more than a job
// should is cut into bands of its rows, each ending where it reaches its
// share of the tile's cost, each band a job, so that no costly tile taken
// last leaves the other threads idle while it ends. Each job writes only
// its own pixels, and a band scan-converts the tile's triangles in the
// tile's order, every sample's list the same as the whole tile's: neither
// changes a pixel.
std::vector<FrameJob> frameJobs(Visibility& visibility, int threads, const JobCosts& weights = {});

// One job of several set-ups' tiles: a band of used tile `job.tile` of
// set-up `set` (an index into those given).
struct SetJob {
  int set;
  FrameJob job;
};

// The jobs of the tiles of several set-ups at once, cut and ordered as
// frameJobs does one's (ties in the set-ups' order, then in index order),
// aiming at `jobsPerThread` jobs per thread.
std::vector<SetJob> setJobs(const std::vector<Visibility*>& sets, int threads, int jobsPerThread,
                            const JobCosts& weights = {});

// The guessed cost of each used tile: its rows' at `weights`.
std::vector<double> tileCosts(Visibility& visibility, const JobCosts& weights = {});

// Cuts items 0 to counts.size() - 1 into at most `runs` runs of whole
// items in order, each ending where the counts added up are nearest its
// share of their sum: the first item of each run, and after them the item
// count. No run counts nothing: one run when nothing is counted.
std::vector<int> runsCutByCount(const std::vector<int>& counts, int runs);
