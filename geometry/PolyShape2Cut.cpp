// Cutting and tiling: loops split along lines, or only given points where
// their edges cross lines.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/Diagnostics.h"
#include "geometry/PolyShape2.h"

namespace {

struct CutSite {
  int link;
  double position;  // along the cutting line
};

// The tiling never lays more lines than this across a shape: a tiny step
// over a large shape would otherwise run for ever.
constexpr double kMaxTileLines = 100000;
// Line numbers beyond this are no longer counted exactly by doubles.
constexpr double kMaxLineNumber = 4503599627370496.0;  // 2^52

// For every link, the links whose next it is, so that a cut at a link's own
// point finds the links leading to it without walking the whole list. An
// entry goes stale when its link's next changes (a new one is added then)
// and is checked against the link on use.
class Predecessors {
 public:
  explicit Predecessors(const PolyShape2& shape) {
    for (int j = 0; j < shape.prec.count; ++j) note(j, shape.prec.data[j].next);
  }
  void note(int from, int to) {
    if (to < 0) return;
    if (to >= static_cast<int>(head_.size())) head_.resize(to + 1, -1);
    entries_.push_back({from, head_[to]});
    head_[to] = static_cast<int>(entries_.size()) - 1;
  }
  template <typename F>
  void forEach(int to, F&& f) const {
    if (to >= static_cast<int>(head_.size())) return;
    for (int e = head_[to]; e >= 0; e = entries_[e].next) f(entries_[e].from);
  }

