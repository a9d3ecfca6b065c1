// TorvaProfToolbar: the toolbar of the bevel-profile view: the palette
// commands menu, the switch of the profile's marks and anchor snapping,
// and the tools: splits, and the profile camera's track, dolly and zoom.
// The scene viewer holds the profile mode; the buttons show it.
#pragma once

#include <memory>

#include "ui/panels/TorvaTabBase.h"

class TorvaViewerLink;
class qrMenu;
class qrPictureButton;

class TorvaProfToolbar : public TorvaTabBase {
 public:
  enum eControl : long {
    kPaletteMenuID = 10415,
    kClearSplitsID = 10416,
    kFitAllID = 10418,
    kSwapMaterialsID = 10419,
    kDeleteMaterialsID = 10420,
    kDisplayToggleID = 10428,
    kTrackToolID = 10429,
    kZoomToolID = 10430,
    kDollyToolID = 10431,
    kSplitToolID = 10432,
  };
  // Bits 0 and 1 of the profile manipulator's display flags.
  static constexpr int kDisplayBits = 3;

  TorvaProfToolbar(qrRect& rect, qrWindow* parent, TorvaViewerLink* viewer);
  ~TorvaProfToolbar() override;

  bool OnCommand(qrEvent& event) override;
  // Shows a profile mode: 3 dolly, 4 track, 5 zoom, anything else the
  // split tool (mode 0 also turns the marks on).
  virtual void SetToolbarState(int mode);
  virtual void RefreshSettings();
  virtual void HandlePaletteMenu(qrEvent& event);
  virtual void SetStateButtonOn(qrPictureButton* button);

  qrPictureButton* Button(long id) const;
  qrPictureButton* StateButton() const { return stateButton; }
  qrMenu* PaletteMenu() const { return paletteMenu.get(); }

 private:
  void setMarks(bool on);

  TorvaViewerLink* viewer;
  std::unique_ptr<qrMenu> paletteMenu;
  std::unique_ptr<qrPictureButton> buttons[5];
  qrPictureButton* stateButton = nullptr;
};
