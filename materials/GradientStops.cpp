// The gradient's stop lists and a ramp editor's operations on them.
#include <cmath>
#include <utility>

#include "materials/Gradient.h"

namespace {

constexpr int kFull = 65535;
// A full turn of the toolkit's hue, which offsets wrap by.
constexpr int kHueTurn = 65792;

unsigned short clamp16(int v) { return static_cast<unsigned short>(v < 0 ? 0 : v > kFull ? kFull : v); }

// trunc(amount x 257): 8-bit units in 16-bit ones, held within two turns
// so that no sum overflows.
int offsetDelta(double amount) {
  const double d = std::trunc(amount * 257.0);
  // fmin and fmax pass over NaN, so without this test a NaN amount would become a shift of two
  // full turns.
  if (std::isnan(d)) return 0;
  return static_cast<int>(std::fmax(-2.0 * kHueTurn, std::fmin(2.0 * kHueTurn, d)));
}

}  // namespace

// Puts stops in ascending position, which colorAt relies on. Swapping moves the stops themselves,
// so an index or pointer taken earlier may name another stop afterwards.
void Gradient::SortStops(StopList& list) {
  for (int i = 0; i < list.count; ++i)
    for (int j = i + 1; j < list.count; ++j)
      if (list.data[j].position < list.data[i].position) std::swap(list.data[i], list.data[j]);
}

ColorStop* Gradient::AddStop(StopList& list, const ColorStop& stop) {
  // stop may be an element of this list, which sorting can overwrite, so it is copied first.
  // FindStop compares colour and position, so the result may be an equal stop that was there
  // already.
  const ColorStop copy = stop;
  list.add(copy);
  SortStops(list);
  return at(list, FindStop(list, &copy));
}

// Returns the place the stop has after sorting, or -1 with the list unchanged for a bad index.
// Where an equal stop comes earlier, its index is returned.
int Gradient::SetStop(StopList& list, int index, const ColorStop& stop) {
  if (index < 0 || index >= list.count) return -1;
  const ColorStop copy = stop;
  list.data[index] = copy;
  SortStops(list);
  return FindStop(list, &copy);
}

void Gradient::RemoveStop(StopList& list, int index) {
  // The overloads that take a stop pass on FindStop's -1 when nothing matches, which ends here.
  if (index < 0 || index >= list.count) return;
  list.del(index, 1, false);
}

int Gradient::FindStop(const StopList& list, const ColorStop* stop) {
  if (!stop) return -1;
  for (int i = 0; i < list.count; ++i)
    if (list.data[i] == *stop) return i;
  return -1;
}

ColorStop* Gradient::FindFirstOpaqueStop() {
  for (int i = 0; i < opacityStops.count; ++i)
    if (opacityStops.data[i].color.R() == kFull) return &opacityStops.data[i];
  return nullptr;
}

ColorStop* Gradient::FindLastOpaqueStop() {
  for (int i = opacityStops.count - 1; i >= 0; --i)
    if (opacityStops.data[i].color.R() == kFull) return &opacityStops.data[i];
  return nullptr;
}

// Empties the selection of both lists, so picking a colour stop without add also deselects the
// opacity stops.
void Gradient::ClearActiveStops() {
  for (StopList* list : {&colorStops, &opacityStops})
    for (int i = 0; i < list->count; ++i) list->data[i].active = false;
}

// Without add the selection is cleared even when index is out of range, so an index of -1
// deselects everything.
void Gradient::setActive(StopList& list, int index, bool add) {
  if (!add) ClearActiveStops();
  if (ColorStop* stop = at(list, index)) stop->active = true;
}

void Gradient::setActive(StopList& list, const ColorStop* stop, bool add) {
  if (!add) ClearActiveStops();
  if (!stop) return;
  const ColorStop wanted = *stop;
  for (int i = 0; i < list.count; ++i)
    if (list.data[i] == wanted) list.data[i].active = true;
}

bool Gradient::isActive(const StopList& list, int index) {
  return index >= 0 && index < list.count && list.data[index].active;
}

int Gradient::firstActive(const StopList& list) {
  for (int i = 0; i < list.count; ++i)
    if (list.data[i].active) return i;
  return -1;
}

qrArrayClass<ColorStop> Gradient::activeStops(const StopList& list) {
  qrArrayClass<ColorStop> out;
  for (int i = 0; i < list.count; ++i)
    if (list.data[i].active) out.add(list.data[i]);
  return out;
}

qrArrayClass<int> Gradient::activeIndices(const StopList& list) {
  qrArrayClass<int> out;
  for (int i = 0; i < list.count; ++i)
    if (list.data[i].active) out.add(i);
  return out;
}

qrArrayClass<double> Gradient::activePositions(const StopList& list) {
  qrArrayClass<double> out;
  for (int i = 0; i < list.count; ++i)
    if (list.data[i].active) out.add(list.data[i].position);
  return out;
}

void Gradient::setActiveColors(StopList& list, const qrColor& color) {
  for (int i = 0; i < list.count; ++i)
    if (list.data[i].active) list.data[i].color = color;
}

void Gradient::duplicateActive(StopList& list) {
  // Walks a snapshot, because AddStop grows and re-sorts list and the loop would meet its own
  // duplicates.
  const StopList before(list);
  for (int i = 0; i < before.count; ++i) {
    if (!before.data[i].active) continue;
    // The duplicate arrives active like its source. Clearing whichever of the equal pair AddStop
    // finds leaves one selected.
    if (ColorStop* added = AddStop(list, before.data[i])) added->active = false;
  }
}

void Gradient::OffsetActiveColorStopColors(int channel, double amount, ColorStop* extra) {
  const int delta = offsetDelta(amount);
  auto shift = [&](qrColor& c) {
    switch (channel) {
      case 1: c.SetRGB(clamp16(c.R() + delta), c.G(), c.B()); break;
      case 2: c.SetRGB(c.R(), clamp16(c.G() + delta), c.B()); break;
      case 3: c.SetRGB(c.R(), c.G(), clamp16(c.B() + delta)); break;
      case 4: {
        // Hue wraps by one turn: 1000 - 2570 is -1570 and becomes 64222. A sum from 65536 to 65791
        // drops just below zero, and clamp16 holds it at 0.
        int h = c.H() + delta;
        if (h < 0)
          h += kHueTurn;
        else if (h >= 65536)
          h -= kHueTurn;
        c.SetHSV(clamp16(h), c.S(), c.V());
        break;
      }
      case 5: c.SetHSV(c.H(), clamp16(c.S() + delta), c.V()); break;
      case 6: c.SetHSV(c.H(), c.S(), clamp16(c.V() + delta)); break;
      default: break;
    }
  };
  for (int i = 0; i < colorStops.count; ++i)
    if (colorStops.data[i].active) shift(colorStops.data[i].color);
  // extra is shifted whether active or not; if it were an active stop of colorStops it would move
  // twice.
  if (extra) shift(extra->color);
}

void Gradient::OffsetActiveOpacityStopColors(int channel, double amount, ColorStop* extra) {
  if (channel != 7) return;
  const int delta = offsetDelta(amount);
  // All three components move together, which keeps a grey stop grey, though evaluation reads only
  // red.
  auto shift = [&](qrColor& c) { c.SetRGB(clamp16(c.R() + delta), clamp16(c.G() + delta), clamp16(c.B() + delta)); };
  for (int i = 0; i < opacityStops.count; ++i)
    if (opacityStops.data[i].active) shift(opacityStops.data[i].color);
  if (extra) shift(extra->color);
}