 private:
  struct Entry {
    int from, next;
  };
  std::vector<int> head_;
  std::vector<Entry> entries_;
};

void setNext(PolyShape2& shape, Predecessors* preds, int link, int next) {
  shape.prec.data[link].next = next;
  if (preds) preds->note(link, next);
}

int newLink(PolyShape2& shape, Predecessors* preds, int vertex, int next) {
  const int made = shape.addLink(vertex, next);
  if (preds) preds->note(made, next);
  return made;
}

// Where the edge of link i crosses the line: its end points, their signed
// distances and the parameter of the crossing; false when it does not.
struct Crossing {
  int va, vb, n;
  double da, db, t;
};
bool crossingOf(const PolyShape2& shape, const Line2& line, int i, Crossing* c) {
  c->n = shape.isLive(i) ? shape.liveNext(i) : -1;
  if (c->n < 0) return false;
  c->va = shape.prec.data[i].vertexID;
  c->vb = shape.prec.data[c->n].vertexID;
  c->da = line.distance(shape.points.data[c->va]);
  c->db = line.distance(shape.points.data[c->vb]);
  if ((c->da > 0) == (c->db > 0)) return false;
  c->t = c->da / (c->da - c->db);
  return true;
}

// Cracks the edges of the given links (ascending) where they cross the line.
void crackLinks(PolyShape2& shape, const Line2& line, const int* links, int count) {
  const bool keepSeconds = shape.hasSeconds();
  for (int k = 0; k < count; ++k) {
    const int i = links[k];
    Crossing c;
    if (!crossingOf(shape, line, i, &c) || !(c.t >= 0.001 && c.t <= 0.999)) continue;
    const Vector2 a = shape.points.data[c.va], b = shape.points.data[c.vb];
    Vector2 second;
    if (keepSeconds) second = shape.seconds.data[c.va] * (1 - c.t) + shape.seconds.data[c.vb] * c.t;
    const int v = shape.addPoint(a * (1 - c.t) + b * c.t, second);
    const int made = shape.addLink(v, c.n);  // may move the prec list: link it after
    shape.prec.data[i].next = made;
  }
}

// Cuts the loops along the line at the edges of the given links (ascending;
// every link whose edge crosses the line must be among them).
int cutLinks(PolyShape2& shape, const Line2& line, const int* links, int count, Predecessors& preds) {
  const bool keepSeconds = shape.hasSeconds();
  qrArrayClass<CutSite> leaving, entering;
  for (int k = 0; k < count; ++k) {
    const int i = links[k];
    Crossing c;
    if (!crossingOf(shape, line, i, &c) || !std::isfinite(c.t)) continue;
    const Vector2 a = shape.points.data[c.va], b = shape.points.data[c.vb];
    int site;
    Vector2 x;
    if (c.t < 0.001) {
      // At a: a new link at a takes over everything that led to i.
      x = a;
      site = newLink(shape, &preds, c.va, i);
      preds.forEach(i, [&](int j) {
        if (j != site && shape.prec.data[j].vertexID >= 0 && shape.prec.data[j].next == i)
          setNext(shape, &preds, j, site);
      });
    } else if (c.t > 0.999) {
      x = b;
      site = newLink(shape, &preds, c.vb, c.n);
      setNext(shape, &preds, i, site);
    } else {
      x = a * (1 - c.t) + b * c.t;
      Vector2 second;
      if (keepSeconds) second = shape.seconds.data[c.va] * (1 - c.t) + shape.seconds.data[c.vb] * c.t;
      const int v = shape.addPoint(x, second);
      const int c2 = newLink(shape, &preds, v, c.n);
      site = newLink(shape, &preds, v, c2);
      setNext(shape, &preds, i, site);
    }
    const CutSite s{site, line.tValue(x)};
    if (c.da > c.db)
      leaving.add(s);
    else
      entering.add(s);
  }
  if (leaving.count == 0 && entering.count == 0) return 0;
  if (leaving.count != entering.count) {
    Diagnostics::report("exception:  number of cuts sites differs in 2d clip.");
    return -1;
  }
  auto byPosition = [](const CutSite& p, const CutSite& q) { return PolyShape2::cutComparison(&p, &q) < 0; };
  std::stable_sort(leaving.data, leaving.data + leaving.count, byPosition);
  std::stable_sort(entering.data, entering.data + entering.count, byPosition);
  for (int k = 0; k < leaving.count; ++k) {
    const int l = leaving.data[k].link, e = entering.data[k].link;
    const int t = shape.prec.data[l].next;
    setNext(shape, &preds, l, shape.prec.data[e].next);
    setNext(shape, &preds, e, t);
  }
  return 0;
}

std::vector<int> allLinks(const PolyShape2& shape) {
  std::vector<int> links(shape.prec.count);
  for (int i = 0; i < shape.prec.count; ++i) links[i] = i;
  return links;
}

// True when every link names a point and a next that exist (or none): then
// no link comes to life as points and links are added, and the links whose
// edges can cross a line are known from the edges alone.
bool linksWellFormed(const PolyShape2& shape) {
  for (int i = 0; i < shape.prec.count; ++i) {
    const PointRecord& r = shape.prec.data[i];
    if (r.vertexID >= shape.points.count || r.next >= shape.prec.count) return false;
  }
  return true;
}

// The parallel grid lines of one axis, each visited with exactly the links
// whose edges may cross it. A link waits in the bucket of the next line its
// edge spans and moves on after that line, so a line costs what crosses it
// rather than every link of the shape.
class LineSchedule {
 public:
  // Lines at values[k] (ascending, evenly spaced) at coordinate `axis` of
  // the points; links up to `links` are expected.
  LineSchedule(int axis, std::vector<double> values, int links)
      : axis_(axis), values_(std::move(values)), buckets_(values_.size()) {
    const int n = lines();
    if (n > 1 && values_[n - 1] > values_[0]) perLine_ = (n - 1) / (values_[n - 1] - values_[0]);
    if (!std::isfinite(perLine_)) perLine_ = 0;
    waiting_.reserve(links);
  }

  // Queues a link for the first line from `from` on that its edge may cross.
  void schedule(const PolyShape2& shape, int link, int from) {
    if (link >= static_cast<int>(waiting_.size())) waiting_.resize(link + 1, -1);
    waiting_[link] = -1;
    const int n = shape.isLive(link) ? shape.liveNext(link) : -1;
    if (n < 0) return;
    const Vector2 pa = shape.pointOf(link), pb = shape.pointOf(n);
    // An edge with a point that is not finite never crosses a line cleanly.
    if (!std::isfinite(pa.x) || !std::isfinite(pa.y) || !std::isfinite(pb.x) || !std::isfinite(pb.y)) return;
    const double a = coordinate(pa), b = coordinate(pb);
    // One line of slack on either side; the cut itself decides.
    const int first = std::max(lowerBound(std::min(a, b)) - 1, from);
    if (first > upperBound(std::max(a, b)) || first >= lines()) return;
    waiting_[link] = first;
    buckets_[first].push_back(link);
  }
  // The links waiting for line k, ascending, taken out of the schedule into
  // `links` (whose memory the bucket keeps for later).
  void take(int k, std::vector<int>& links) {
    links.swap(buckets_[k]);
    buckets_[k].clear();
    links.erase(std::remove_if(links.begin(), links.end(), [&](int l) { return waiting_[l] != k; }), links.end());
    std::sort(links.begin(), links.end());
    links.erase(std::unique(links.begin(), links.end()), links.end());
    for (int l : links) waiting_[l] = -1;
  }
  double value(int k) const { return values_[k]; }
  int lines() const { return static_cast<int>(values_.size()); }

