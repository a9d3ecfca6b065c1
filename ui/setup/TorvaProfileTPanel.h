// TorvaProfileTPanel: the panel of a 3D text's character. It shows the text
// of the character's block in a small grey box and opens the 3D-text dialog
// on the whole block with "Edit Text".
#pragma once

#include <memory>

#include "ui/setup/TorvaProfilePanel.h"

class ObjectX;
class ProfileT;
class qrButton;
class qrCaption;
class qrFill;

class TorvaProfileTPanel : public TorvaProfilePanel {
 public:
  enum eControl : long { kEditTextID = 11181 };
  // The most characters of the block's text the box shows.
  static constexpr int kShownLength = 128;

  TorvaProfileTPanel(qrRect& rect, qrWindow* parent);
  ~TorvaProfileTPanel() override;

  // The selected character's outline, or none: shows or hides the controls.
  void SelectionChanged(Profile* profile) override;
  void SelectionChanged(Object* object) override;
  void EnableControls(bool on) override;
  bool OnCommand(qrEvent& event) override;
  // Opens the 3D-text dialog on the block the outline belongs to.
  virtual void ShowTextDialog(ObjectX* object, ProfileT* outline);

  qrButton* EditButton() const { return editButton.get(); }
  qrFill* Frame() const { return frame.get(); }
  qrCaption* TextBox() const { return textBox.get(); }

 private:
  std::unique_ptr<qrButton> editButton;
  std::unique_ptr<qrFill> frame;
  std::unique_ptr<qrCaption> textBox;
};
