// TorvaCompressionDialog: the movie compression settings asked for before a
// movie render: the compressor, the colour depth, the frame rate and the
// key-frame rate. OK takes the settings only when the rates are numbers a
// movie can use; anything else leaves the dialog open for another try.
#pragma once

#include <memory>

#include "platform/movies/MovieWriter.h"
#include "ui/toolkit/qrWindow.h"

class qrButton;
class qrCaption;
class qrEditField;
class qrMenu;

class TorvaCompressionDialog : public qrWindow {
 public:
  enum eCommand : long {
    kOKID = 1,
    kCancelID = 2,
    kCompressorID = 3,
    kDepthID = 4,
    kFrameRateID = 5,
    kKeyFrameID = 6,
  };
  // The items of the two pop-ups.
  enum eItem : long { kAnimationItem = 1, kPNGItem = 2, kMillionsItem = 24, kMillionsPlusItem = 32 };
  static constexpr double kMaxFrameRate = 1000.0;
  static constexpr long kWidth = 300, kHeight = 170;

  // A dialog answer queued for non-interactive use: the next Run takes it
  // instead of showing the dialog.
  struct Answer {
    bool cancel = false;
    MovieWriter::Settings settings;
  };
  static void QueueAnswer(const Answer& answer);
  static void ClearAnswers();

  // Asks for the settings, starting from those given; false when the user
  // cancelled. Without a user to ask (a quiet application, or a headless
  // screen with no answer queued) the settings given are taken as they are.
  static bool Run(MovieWriter::Settings& settings);

  // Shows the settings; the caller runs the modal loop and deletes it.
  // After OK, *answer holds the settings and ok() is true.
  TorvaCompressionDialog(qrRect& rect, MovieWriter::Settings* answer);
  ~TorvaCompressionDialog() override;

  void GetWinTypeName(char* buf) override;
  bool OnCommand(qrEvent& event) override;
  bool OnPaint(qrEvent& event) override;

  bool ok() const { return m_OKed; }
  qrMenu* CompressorMenu() const { return m_Compressor.get(); }
  qrMenu* DepthMenu() const { return m_Depth.get(); }
  qrEditField* FrameRateField() const { return m_FrameRate.get(); }
  qrEditField* KeyFrameField() const { return m_KeyFrame.get(); }
  qrButton* OKButton() const { return m_OK.get(); }
  qrButton* CancelButton() const { return m_Cancel.get(); }

 private:
  void addCaption(long left, long top, long width, const char* text);

  MovieWriter::Settings* m_Answer;
  bool m_OKed = false;
  std::unique_ptr<qrMenu> m_Compressor;
  std::unique_ptr<qrMenu> m_Depth;
  std::unique_ptr<qrEditField> m_FrameRate;
  std::unique_ptr<qrEditField> m_KeyFrame;
  std::unique_ptr<qrCaption> m_Captions[4];
  std::unique_ptr<qrButton> m_OK;
  std::unique_ptr<qrButton> m_Cancel;
};
