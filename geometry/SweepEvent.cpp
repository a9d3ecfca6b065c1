#include "geometry/SweepEvent.h"

#include <algorithm>
#include <cmath>

#include "geometry/ScratchArray.h"

int EventCompare(const void* a, const void* b) {
  const SweepEvent& p = *static_cast<const SweepEvent*>(a);
  const SweepEvent& q = *static_cast<const SweepEvent*>(b);
  if (p.position != q.position) return p.position < q.position ? -1 : 1;
  return p.kind < q.kind ? -1 : (p.kind > q.kind ? 1 : 0);
}

bool WindingRecord::set(double pu, double pv, double qu, double qv, int weight_, int id_) {
  if (!(std::isfinite(pu) && std::isfinite(pv) && std::isfinite(qu) && std::isfinite(qv))) return false;
  if (pu == qu) return false;
  ua = pu;
  va = pv;
  ub = qu;
  vb = qv;
  lo = std::min(pu, qu);
  hi = std::max(pu, qu);
  slope = (qv - pv) / (qu - pu);
  intercept = pv - pu * slope;
  weight = weight_;
  id = id_;
  return true;
}

// Interpolated between the end points: steep edges keep their accuracy,
// which slope and intercept would lose to cancellation.
double WindingRecord::valueAt(double u) const {
  const double s = (u - ua) / (ub - ua);
  return va + s * (vb - va);
}

namespace {

// Summed weights of the records among `candidates` that span u = m above and
// below the value of record e there.
void windingsAround(const qrArrayClass<WindingRecord>& records, int e, double m, const int* candidates, int count,
                    bool skipCoincident, int* above, int* below) {
  const WindingRecord& er = records.data[e];
  const double vm = er.valueAt(m);
  int up = 0, down = 0;
  for (int j = 0; j < count; ++j) {
    const int ai = candidates ? candidates[j] : j;
    if (ai == e) continue;
    const WindingRecord& a = records.data[ai];
    if (!(a.lo <= m && m < a.hi)) continue;
    const double v = a.valueAt(m);
    if (skipCoincident && std::fabs(v - vm) < 0.001 && std::fabs(a.slope - er.slope) < 0.001 &&
        std::fabs(a.intercept - er.intercept) < 0.001)
      continue;
    if (v > vm)
      up += a.weight;
    else
      down += a.weight;
  }
  *above = up;
  *below = down;
}

// The records listed in equal buckets along u, each in every bucket its
// extent touches; a question at u looks only at u's bucket, which holds
// every record spanning u (the bucket of a value never decreases with it).
// False, with nothing answered, when long records would fill the buckets.
bool windingsByBuckets(const qrArrayClass<WindingRecord>& records, const qrArrayClass<bool>& ask, bool skipCoincident,
                       qrArrayClass<int>& above, qrArrayClass<int>& below) {
  const int n = records.count;
  double lo = records.data[0].lo, hi = records.data[0].hi;
  for (int r = 1; r < n; ++r) {
    lo = std::min(lo, records.data[r].lo);
    hi = std::max(hi, records.data[r].hi);
  }
  if (!(hi > lo) || !std::isfinite(hi - lo)) return false;
  // About two records a bucket (up to 4096 buckets), fewer buckets while
  // long records would take more than a few entries each; when even coarse
  // buckets fill up, the sorted sweep does better.
  int buckets = std::clamp(n / 2, 1, 4096);
  double perUnit = 0;
  auto bucketOf = [&](double u) {  // u is finite, so the cut to int is defined
    const double b = (u - lo) * perUnit;
    return b <= 0 ? 0 : (b >= buckets ? buckets - 1 : static_cast<int>(b));
  };
  ScratchArray<int> first, last;  // each record's buckets
  first.expandTo(n);
  last.expandTo(n);
  long long entries = 0;
  for (;; buckets /= 4) {
    perUnit = buckets / (hi - lo);
    if (!(perUnit > 0) || !std::isfinite(perUnit)) return false;
    entries = 0;
    for (int r = 0; r < n; ++r) {
      first.data[r] = bucketOf(records.data[r].lo);
      last.data[r] = bucketOf(records.data[r].hi);
      entries += last.data[r] - first.data[r] + 1;
    }
    if (entries <= 8LL * n) break;
    if (buckets < 4 || buckets / 4 < n / 64) return false;
  }
  ScratchArray<int> start;
  start.expandTo(buckets + 1);
  for (int b = 0; b <= buckets; ++b) start.data[b] = 0;
  for (int r = 0; r < n; ++r)
    for (int b = first.data[r]; b <= last.data[r]; ++b) ++start.data[b + 1];
  for (int b = 0; b < buckets; ++b) start.data[b + 1] += start.data[b];
  ScratchArray<int> fill, listed;
  fill.expandTo(buckets + 1);
  for (int b = 0; b <= buckets; ++b) fill.data[b] = start.data[b];
  listed.expandTo(static_cast<int>(entries));
  for (int r = 0; r < n; ++r)
    for (int b = first.data[r]; b <= last.data[r]; ++b) listed.data[fill.data[b]++] = r;
  for (int r = 0; r < n; ++r) {
    if (!ask.data[r]) continue;
    const double m = 0.5 * (records.data[r].lo + records.data[r].hi);
    const int b = bucketOf(m);
    windingsAround(records, r, m, listed.data + start.data[b], start.data[b + 1] - start.data[b], skipCoincident,
                   &above.data[r], &below.data[r]);
  }
  return true;
}

}  // namespace

