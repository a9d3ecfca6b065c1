#pragma once
// The windows of the screen from front to back, hidden ones included. The
// order always keeps the layers together: modal windows first, then
// floating ones, then the rest.
#include <memory>
#include <vector>

#include "platform/toolbox/Window.h"

namespace platform {

class WindowList {
 public:
  // Takes the window. behind: inFront for the front of its layer, null for
  // the back of it, else directly behind that window (kept within the
  // window's own layer).
  Window* add(std::unique_ptr<Window> w, const Window* behind, bool inFront);
  std::unique_ptr<Window> take(Window* w);
  bool contains(const Window* w) const;

  void bringToFront(Window* w);
  void sendBehind(Window* w, const Window* behind);

  const std::vector<Window*>& frontToBack() const { return fOrder; }
  // The frontmost visible window, and the frontmost that is not floating.
  Window* front() const;
  Window* frontNonFloating() const;
  Window* next(const Window* w) const;
  // Frees every window.
  void clear();

 private:
  void place(Window* w, const Window* behind, bool inFront);

  std::vector<Window*> fOrder;
  std::vector<std::unique_ptr<Window>> fOwned;
};

}  // namespace platform
