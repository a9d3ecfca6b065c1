// FrameJobs: how the used tiles of a frame are shared out as jobs.
#pragma once

#include <vector>

class Visibility;

// One job of a frame: pixel rows first to last of used tile `tile`.
struct FrameJob {
  int tile;
  int first, last;
};

// The jobs of a frame on `threads` threads. On one, each used tile whole in
// index order. On several, the costliest tiles first (ties in index order;
// a tile's cost guessed as the samples its triangles' boxes cover in it),
// and a tile that costs more than a job should is cut into bands of its
// rows, each band a job, so that no costly tile taken last leaves the other
// threads idle while it ends. Each job writes only its own pixels, and a
// band scan-converts the tile's triangles in the tile's order, every
// sample's list the same as the whole tile's: neither changes a pixel.
std::vector<FrameJob> frameJobs(Visibility& visibility, int threads);

// One job of several set-ups' tiles: a band of used tile `job.tile` of
// set-up `set` (an index into those given).
struct SetJob {
  int set;
  FrameJob job;
};

// The jobs of the tiles of several set-ups at once, cut and ordered as
// frameJobs does one's (ties in the set-ups' order, then in index order),
// aiming at `jobsPerThread` jobs per thread.
std::vector<SetJob> setJobs(const std::vector<Visibility*>& sets, int threads, int jobsPerThread);

// The guessed cost of each used tile: the samples its triangles' boxes
// cover in it.
std::vector<double> tileCosts(Visibility& visibility);
