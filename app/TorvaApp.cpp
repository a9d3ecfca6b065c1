#include "app/TorvaApp.h"

namespace {

TorvaApp* currentApp = nullptr;

}  // namespace

TorvaApp::TorvaApp() : trackManager(*this), objectManager(*this) {}

TorvaApp::~TorvaApp() {
  if (currentApp == this) currentApp = nullptr;
}

bool TorvaApp::DoesSwatchExist(int kind, const char* name) const { return swatchExists && swatchExists(kind, name); }

void TorvaApp::StopPlaying() const {
  if (stopPlaying) stopPlaying();
}

TorvaApp* GetApp() { return currentApp; }

void SetApp(TorvaApp* app) { currentApp = app; }