void sweepWindings(const qrArrayClass<WindingRecord>& records, const qrArrayClass<bool>& ask, bool skipCoincident,
                   qrArrayClass<int>& above, qrArrayClass<int>& below) {
  const int n = records.count;
  above.expandTo(n);
  below.expandTo(n);
  int asks = 0;
  for (int r = 0; r < n; ++r) {
    above.data[r] = below.data[r] = 0;
    if (ask.data[r]) ++asks;
  }
  // A few questions are answered faster by looking at every record than by
  // sorting the events (the union asks once per chain of edges); more go
  // through buckets along u, as long as the records are short enough for
  // the buckets. Every way counts exactly the records that span the middle.
  int logN = 1;
  while ((1 << logN) < n && logN < 30) ++logN;
  if (asks <= logN) {
    for (int r = 0; r < n; ++r)
      if (ask.data[r])
        windingsAround(records, r, 0.5 * (records.data[r].lo + records.data[r].hi), nullptr, n, skipCoincident,
                       &above.data[r], &below.data[r]);
    return;
  }
  if (windingsByBuckets(records, ask, skipCoincident, above, below)) return;

  ScratchArray<SweepEvent> events;
  events.step = 2 * n + asks + 1;
  for (int r = 0; r < n; ++r) {
    const WindingRecord& e = records.data[r];
    events.add(SweepEvent(r, SweepEvent::kStart, e.lo));
    events.add(SweepEvent(r, SweepEvent::kEnd, e.hi));
    if (ask.data[r]) events.add(SweepEvent(r, SweepEvent::kMiddle, 0.5 * (e.lo + e.hi)));
  }
  // Every position is finite (WindingRecord::set), so the order is strict;
  // the edge breaks ties so that runs are reproducible.
  std::sort(events.data, events.data + events.count, [](const SweepEvent& a, const SweepEvent& b) {
    if (a.position != b.position) return a.position < b.position;
    return a.kind != b.kind ? a.kind < b.kind : a.edge < b.edge;
  });

  ScratchArray<int> active, slot;  // active records, and each record's place there
  slot.expandTo(n);
  for (int k = 0; k < events.count; ++k) {
    const SweepEvent& ev = events.data[k];
    if (ev.kind == SweepEvent::kStart) {
      slot.data[ev.edge] = active.add(ev.edge);
    } else if (ev.kind == SweepEvent::kEnd) {
      const int at = slot.data[ev.edge];
      const int last = active.data[active.count - 1];
      active.data[at] = last;  // the last active record takes its place
      slot.data[last] = at;
      --active.count;
    } else {
      windingsAround(records, ev.edge, ev.position, active.data, active.count, skipCoincident, &above.data[ev.edge],
                     &below.data[ev.edge]);
    }
  }
}
