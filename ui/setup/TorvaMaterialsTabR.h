// TorvaMaterialsTabR: the Set-Up window's material editor, a right-hand
// tab. It shows the material bin (three rows of five cells and a scroll
// bar), the swatch of the material being edited with its name, five
// sliders, a colour well with an eyedropper, the seven drawing styles, an
// "Options..." button, a command menu and five image-map rows (colour,
// specular, bump, transparency, reflection), each with a picture well, a
// switch, a movie-options button and a host layer menu.
//
// Every edit goes through the edited swatch's setters, which record the
// undo steps; the tab then redraws the swatch and its bin cell, tells the
// palette and rewrites the swatch's files. The tab keeps no material state
// of its own: the controls are loaded from the swatch each time.
#pragma once

#include <cstdint>

#include "core/qrArrayClass.h"
#include "materials/MaterialX.h"
#include "ui/panels/TorvaTabBase.h"

class AFileSpec;
class TorvaMaterialStyle;
class TorvaSwatchCell;
class qrButton;
class qrCheckbox;
class qrColorControl;
class qrDropper;
class qrEditField;
class qrMenu;
class qrPicture;
class qrPictureButton;
class qrPictureChooser;
class qrScrollbar;
class qrSlider;

class TorvaMaterialsTabR : public TorvaTabBase {
 public:
  enum eControl : long {
    kSharpnessID = 10901,
    kBrightnessID = 10902,
    kBumpinessID = 10903,
    kTransparencyID = 10904,
    kReflectivityID = 10905,
    kMaterialMenuID = 10906,
    kColorControlID = 10912,
    kDropperID = 10913,
    // Each map row's controls, in row order (eMapRow).
    kFirstChooserID = 10914,
    kFirstMapBoxID = 10919,
    kFirstMapOptionsID = 10924,
    kScrollBarID = 10929,
    kEditSwatchID = 10930,
    kNameFieldID = 10931,
    kFirstLayerMenuID = 10932,
    // The drawing styles' radio buttons, in MaterialX::Style order.
    kFirstStyleRadioID = 10937,
    kOptionsButtonID = 10944,
    kFirstBinCellID = 10946,
    kLastBinCellID = 10960,
  };
  // The "Material Commands..." menu's items.
  enum eMaterialMenuItem : long {
    kNewMaterialItem = 10907,
    kDuplicateMaterialItem = 10908,
    kSaveToBinItem = 10909,
    kClearMapItem = 10910,
  };
  // The bin's "Swatch..." menu, which the Set-Up window holds.
  enum eSwatchMenuItem : long {
    kDuplicateSelectedItem = 10315,
    kSelectUnusedItem = 10316,
    kDeleteSelectedItem = 10317,
    kClearBinItem = 10322,
  };
  // The image-map rows, top to bottom.
  enum eMapRow : int { kColorRow, kSpecularRow, kBumpRow, kTransparencyRow, kReflectionRow, kMapRowCount };
  static constexpr int kSliderCount = 5;
  static constexpr int kStyleCount = MaterialX::kStyleCount;
  static constexpr int kBinRows = 3, kBinColumns = 5, kBinCellCount = kBinRows * kBinColumns;
  // What a well shows for a host layer.
  static constexpr long kLayerMapPicture = 20284;
  // A host layer used as a map is named this and its number.
  static constexpr const char* kLayerMapPrefix = "|ExtMap";

  TorvaMaterialsTabR(qrRect& rect, qrWindow* parent);
  ~TorvaMaterialsTabR() override;

  void GetWinTypeName(char* buf) override;
  bool OnCommand(qrEvent& event) override;
  // A click on the background drops the selections of the bin and the
  // wells.
  bool OnMouseDown(qrEvent& event) override;

  // A fresh edit material and the bin filled.
  void InitMaterialTab();
  // Edits the swatch; null: a new material copied from "defaultMtl".
  void SetEditMaterial(TorvaMaterialStyle* style);
  // The edited swatch; null before InitMaterialTab and after the bin that
  // held it was emptied.
  TorvaMaterialStyle* GetEditMaterial() const;
  // Lets go of the edited swatch without touching it: its bin has been
  // emptied, so it may be gone already.
  void ForgetEditMaterial();
  bool IsScratch() const { return m_IsScratch; }
  // Fills the bin cells from the scroll position; with updateName the name
  // field shows the edited swatch's name.
  void SetupMaterialControls(bool redraw, bool updateName);
  void ResetScrollBar();
  void UpdateMaterialSelection();
  // Loads the edited swatch into every control.
  void MaterialToSliders();
  // The common end of an edit: thumbnail, cells, palette and files.
  void UpdateWorkEditMaterial();

