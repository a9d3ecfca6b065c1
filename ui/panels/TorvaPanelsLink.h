// TorvaPanelsLink: how swatch cells and the small dialogs reach the Set-Up
// window's panels: refill a bin's cells, tell a bin's selection changed,
// open a material in the material editor, put the windows back. The tabs
// install their own link when they exist; until then the default link
// only keeps a log of the calls, which the tests read.
#pragma once

#include <string>
#include <vector>

class TorvaStyle;

class TorvaPanelsLink {
 public:
  // The bins by their drag kind.
  enum eBin { kMaterialBin = 1, kObjectStyleBin = 3, kLightingStyleBin = 4, kLightBin = 5 };

  virtual ~TorvaPanelsLink() = default;

  // The bin's cells show its swatches anew (after moves, copies, deletions).
  virtual void RefillBin(int bin) { log.push_back("refill " + std::to_string(bin)); }
  // The bin's selection changed: the panels redraw its frames and controls.
  virtual void SelectionChanged(int bin) { log.push_back("selection " + std::to_string(bin)); }
  // The material of that swatch becomes the one the material editor edits.
  virtual void EditMaterial(TorvaStyle* swatch) { log.push_back(swatch ? "edit material" : "edit none"); }
  // Steps the bin's scroll bar by one row back (-1) or on (+1) and refills
  // its cells: a drag held at the bin's edge.
  virtual void ScrollBin(int bin, int step) {
    log.push_back("scroll " + std::to_string(bin) + " " + std::to_string(step));
  }
  // Whether the object-styles panel shows its small cells (four a row).
  virtual bool SmallObjectStyleCells() { return false; }
  // The material palette's commands: swap two docks' materials, empty the
  // selected docks.
  virtual void SwapMaterials() { log.push_back("swap materials"); }
  virtual void ClearSelectedDocks() { log.push_back("clear selected docks"); }
  // The Set-Up window and its panels come back after a dialog closed.
  virtual void RestoreWindows() { log.push_back("restore"); }

  // The calls made, oldest first (the default link's only work).
  std::vector<std::string> log;

  // The link in use: the installed one, else a default one.
  static TorvaPanelsLink& Current();
  // Installs a link (none: back to the default); the caller keeps it.
  static void Install(TorvaPanelsLink* link);
};
