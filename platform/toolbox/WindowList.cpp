/*
 * Keeps the same windows in two lists: fOwned holds ownership, fOrder holds bare pointers from
 * front to back. Adding, raising and lowering a window all go through place, which takes it out of
 * the order and inserts it again within the run of its layer. The searches for a front window walk
 * fOrder and skip hidden windows.
 */
#include "platform/toolbox/WindowList.h"

#include <algorithm>

namespace platform {

void WindowList::place(Window* w, const Window* behind, bool inFront) {
  // Taken out before the searches, because erasing would invalidate their iterators; a window not
  // yet listed passes through unchanged.
  fOrder.erase(std::remove(fOrder.begin(), fOrder.end(), w), fOrder.end());
  // The window's layer spans [first, last) of the order.
  auto first = std::find_if(fOrder.begin(), fOrder.end(), [w](const Window* o) { return o->layer <= w->layer; });
  auto last = std::find_if(first, fOrder.end(), [w](const Window* o) { return o->layer < w->layer; });
  auto at = inFront ? first : last;
  if (!inFront && behind) {
    // Searched only within the layer: a window of another layer is not found, and w then goes to
    // the back of its own.
    auto b = std::find(first, last, behind);
    if (b != last) at = b + 1;
  }
  fOrder.insert(at, w);
}

Window* WindowList::add(std::unique_ptr<Window> w, const Window* behind, bool inFront) {
  Window* raw = w.get();
  fOwned.push_back(std::move(w));
  place(raw, behind, inFront);
  return raw;
}

std::unique_ptr<Window> WindowList::take(Window* w) {
  auto it = std::find_if(fOwned.begin(), fOwned.end(), [w](const auto& o) { return o.get() == w; });
  if (it == fOwned.end()) return nullptr;
  // Moved out first, since erasing a slot that still owned the window would destroy it.
  std::unique_ptr<Window> out = std::move(*it);
  fOwned.erase(it);
  fOrder.erase(std::remove(fOrder.begin(), fOrder.end(), w), fOrder.end());
  return out;
}

bool WindowList::contains(const Window* w) const {
  return w && std::find(fOrder.begin(), fOrder.end(), w) != fOrder.end();
}

void WindowList::bringToFront(Window* w) {
  if (contains(w)) place(w, nullptr, true);
}

void WindowList::sendBehind(Window* w, const Window* behind) {
  if (contains(w)) place(w, behind, false);
}

Window* WindowList::front() const {
  auto it = std::find_if(fOrder.begin(), fOrder.end(), [](const Window* o) { return o->visible; });
  return it == fOrder.end() ? nullptr : *it;
}

Window* WindowList::frontNonFloating() const {
  auto it = std::find_if(fOrder.begin(), fOrder.end(),
                         [](const Window* o) { return o->visible && o->layer != WindowLayer::Floating; });
  return it == fOrder.end() ? nullptr : *it;
}

Window* WindowList::next(const Window* w) const {
  auto it = std::find(fOrder.begin(), fOrder.end(), w);
  return it == fOrder.end() || it + 1 == fOrder.end() ? nullptr : *(it + 1);
}

void WindowList::clear() {
  fOrder.clear();
  fOwned.clear();
}

}  // namespace platform
