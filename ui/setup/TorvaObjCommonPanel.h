// TorvaObjCommonPanel: the panel every object kind shows at the top of its
// right-hand tab: the object's name (renamed by editing it), the file it
// came from and the "Stats", "Reload" and "Replace" buttons.
#pragma once

#include <memory>

#include "ui/setup/TorvaProfilePanel.h"

class qrButton;
class qrCaption;
class qrEditField;
class qrFill;

class TorvaObjCommonPanel : public TorvaProfilePanel {
 public:
  enum eControl : long { kStatsID = 11150, kReloadID = 11151, kReplaceID = 11152, kNameID = 11153 };
  // The longest source file name shown.
  static constexpr int kFileNameLength = 63;

  TorvaObjCommonPanel(qrRect& rect, qrWindow* parent, bool unused);
  ~TorvaObjCommonPanel() override;

  void SelectionChanged(Profile* profile) override;
  void SelectionChanged(Object* object) override;
  void EnableControls(bool on) override;
  bool OnCommand(qrEvent& event) override;

  qrEditField* NameField() const { return nameField.get(); }
  qrButton* Button(long id) const;
  qrCaption* FileLabel() const { return fileLabel; }
  qrCaption* FileCaption() const { return fileCaption; }
  qrFill* FileLine() const { return fileLine; }

 private:
  void showStats();
  void reload();
  void replace();
  void rename();

  std::unique_ptr<qrEditField> nameField;
  std::unique_ptr<qrButton> statsButton, reloadButton, replaceButton;
  // Owned by the tab base.
  qrCaption* fileLabel = nullptr;
  qrCaption* fileCaption = nullptr;
  qrFill* fileLine = nullptr;
};
