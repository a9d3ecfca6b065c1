#include "render/software/FrameJobs.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "render/software/Tile.h"
#include "render/software/TileTriangle.h"
#include "render/software/Visibility.h"

namespace {

// The jobs a frame aims at per thread: a job costlier than the frame's work
// over this many per thread is cut into bands of rows. The title's tiles
// at 640x480 on 8 threads end 7% past their time shared evenly at 8 jobs a
// thread, 3 to 4% at 12; the added bands' own work (each walks its tile's
// triangles again) is about a thousandth of the threads'.
constexpr int kJobsPerThread = 12;
// The fewest pixel rows of a band cut from a tile: each band clears its
// own lists and readies the line state of the triangles it crosses again.
constexpr int kMinBandRows = 8;

}  // namespace

std::vector<double> rowCosts(const Tile& tile, const JobCosts& weights, std::vector<SampleRows>* rows) {
  const VWindow& w = tile.getWindow();
  const VWindow& pw = tile.getPixelWindow();
  const int samples = std::max(1, tile.getSamples());
  const int pixelRows = std::max(1, pw.y1 - pw.y0 + 1);
  const int subRows = w.y1 - w.y0 + 1;
  std::vector<double> cost(static_cast<std::size_t>(pixelRows), weights.perRow);
  const qrArrayClass<TileTriangle>& triangles = tile.getTriangles();
  if (rows) rows->resize(static_cast<std::size_t>(std::max(0, triangles.count)));
  if (subRows <= 0) {
    for (int k = 0; rows && k < triangles.count; ++k)
      (*rows)[static_cast<std::size_t>(k)] = sampleRowsOf(triangles.data[k]);
    return cost;
  }
  // The samples across each sample row, as differences from the row above.
  std::vector<double> across(static_cast<std::size_t>(subRows) + 1, 0.0);
  const auto rowOf = [&](int subRow) { return std::min(pixelRows - 1, subRow / samples); };
  for (int k = 0; k < triangles.count; ++k) {
    const TileTriangle& tri = triangles.data[k];
    const double xMin = std::min({tri.points[0].x, tri.points[1].x, tri.points[2].x});
    const double xMax = std::max({tri.points[0].x, tri.points[1].x, tri.points[2].x});
    const double wide = std::min<double>(xMax, w.x1 + 1) - std::max<double>(xMin, w.x0);
    const SampleRows covered = sampleRowsOf(tri);
    if (rows) (*rows)[static_cast<std::size_t>(k)] = covered;
    const int low = std::max(covered.low, w.y0) - w.y0, high = std::min(covered.high, w.y1) - w.y0;
    if (low > high) continue;
    cost[static_cast<std::size_t>(rowOf(low))] += weights.perTriangle;
    if (wide <= 0) continue;
    across[static_cast<std::size_t>(low)] += wide;
    across[static_cast<std::size_t>(high) + 1] -= wide;
  }
  double running = 0.0;
  for (int r = 0; r < subRows; ++r) {
    running += across[static_cast<std::size_t>(r)];
    cost[static_cast<std::size_t>(rowOf(r))] += std::max(0.0, running);
  }
  return cost;
}

std::vector<double> tileCosts(Visibility& visibility, const JobCosts& weights) {
  const int count = visibility.tileCount();
  std::vector<double> cost(static_cast<std::size_t>(count), 0.0);
  for (int t = 0; t < count; ++t)
    if (const Tile* tile = visibility.usedTile(t))
      for (double row : rowCosts(*tile, weights)) cost[t] += row;
  return cost;
}

std::vector<FrameJob> frameJobs(Visibility& visibility, int threads, const JobCosts& weights) {
  std::vector<FrameJob> jobs;
  for (const SetJob& job : setJobs({&visibility}, threads, kJobsPerThread, weights)) jobs.push_back(job.job);
  return jobs;
}

