// TorvaPrefsDialog: the modal "User Preferences" dialog. Every control
// writes its preference at once (there is no Cancel: OK only closes the
// dialog); Restore puts the factory settings back, with the current
// scene's default material and object style.
#pragma once

#include <memory>
#include <vector>

#include "ui/panels/TorvaOwnedDecor.h"
#include "ui/toolkit/qrTabbedWindow.h"

class qrButton;
class qrCheckbox;
class qrControl;
class qrEditField;
class qrMenu;

class TorvaPrefsDialog : public qrTabbedWindow {
 public:
  enum eCommand : long {
    kOK = 1,
    kDefaultSetMenu = 2,
    kShadowMenu = 3,
    kSaveModeMenu = 4,
    kRestore = 7,
    kRestoreWindows = 8,
    kOffsetX = 9,
    kOffsetY = 10,
    kOffsetZ = 11,
    kFloorGridBox = 12,
    kFloorOffset = 13,
    kUndos = 14,
    kAdvancedGLBox = 15,
    kHighQualityBox = 16,
    kHideGLBox = 17,
    kKeepTexturesBox = 18,
    kTexturesECWBox = 19,
    kTexturesCompBox = 20,
    kTexturesSetupBox = 21,
    kRealtimeBox = 22,
    kHardShading = 23,
  };
  static constexpr long kWidth = 370;
  static constexpr long kHeight = 495;
  static constexpr int kMaxUndos = 49;

  // Makes the window, centres it a little above the screen's middle, makes
  // the controls from the current application's preferences and shows it.
  TorvaPrefsDialog(qrRect& frame, const char* title);
  ~TorvaPrefsDialog() override;

  // Runs the dialog modally on a frame of 370 by 495 and deletes it;
  // nothing in non-interactive use.
  static void Run();

  void GetWinTypeName(char* buf) override;
  bool OnCommand(qrEvent& event) override;
  bool OnPaint(qrEvent& event) override;

  virtual void RestoreToFactoryDefaults();
  virtual void RestoreWindows();

  // A control by its command (null when this dialog has none).
  qrControl* Control(long command) const;
  qrMenu* Menu(long command) const;
  qrEditField* Field(long command) const;
  qrCheckbox* Box(long command) const;
  const TorvaOwnedDecor& Decor() const { return decor; }

 private:
  bool Standalone() const { return standalone; }
  template <class T, class... Args>
  T* Make(Args&&... args);
  qrMenu* AddMenu(long command, long left, long top, long width);
  qrEditField* AddField(long command, long left, long top, long width);
  qrCheckbox* AddBox(long command, long left, long top, long width, const char* title, bool on);
  void AddCaption(long left, long top, long width, long height, const char* text, bool large = false);
  void AddSeparator(long top);
  void MakeControls();
  void ShowSaveMode(bool ascii);
  void ShowShadowQuality(int quality);
  void SetBox(long command, bool on);
  void SetFieldFloat(long command, double value);
  void SetFieldInt(long command, int value);

  bool standalone = false;
  TorvaOwnedDecor decor;
  std::vector<std::unique_ptr<qrControl>> controls;
};