  // Shows one map in its row; whether the row shows as on.
  bool SetupImageMap(AFileSpec* file, qrPicture* thumbnail, qrPictureChooser* chooser, qrCheckbox* checkBox,
                     qrPictureButton* optionsButton, bool active, qrMenu* layerMenu);
  // Marks that well selected and the others not; null: none.
  void SelectPictureChooser(qrPictureChooser* chooser);
  // The layer menus back to "No Layer Map" alone.
  void ClearLayerMaps();
  // Offers host layer map n in every row's layer menu.
  void AddLayerMap(int n);
  // The chosen item is the event's code.
  void HandleMaterialMenu(qrEvent& event);
  void HandleSwatchMenu(qrEvent& event);
  // Puts the bin's "Swatch..." items into the Set-Up window's menu.
  static void LoadSwatchMenu(qrMenu& menu);

  // The controls, for the window and the tests.
  qrSlider* Slider(int i) const { return m_Sliders[i]; }
  qrEditField* NameField() const { return m_NameField; }
  qrMenu* MaterialMenu() const { return m_MaterialMenu; }
  qrColorControl* ColorControl() const { return m_ColorControl; }
  qrDropper* Dropper() const { return m_Dropper; }
  qrPictureChooser* Chooser(int row) const { return m_Rows[row].chooser; }
  qrCheckbox* MapBox(int row) const { return m_Rows[row].box; }
  qrPictureButton* MapOptionsButton(int row) const { return m_Rows[row].options; }
  qrMenu* LayerMenu(int row) const { return m_Rows[row].layerMenu; }
  qrCheckbox* StyleRadio(int style) const { return m_StyleRadios[style]; }
  qrButton* OptionsButton() const { return m_OptionsButton; }
  TorvaSwatchCell* EditSwatch() const { return m_EditSwatch; }
  qrScrollbar* ScrollBar() const { return m_ScrollBar; }
  TorvaSwatchCell* BinCell(int i) const { return m_BinCells[i]; }
  qrPictureButton* Separator() const { return m_Separator; }

 private:
  // An interface text by its number, or the fallback without a table.
  static const char* AppText(long number, const char* fallback);
  // One image-map row.
  struct MapRow {
    qrPictureChooser* chooser = nullptr;
    qrCheckbox* box = nullptr;
    qrPictureButton* options = nullptr;
    qrMenu* layerMenu = nullptr;
  };

  void createBin();
  void createValueControls();
  void createMapRows();
  void createStyleControls();
  // The row whose control has that command (-1 when none).
  static int rowOf(long command, long first);
  // The swatch's map of a row.
  static MaterialX::MapSlot slotOf(int row);
  // Sets one row from the swatch's map.
  bool setupRow(int row);
  // A row's messages; whether the common end runs after them.
  bool handleMapRow(qrEvent& event);
  void chooserChanged(int row);
  void layerMenuChosen(int row, long item);
  void openMapOptions(int row);
  // Enables or disables the value controls for the drawing style.
  void enableForStyle(int style);
  void renameFromField();
  // Objects whose geometry shows the cartoon style are built again.
  void markUsersDirty();
  // The common end: the swatch no longer a scratch one, then the update.
  void endOfEdit();
  void saveEditSwatch();

  qrPictureButton* m_Separator = nullptr;
  qrSlider* m_Sliders[kSliderCount] = {};
  qrEditField* m_NameField = nullptr;
  qrMenu* m_MaterialMenu = nullptr;
  qrColorControl* m_ColorControl = nullptr;
  qrDropper* m_Dropper = nullptr;
  MapRow m_Rows[kMapRowCount];
  qrFill* m_Rule = nullptr;
  qrCheckbox* m_StyleRadios[kStyleCount] = {};
  qrButton* m_OptionsButton = nullptr;
  // Not owned: the swatch lives in the material bin's list.
  TorvaMaterialStyle* m_EditStyle = nullptr;
  // Tells the edited swatch from another one made at its address.
  uint64_t m_EditIdentity = 0;
  TorvaSwatchCell* m_EditSwatch = nullptr;
  qrScrollbar* m_ScrollBar = nullptr;
  qrArrayClass<TorvaSwatchCell*> m_BinCells;
  // A material the tab made itself and no edit has touched yet.
  bool m_IsScratch = true;
};