 private:
  double coordinate(const Vector2& p) const { return axis_ == 0 ? p.x : p.y; }
  // The first line at or after x, and the first line after x (as
  // lower_bound and upper_bound would find them), from the line the even
  // spacing points at, moved over what rounding put on the wrong side.
  int guess(double x) const {
    const double g = (x - values_[0]) * perLine_;
    return g > 0 ? (g < lines() ? static_cast<int>(g) : lines()) : 0;
  }
  int lowerBound(double x) const {
    if (values_.empty()) return 0;
    int k = guess(x);
    while (k > 0 && values_[k - 1] >= x) --k;
    while (k < lines() && values_[k] < x) ++k;
    return k;
  }
  int upperBound(double x) const {
    if (values_.empty()) return 0;
    int k = guess(x);
    while (k > 0 && values_[k - 1] > x) --k;
    while (k < lines() && values_[k] <= x) ++k;
    return k;
  }
  int axis_;
  std::vector<double> values_;
  double perLine_ = 0;  // lines per unit along the axis
  std::vector<std::vector<int>> buckets_;
  std::vector<int> waiting_;  // per link, the line it waits for, or -1
};

}  // namespace

int PolyShape2::cutComparison(const void* a, const void* b) {
  const double pa = static_cast<const CutSite*>(a)->position;
  const double pb = static_cast<const CutSite*>(b)->position;
  return pa < pb ? -1 : (pa > pb ? 1 : 0);
}

int PolyShape2::crack(const Line2& line) {
  const std::vector<int> links = allLinks(*this);
  crackLinks(*this, line, links.data(), static_cast<int>(links.size()));
  return 0;
}

int PolyShape2::cut(const Line2& line) {
  Predecessors preds(*this);
  const std::vector<int> links = allLinks(*this);
  return cutLinks(*this, line, links.data(), static_cast<int>(links.size()), preds);
}

int PolyShape2::tile(Vector2 step, Vector2 origin, int crackOnly) {
  Bounds2 box;
  for (int i = 0; i < prec.count; ++i)
    if (isLive(i)) box.expand(pointOf(i));
  if (box.isNull()) return 0;
  const bool scheduled = linksWellFormed(*this);
  Predecessors preds(*this);
  for (int axis = 0; axis < 2; ++axis) {
    const double s = axis == 0 ? step.x : step.y, o = axis == 0 ? origin.x : origin.y;
    const double lo = axis == 0 ? box.minX : box.minY, hi = axis == 0 ? box.maxX : box.maxY;
    if (!(s > 0)) continue;
    const double first = std::trunc((lo - o) / s), last = std::trunc((hi - o) / s);
    if (!std::isfinite(first) || !std::isfinite(last) || last - first > kMaxTileLines) return -1;
    if (std::fabs(first) > kMaxLineNumber || std::fabs(last) > kMaxLineNumber) return -1;
    std::vector<double> values;
    for (double i = first; i <= last; ++i) values.push_back(i * s + o);
    LineSchedule schedule(axis, std::move(values), prec.count);
    if (scheduled)
      for (int i = 0; i < prec.count; ++i) schedule.schedule(*this, i, 0);
    std::vector<int> links;
    for (int k = 0; k < schedule.lines(); ++k) {
      const double at = schedule.value(k);
      const Line2 line = axis == 0 ? Line2(Vector2(at, 0), Vector2(at, 1)) : Line2(Vector2(0, at), Vector2(1, at));
      const int before = prec.count;
      if (scheduled)
        schedule.take(k, links);
      else
        links = allLinks(*this);
      if (crackOnly)
        crackLinks(*this, line, links.data(), static_cast<int>(links.size()));
      else if (cutLinks(*this, line, links.data(), static_cast<int>(links.size()), preds) == -1)
        return -1;
      if (!scheduled) continue;
      // The links met on this line and every link made on it go on to the
      // lines their edges span now.
      for (int l : links) schedule.schedule(*this, l, k + 1);
      for (int l = before; l < prec.count; ++l) schedule.schedule(*this, l, k + 1);
    }
  }
  return 0;
}