std::vector<SetJob> setJobs(const std::vector<Visibility*>& sets, int threads, int jobsPerThread,
                            const JobCosts& weights) {
  std::vector<SetJob> jobs;
  const int setCount = static_cast<int>(sets.size());
  if (threads <= 1) {
    for (int s = 0; s < setCount; ++s)
      for (int t = 0; t < sets[s]->tileCount(); ++t) {
        const Tile* tile = sets[s]->usedTile(t);
        jobs.push_back({s, {t, tile ? tile->getPixelWindow().y0 : 0, tile ? tile->getPixelWindow().y1 : 0}});
      }
    return jobs;
  }
  // Every set-up's tiles, set-up after set-up, with their rows' costs.
  struct Costed {
    int set, tile;
    std::vector<double> rows;
    double cost = 0.0;
  };
  std::vector<Costed> tiles;
  double total = 0.0;
  for (int s = 0; s < setCount; ++s)
    for (int t = 0; t < sets[s]->tileCount(); ++t) {
      Costed c{s, t, {}, 0.0};
      if (const std::vector<double>* guessed = sets[s]->guessedRowCosts(t, weights))
        c.rows = *guessed;
      else if (const Tile* tile = sets[s]->usedTile(t))
        c.rows = rowCosts(*tile, weights);
      for (double row : c.rows) c.cost += row;
      total += c.cost;
      tiles.push_back(std::move(c));
    }
  const double perJob = total / (static_cast<double>(std::max(1, jobsPerThread)) * threads);
  std::vector<std::size_t> order(tiles.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&tiles](std::size_t a, std::size_t b) { return tiles[a].cost > tiles[b].cost; });
  for (std::size_t i : order) {
    const Costed& c = tiles[i];
    const Tile* tile = sets[c.set]->usedTile(c.tile);
    const int first = tile ? tile->getPixelWindow().y0 : 0;
    const int rows = tile ? tile->getPixelWindow().y1 - first + 1 : 1;
    const int wanted = perJob > 0.0 ? static_cast<int>(std::min(std::ceil(c.cost / perJob), 1e6)) : 1;
    const int bands = std::clamp(wanted, 1, std::max(1, rows / kMinBandRows));
    // Each band ends where the rows' costs reach its share of the tile's,
    // with room left for the bands after it.
    int from = 0;
    double reached = 0.0;
    for (int b = 0; b < bands; ++b) {
      int to = rows - 1;
      if (b + 1 < bands) {
        const double share = c.cost * (b + 1) / bands;
        const int latest = rows - 1 - kMinBandRows * (bands - b - 1);
        to = from + kMinBandRows - 1;
        for (int r = from; r <= to; ++r) reached += c.rows[static_cast<std::size_t>(r)];
        while (to < latest && reached < share) reached += c.rows[static_cast<std::size_t>(++to)];
      }
      jobs.push_back({c.set, {c.tile, first + from, first + to}});
      from = to + 1;
    }
  }
  return jobs;
}

std::vector<int> runsCutByCount(const std::vector<int>& counts, int runs) {
  const int items = static_cast<int>(counts.size());
  long long total = 0;
  for (int c : counts) total += c;
  std::vector<int> starts{0};
  // Each cut at the item boundary nearest its share (the earlier of two as
  // near), where the run before it counts anything and the rest does too.
  long long reached = 0, cutAt = 0;
  int at = 0;
  for (int r = 1; r < runs && total > 0; ++r) {
    const double share = static_cast<double>(total) * r / runs;
    const auto count = [&counts](int i) { return counts[static_cast<std::size_t>(i)]; };
    while (at < items && static_cast<double>(reached + count(at)) <= share) reached += count(at++);
    if (at < items && share - static_cast<double>(reached) > static_cast<double>(reached + count(at)) - share)
      reached += count(at++);
    if (reached > cutAt && reached < total) {
      starts.push_back(at);
      cutAt = reached;
    }
  }
  starts.push_back(items);
  return starts;
}
