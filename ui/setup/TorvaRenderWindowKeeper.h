// TorvaRenderWindowKeeper: the render windows the Set-Up window's renders
// made. Where the application lists render windows (the standalone's
// Window menu) the list owns them; elsewhere the keeper does, until the
// user closes one or the keeper goes. Either way the keeper knows which
// of them are still open.
#pragma once

#include <vector>

#include "core/Color.h"

class TorvaRenderWindow;
class qrPicture;
class qrRect;

class TorvaRenderWindowKeeper {
 public:
  TorvaRenderWindowKeeper() = default;
  // Deletes the windows it owns that are still open.
  ~TorvaRenderWindowKeeper();
  TorvaRenderWindowKeeper(const TorvaRenderWindowKeeper&) = delete;
  TorvaRenderWindowKeeper& operator=(const TorvaRenderWindowKeeper&) = delete;

  // A new (hidden) render window that adopts the picture; owned by the
  // application's list when it keeps one, else by the keeper.
  TorvaRenderWindow* Make(qrRect& rect, const char* title, qrPicture* picture, bool composite, const Color& background);
  // Whether a window made here is still open.
  bool IsOpen(const TorvaRenderWindow* window) const;
  // Takes a window out of the application's list, when it is there, and
  // deletes it.
  void Delete(TorvaRenderWindow* window);
  // The windows still open, the oldest first.
  const std::vector<TorvaRenderWindow*>& Windows() const { return m_Windows; }

  // A window going away (closed or deleted) leaves the keeper.
  void Forget(TorvaRenderWindow* window);

 private:
  std::vector<TorvaRenderWindow*> m_Windows;
  std::vector<bool> m_Owned;
};
