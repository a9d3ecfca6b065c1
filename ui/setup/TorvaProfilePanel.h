// TorvaProfilePanel: the base of the small panels that the object tabs show
// for the primary selected object. The owning tab tells a panel when the
// selection or its outline changes and sees every command of the panel
// first; a panel owns the controls it makes.
#pragma once

#include "ui/panels/TorvaTabBase.h"

class Object;
class Profile;

class TorvaProfilePanel : public TorvaTabBase {
 public:
  TorvaProfilePanel(qrRect& rect, qrWindow* parent) : TorvaTabBase(rect, parent) {}
  ~TorvaProfilePanel() override = default;

  // The selected object's outline changed (none: nothing selected).
  virtual void SelectionChanged(Profile* profile) = 0;
  // The primary selected object changed (none: nothing selected).
  virtual void SelectionChanged(Object* object) = 0;
  // The panel's controls for a usable selection, or not.
  virtual void EnableControls(bool on) = 0;

  // The background of the nearest ancestor with a picture.
  bool OnPaint(qrEvent& event) override;
  bool OnCommand(qrEvent&) override { return false; }
};

// A panel's place kept free for a panel still to come: it shows nothing and
// follows nothing.
class TorvaPanelHolder : public TorvaProfilePanel {
 public:
  using TorvaProfilePanel::TorvaProfilePanel;
  void SelectionChanged(Profile*) override {}
  void SelectionChanged(Object*) override {}
  void EnableControls(bool) override {}
};
