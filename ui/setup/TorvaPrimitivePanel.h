// TorvaPrimitivePanel: the panel of a parametric primitive, under the common
// object panel on the primitive tab. Its pop-up menu changes the kind of
// every selected primitive, converting the three sizes so that the shape
// keeps its extent (a radius becomes a width of twice its size and back);
// its three sliders, relabelled for the kind, set the sizes. Imported
// models have no kind to edit and hide it all.
#pragma once

#include <memory>

#include "ui/setup/TorvaProfilePanel.h"

class ObjectP;
class qrMenu;
class qrSlider;

class TorvaPrimitivePanel : public TorvaProfilePanel {
 public:
  enum eControl : long { kKindMenuID = 11201, kSize1ID = 11202, kSize2ID = 11203, kSize3ID = 11204 };

  TorvaPrimitivePanel(qrRect& rect, qrWindow* parent);
  ~TorvaPrimitivePanel() override;

  void SelectionChanged(Profile* profile) override;
  void SelectionChanged(Object* object) override;
  // Off hides the menu and the sliders; on shows the primary selected
  // primitive's kind and sizes.
  void EnableControls(bool on) override;
  bool OnCommand(qrEvent& event) override;

  // Turns the primitive into the new kind: its kind and the sizes converted
  // from the old kind's (faces and undo are the caller's).
  static void ConvertKind(ObjectP* primitive, int kind);

  qrMenu* KindMenu() const { return kindMenu.get(); }
  // Slider 0, 1 or 2 (sizes p1, p2, p3).
  qrSlider* SizeSlider(int i) const;

 private:
  void changeKind(ObjectP* primitive, int kind);

  std::unique_ptr<qrMenu> kindMenu;
  std::unique_ptr<qrSlider> size1, size2, size3;
};
