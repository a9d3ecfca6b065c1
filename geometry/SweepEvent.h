#pragma once

#include "core/qrArrayClass.h"

// One event of the union sweep: an edge record starting, being asked for its
// winding at its middle, or ending, at a position along the sweep axis.
// A plain value (uninitialised when default-made), as is WindingRecord, so
// that their lists can use scratch buffers.
struct SweepEvent {
  enum Kind { kStart = 0, kMiddle = 1, kEnd = 2 };

  double position;
  int edge;
  int kind;

  SweepEvent() = default;
  SweepEvent(int edge_, int kind_, double position_) : position(position_), edge(edge_), kind(kind_) {}
};

// Position ascending, then start before middle before end (qsort form).
int EventCompare(const void* a, const void* b);

// An edge as the sweep sees it: its extent [lo, hi) along the sweep axis u,
// its end points in (u, v), and the weight it adds to the winding of every
// point below it (+1 for an edge running towards smaller u).
struct WindingRecord {
  double lo, hi;
  double ua, va, ub, vb;
  double slope, intercept;
  int weight;
  int id;  // the caller's edge

  // Fills the record from the end points; false when the edge spans no u
  // (or any value is not finite) and so cannot take part.
  bool set(double pu, double pv, double qu, double qv, int weight, int id);
  double valueAt(double u) const;
};

// For every record that asks (ask[r] true), the summed weights of the other
// records that span its middle above it and below it. Records within the
// coincidence tolerance of it are skipped when skipCoincident is set.
void sweepWindings(const qrArrayClass<WindingRecord>& records, const qrArrayClass<bool>& ask, bool skipCoincident,
                   qrArrayClass<int>& above, qrArrayClass<int>& below);
