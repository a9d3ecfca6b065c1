#include "render/software/FrameJobs.h"

#include <algorithm>
#include <cmath>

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
  const int count = visibility.tileCount();
  std::vector<FrameJob> jobs;
  const auto add = [&](int t, int bands) {
    const Tile* tile = visibility.usedTile(t);
    const int first = tile ? tile->getPixelWindow().y0 : 0, rows = tile ? tile->getPixelWindow().y1 - first + 1 : 1;
    bands = std::clamp(bands, 1, std::max(1, rows / kMinBandRows));
    for (int b = 0; b < bands; ++b)
      jobs.push_back({t, first + static_cast<int>(static_cast<long long>(rows) * b / bands),
                      first + static_cast<int>(static_cast<long long>(rows) * (b + 1) / bands) - 1});
  };
  if (threads <= 1) {
    for (int t = 0; t < count; ++t) add(t, 1);
    return jobs;
  }
  const std::vector<double> cost = tileCosts(visibility);
  double total = 0.0;
  for (double c : cost) total += c;
  const double perJob = total / (static_cast<double>(kJobsPerThread) * threads);
  std::vector<int> order(static_cast<std::size_t>(count));
  for (int t = 0; t < count; ++t) order[t] = t;
  std::stable_sort(order.begin(), order.end(), [&cost](int a, int b) { return cost[a] > cost[b]; });
  for (int t : order) add(t, perJob > 0.0 ? static_cast<int>(std::min(std::ceil(cost[t] / perJob), 1e6)) : 1);
  return jobs;
}
