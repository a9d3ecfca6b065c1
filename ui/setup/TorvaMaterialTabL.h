// TorvaMaterialTabL: the material palette, a left-hand tab of the Set-Up
// window. Six docks show the materials of the six material slots of the
// current object; a drop on a dock gives that slot's material to every
// selected object, a click selects the dock's material in the material
// bin, and the small chip beside each dock is dragged onto the bevel
// profile to paint that slot onto a segment. A primitive shows only the
// docks of the slots its kind uses while the palette is shown.
//
// The tab keeps no state besides what its docks show: every refresh reads
// the current object again.
#pragma once

#include "ui/panels/TorvaTabBase.h"

class NameTag;
class TorvaStyle;
class TorvaSwatchCell;
class qrPictureButton;

class TorvaMaterialTabL : public TorvaTabBase {
 public:
  static constexpr int kDockCount = 6;
  enum eControl : long {
    kFirstDockID = 10801,
    kLastDockID = kFirstDockID + kDockCount - 1,
    kFirstChipID = 10807,
    kLastChipID = kFirstChipID + kDockCount - 1,
  };
  // Chip i shows picture kFirstChipPicture + i.
  static constexpr long kFirstChipPicture = 20258;
  // The material a slot holds when it holds none of its own.
  static constexpr const char* kDefaultMaterial = "defaultMtl";

  TorvaMaterialTabL(qrRect& rect, qrWindow* parent);
  ~TorvaMaterialTabL() override;

  void GetWinTypeName(char* buf) override;
  // A dock's click selects its material in the bin (Shift toggles it);
  // the chips do nothing when clicked.
  bool OnCommand(qrEvent& event) override;
  // A click on the background clears the bin's selection.
  bool OnMouseDown(qrEvent& event) override;

  // Reloads the docks from the current object and, while the palette is
  // shown, shows as many docks as a primitive's kind has material slots.
  void MaterialPaletteChanged();
  // Gives the dock's material (the default one when it is empty) to that
  // slot of every selected object.
  void UpdateDock(int slot);
  void ReplacedDock(int commandId);
  // Puts the swatch into the dock (null empties it), then UpdateDock.
  void SetDockStyle(int slot, TorvaStyle* style);
  TorvaStyle* GetDockStyle(int slot) const;
  // Swaps the materials of the docks holding the main and the extra
  // selection; without both the user is told and nothing changes.
  void SwapMaterials();
  // Resets the slots of the selected docks to the default material.
  void ClearSelectedDocks();
  // The docks showing the material redraw, and the preview when any does.
  void UpdateMaterial(const NameTag& material);
  // Whether a slot of the current object holds the material (by name).
  bool CheckMaterialUsed(const NameTag& material) const;
  void UpdateMaterialSelection();
  void ShowDockSelection(int slot);

  // How many docks a primitive of that kind shows.
  static int DocksForPrimitive(int kind);

  TorvaSwatchCell* Dock(int slot) const { return m_Docks[slot]; }
  qrPictureButton* Chip(int slot) const { return m_Chips[slot]; }

 private:
  static bool validSlot(int slot) { return slot >= 0 && slot < kDockCount; }
  // Shows the docks and chips of the slots below count, hides the others.
  void showDocks(int count);
  // The docks show the bin's selection, and the material editor with them.
  void selectionChanged();

  TorvaSwatchCell* m_Docks[kDockCount] = {};
  qrPictureButton* m_Chips[kDockCount] = {};
};
