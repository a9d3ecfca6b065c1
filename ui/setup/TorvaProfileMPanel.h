// TorvaProfileMPanel: the panel of a layer-cycling object. It sets the
// preview frame and the frame count that every layer-cycling outline
// shares, and the selected outline's start frame, "Show before Start",
// change interval, sequence and random seed. None of it is an undo step;
// each edit redraws the preview.
#pragma once

#include <memory>

#include "ui/setup/TorvaProfilePanel.h"

class ProfileM;
class qrCheckbox;
class qrEditField;
class qrMenu;
class qrPictureButton;

class TorvaProfileMPanel : public TorvaProfilePanel {
 public:
  enum eControl : long {
    kPreviousFrameID = 11160,
    kCurrentFrameID = 11161,
    kNextFrameID = 11162,
    kTotalFramesID = 11163,
    kStartFrameID = 11165,
    kShowBeforeStartID = 11166,
    kChangeEveryID = 11167,
    kSequenceID = 11168,
    kRandomSeedID = 11169,
  };
  // The "Change every" item that asks for another interval.
  static constexpr long kCustomItem = -1;
  // The most frames the total field takes: a random order is built for
  // every frame of the range, so a mistyped count of billions would hold the
  // program for minutes and take gigabytes.
  static constexpr int kMaxTotalFrames = 1000000;

  TorvaProfileMPanel(qrRect& rect, qrWindow* parent);
  ~TorvaProfileMPanel() override;

  // The selected object's layer-cycling outline, or none: fills or dims
  // the controls.
  void SelectionChanged(Profile* profile) override;
  void SelectionChanged(Object* object) override;
  void EnableControls(bool on) override;
  bool OnCommand(qrEvent& event) override;
  // Asks for a change interval; true, with the value, when confirmed.
  virtual bool GetCustomChangeEveryValue(int* value);

  qrPictureButton* PreviousButton() const { return previousButton.get(); }
  qrPictureButton* NextButton() const { return nextButton.get(); }
  qrEditField* Field(long id) const;
  qrCheckbox* ShowBeforeStartBox() const { return showBeforeBox.get(); }
  qrMenu* ChangeMenu() const { return changeMenu.get(); }
  qrMenu* SequenceMenu() const { return sequenceMenu.get(); }

 private:
  // One field's entry: whether the viewer is redrawn.
  bool takeField(long id, ProfileM& outline);
  void takeChangeInterval(long item, ProfileM& outline);
  // The menu item of the interval, "Custom..." when the menu has none.
  void showChangeInterval(int interval);

  std::unique_ptr<qrPictureButton> previousButton, nextButton;
  std::unique_ptr<qrEditField> currentField, totalField, startField, seedField;
  std::unique_ptr<qrCheckbox> showBeforeBox;
  std::unique_ptr<qrMenu> changeMenu, sequenceMenu;
};
