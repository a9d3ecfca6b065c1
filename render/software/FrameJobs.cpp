#include "render/software/FrameJobs.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "render/software/Tile.h"
#include "render/software/Visibility.h"

namespace {

// The jobs a frame aims at per thread: a job costlier than the frame's work
// over this many per thread is cut into bands of rows.
constexpr int kJobsPerThread = 8;
// The fewest pixel rows of a band cut from a tile: each band clears its
// own lists and readies the line state of the triangles it crosses again.
constexpr int kMinBandRows = 8;

}  // namespace

std::vector<double> tileCosts(Visibility& visibility) {
  const int count = visibility.tileCount();
  std::vector<double> cost(static_cast<std::size_t>(count), 0.0);
  for (int t = 0; t < count; ++t) {
    const Tile* tile = visibility.usedTile(t);
    if (!tile) continue;
    const VWindow& w = tile->getWindow();
    const qrArrayClass<TileTriangle>& triangles = tile->getTriangles();
    for (int k = 0; k < triangles.count; ++k) {
      const TileTriangle& tri = triangles.data[k];
      const double xMin = std::min({tri.points[0].x, tri.points[1].x, tri.points[2].x});
      const double xMax = std::max({tri.points[0].x, tri.points[1].x, tri.points[2].x});
      const double across = std::min<double>(xMax, w.x1 + 1) - std::max<double>(xMin, w.x0);
      const double up = std::min<double>(tri.yMax, w.y1 + 1) - std::max<double>(tri.yMin, w.y0);
      if (across > 0 && up > 0) cost[t] += across * up;
    }
  }
  return cost;
}

std::vector<FrameJob> frameJobs(Visibility& visibility, int threads) {
  std::vector<FrameJob> jobs;
  for (const SetJob& job : setJobs({&visibility}, threads, kJobsPerThread)) jobs.push_back(job.job);
  return jobs;
}

std::vector<SetJob> setJobs(const std::vector<Visibility*>& sets, int threads, int jobsPerThread) {
  std::vector<SetJob> jobs;
  const auto add = [&](int s, int t, int bands) {
    const Tile* tile = sets[s]->usedTile(t);
    const int first = tile ? tile->getPixelWindow().y0 : 0, rows = tile ? tile->getPixelWindow().y1 - first + 1 : 1;
    bands = std::clamp(bands, 1, std::max(1, rows / kMinBandRows));
    for (int b = 0; b < bands; ++b)
      jobs.push_back({s,
                      {t, first + static_cast<int>(static_cast<long long>(rows) * b / bands),
                       first + static_cast<int>(static_cast<long long>(rows) * (b + 1) / bands) - 1}});
  };
  const int setCount = static_cast<int>(sets.size());
  if (threads <= 1) {
    for (int s = 0; s < setCount; ++s)
      for (int t = 0; t < sets[s]->tileCount(); ++t) add(s, t, 1);
    return jobs;
  }
  // Every set-up's tiles, set-up after set-up, with their costs.
  std::vector<std::pair<int, int>> tiles;
  std::vector<double> cost;
  double total = 0.0;
  for (int s = 0; s < setCount; ++s) {
    const std::vector<double> costs = tileCosts(*sets[s]);
    for (int t = 0; t < static_cast<int>(costs.size()); ++t) {
      tiles.emplace_back(s, t);
      cost.push_back(costs[t]);
      total += costs[t];
    }
  }
  const double perJob = total / (static_cast<double>(std::max(1, jobsPerThread)) * threads);
  std::vector<std::size_t> order(tiles.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&cost](std::size_t a, std::size_t b) { return cost[a] > cost[b]; });
  for (std::size_t i : order)
    add(tiles[i].first, tiles[i].second,
        perJob > 0.0 ? static_cast<int>(std::min(std::ceil(cost[i] / perJob), 1e6)) : 1);
  return jobs;
}
