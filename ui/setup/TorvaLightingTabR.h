// TorvaLightingTabR: the Set-Up window's lights panel, a right-hand tab. It
// shows the light bin (three rows of five cells and a scroll bar) and the
// editor of the light tab's active light: a swatch of the light, its name,
// colour, intensity and shadow settings. Every edit goes straight to the
// light with its undo step; the panel then redraws the swatch and the
// preview and rewrites the light bin's index file.
#pragma once

#include <memory>

#include "core/qrArrayClass.h"
#include "ui/panels/TorvaTabBase.h"

class LightX;
class TorvaLightStyle;
class TorvaSwatchCell;
class qrCheckbox;
class qrColorControl;
class qrDropper;
class qrEditField;
class qrMenu;
class qrPictureButton;
class qrScrollbar;
class qrSlider;

class TorvaLightingTabR : public TorvaTabBase {
 public:
  enum eControl : long {
    kLightMenuID = 10701,
    kEditCellID = 10703,
    kNameFieldID = 10704,
    kColorControlID = 10705,
    kIntensityID = 10706,
    kDarknessID = 10707,
    kSoftnessID = 10708,
    kShadowCastingID = 10709,
    kScrollBarID = 10710,
    kDropperID = 10714,
    kFirstBinCellID = 10715,
    kLastBinCellID = 10729,
  };
  // The "Light Commands..." menu's item.
  static constexpr long kSaveLightItem = 10702;
  // The Set-Up window's light swatch menu.
  enum eSwatchMenuItem : long {
    kApplySwatchItem = 10312,
    kDuplicateSwatchItem = 10315,
    kDeleteSelectedItem = 10317,
    kClearBinItem = 10322,
  };
  static constexpr int kBinRows = 3, kBinColumns = 5, kBinCellCount = kBinRows * kBinColumns;

  TorvaLightingTabR(qrRect& rect, qrWindow* parent);
  ~TorvaLightingTabR() override;

  void GetWinTypeName(char* buf) override;
  bool OnCommand(qrEvent& event) override;
  // A press outside the controls drops the bin's selection.
  bool OnMouseDown(qrEvent& event) override;

  // Fills the cells from the scroll position (redrawing them with redraw).
  bool SetupLightStyleControls(bool redraw);
  // The range lets the last used row scroll up to the middle of the cells.
  void ResetScrollBar();
  void UpdateLightSelection();
  void UpdateLightControls();
  // Drops the edited swatch and empties the edit cell.
  void ClearEditLight();
  // Edits the light: a swatch of it in the edit cell, its values in the
  // controls, the shadow controls only for lights that can cast shadows.
  void SetActiveLight(LightX* light);
  // The edited swatch draws itself anew from the light.
  void RefreshEditLight();
  // The light swatch menu's choice (the event's code).
  void HandleSwatchMenu(qrEvent& event);

  TorvaLightStyle* GetEditLight() const { return editLight.get(); }
  TorvaSwatchCell* EditCell() const { return editCell; }
  TorvaSwatchCell* BinCell(int i) const { return binCells[i]; }
  // The bin cell at a place of the grid shown (null outside it).
  TorvaSwatchCell* BinCell(int row, int col) const;
  qrScrollbar* ScrollBar() const { return scrollBar; }
  qrEditField* NameField() const { return nameField; }
  qrMenu* LightMenu() const { return lightMenu; }
  qrColorControl* ColorControl() const { return colorControl; }
  qrDropper* Dropper() const { return dropper; }
  qrSlider* IntensitySlider() const { return intensity; }
  qrSlider* DarknessSlider() const { return darkness; }
  qrSlider* SoftnessSlider() const { return softness; }
  qrCheckbox* ShadowCastingBox() const { return castsShadows; }

 private:
  void createControls();
  // The commands that edit the light; whether the swatch and preview follow.
  bool editLightValue(LightX* light, qrEvent& event);
  void renameFromField(LightX* light);
  void enableShadowControls(bool on);

  qrArrayClass<TorvaSwatchCell*> binCells;
  qrScrollbar* scrollBar = nullptr;
  qrPictureButton* divider = nullptr;
  qrEditField* nameField = nullptr;
  qrMenu* lightMenu = nullptr;
  TorvaSwatchCell* editCell = nullptr;
  qrColorControl* colorControl = nullptr;
  qrDropper* dropper = nullptr;
  qrSlider* intensity = nullptr;
  qrCheckbox* castsShadows = nullptr;
  qrSlider* darkness = nullptr;
  qrSlider* softness = nullptr;
  std::unique_ptr<TorvaLightStyle> editLight;
};
