// TorvaAboutDialog: the about box, a picture window with the program's
// version. Run from the plug-in's menu a click closes it; as the standalone
// application's start-up splash clicks do nothing.
#pragma once

#include <string>

#include "ui/toolkit/qrWindow.h"

class qrCaption;

class TorvaAboutDialog : public qrWindow {
 public:
  static constexpr long kPictureID = 28088;
  static constexpr long kWidth = 600;
  static constexpr long kHeight = 300;

  TorvaAboutDialog(qrRect& frame, const char* title, bool splash);
  ~TorvaAboutDialog() override;

  // The plug-in's box: shown modally until a click; nothing in
  // non-interactive use.
  static void Run();
  // The deliverable's build identifier, which Shift held while the box
  // opens adds to the version (empty until the deliverable sets it).
  static void SetBuildID(const char* id);
  // "major.minor.revision suffix" from the version resource.
  static std::string VersionText(bool withBuild);

  void GetWinTypeName(char* buf) override;
  bool OnMouseUp(qrEvent& event) override;
  bool OnPaint(qrEvent& event) override;

  bool IsSplash() const { return m_Splash; }
  const char* ShownVersion() const;

 private:
  bool m_Splash;
  qrCaption* m_Version = nullptr;
};
