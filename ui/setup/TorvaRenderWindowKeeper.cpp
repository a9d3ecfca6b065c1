/*
 * Makes render windows and tracks them in two parallel vectors: the pointers, and whether the
 * keeper has to delete each one itself. Every window made here points back to the keeper and takes
 * its own entry out from its destructor, so the vectors stay right whoever deletes it. When the
 * keeper goes first, it cuts those back pointers before deleting what it owns.
 */
#include "ui/setup/TorvaRenderWindowKeeper.h"

#include "app/TorvaApp.h"
#include "ui/panels/TorvaRenderWindow.h"
#include "ui/toolkit/qrEvent.h"

namespace {

// A render window that tells its keeper when it goes, however it goes (the
// dispatcher deletes a window the user closed, the application deletes its
// listed ones).
class KeptRenderWindow : public TorvaRenderWindow {
 public:
  KeptRenderWindow(qrRect& rect, const char* title, qrPicture* picture, bool composite, const Color& background,
                   TorvaRenderWindowKeeper* keeper)
      : TorvaRenderWindow(rect, title, picture, composite, background), m_Keeper(keeper) {}
  ~KeptRenderWindow() override {
    if (m_Keeper) m_Keeper->Forget(this);
  }
  void Release() { m_Keeper = nullptr; }

 private:
  TorvaRenderWindowKeeper* m_Keeper;
};

}  // namespace

TorvaRenderWindowKeeper::~TorvaRenderWindowKeeper() {
  const std::vector<TorvaRenderWindow*> windows = m_Windows;
  const std::vector<bool> owned = m_Owned;
  m_Windows.clear();
  m_Owned.clear();
  for (size_t i = 0; i < windows.size(); ++i) {
    // The cast holds because Make alone fills the list. Listed windows are released too: they
    // outlive the keeper and would otherwise call Forget on a destroyed object.
    static_cast<KeptRenderWindow*>(windows[i])->Release();
    if (!owned[i]) continue;
    qrEvent::ClearLastQrWindow();
    delete windows[i];
  }
}

TorvaRenderWindow* TorvaRenderWindowKeeper::Make(qrRect& rect, const char* title, qrPicture* picture, bool composite,
                                                 const Color& background) {
  auto* window = new KeptRenderWindow(rect, title, picture, composite, background, this);
  TorvaApp* app = GetApp();
  const bool listed = app && app->AddRenderWindow(window);
  m_Windows.push_back(window);
  // Pushed together with the pointer, so index i means the same window in both vectors.
  m_Owned.push_back(!listed);
  return window;
}

bool TorvaRenderWindowKeeper::IsOpen(const TorvaRenderWindow* window) const {
  for (const TorvaRenderWindow* w : m_Windows)
    if (w == window) return true;
  return false;
}

void TorvaRenderWindowKeeper::Delete(TorvaRenderWindow* window) {
  // The pointer is only compared, not followed, so one whose window has already closed is turned
  // away here.
  if (!IsOpen(window)) return;
  if (TorvaApp* app = GetApp()) app->RemoveListWindow(window);
  qrEvent::ClearLastQrWindow();
  delete window;  // forgets itself
}

void TorvaRenderWindowKeeper::Forget(TorvaRenderWindow* window) {
  for (size_t i = 0; i < m_Windows.size(); ++i)
    if (m_Windows[i] == window) {
      // Both vectors lose the same index, which keeps them paired.
      m_Windows.erase(m_Windows.begin() + long(i));
      m_Owned.erase(m_Owned.begin() + long(i));
      return;
    }
}
