// The Set-Up window as the viewer's toolbar and window see it: a window of
// the panels that logs the calls they make of it (the mode's controls, the
// selection's editors, the focus) and holds six palette docks.
#pragma once

#include <string>
#include <vector>

#include "app/TorvaOptionsWindow.h"
#include "ui/panels/TorvaWindow.h"

namespace viewertest {

class SetupStandIn : public TorvaWindow, public TorvaOptionsWindow {
 public:
  explicit SetupStandIn(qrRect& rect) : TorvaWindow(rect, "Set-Up", false) {}
  void ActivateObjectControls(bool notify, bool swap) override { note("objects", notify, swap); }
  void ActivateLightControls(bool notify, bool swap) override { note("light", notify, swap); }
  void ActivateCameraControls(bool notify, bool swap) override { note("camera", notify, swap); }
  void ObjectTabSelectionChanged() override { calls.push_back("object tab"); }
  void LightTabRefreshViewer() override { calls.push_back("light tab"); }
  void TakeFocus() override { calls.push_back("focus"); }
  TorvaStyle* GetDockStyle(int dock) const override { return dock >= 0 && dock < 6 ? docks[dock] : nullptr; }
  void SetDockStyle(int dock, TorvaStyle* style) override {
    if (dock >= 0 && dock < 6) docks[dock] = style;
    calls.push_back("dock " + std::to_string(dock) + (style ? " filled" : " emptied"));
  }
  uint32_t pixel(int x, int y) { return GetPlatformPort()->pixels.rgb(x, y); }
  int count(const std::string& call) const {
    int n = 0;
    for (const std::string& c : calls) n += c == call;
    return n;
  }

  std::vector<std::string> calls;
  TorvaStyle* docks[6] = {};

 private:
  void note(const char* what, bool notify, bool swap) {
    calls.push_back(std::string(what) + (notify ? " notify" : "") + (swap ? " swap" : ""));
  }
};

}  // namespace viewertest
