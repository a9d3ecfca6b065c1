// TorvaRenderWindow: a document window that shows one rendered picture at
// full size with two scroll bars and saves it as a PICT, Targa or JPEG
// file. A picture that carries coverage (the composite flag: the first
// byte of each pixel) is shown laid over the window's background colour.
#pragma once

#include <memory>

#include "core/Color.h"
#include "ui/toolkit/qrFileSpec.h"
#include "ui/toolkit/qrWindow.h"

class Image;
class qrPicture;
class qrScrollbar;

class TorvaRenderWindow : public qrWindow {
 public:
  enum eCommand : long { kHorizontalID = 0, kVerticalID = 1 };
  // The strip along the right and bottom edges that the scroll bars take.
  static constexpr long kBarSpace = 15;
  // The interrupt code that closing the window raises, so that a render
  // still running for it stops.
  static constexpr int kClosedInterrupt = -10000;
  // What SaveRendering answers: saved, cancelled by the user, or failed
  // (no picture, a kind that is no image file, a file not written).
  enum eSaveResult : int { kSaveFailed = -1, kSaved = 0, kSaveCancelled = 1 };

  // Adopts the picture; the window is made hidden.
  TorvaRenderWindow(qrRect& rect, const char* title, qrPicture* picture, bool composite, const Color& background);
  ~TorvaRenderWindow() override;

  void GetWinTypeName(char* buf) override;
  void Activate(bool force) override;
  void Deactivate() override;
  void OnMenuSelect(long item) override;
  bool OnCommand(qrEvent& event) override;
  void GetMinSize(qrPoint& p) override;
  void GetMaxSize(qrPoint& p) override;
  bool OnPaint(qrEvent& event) override;
  bool OnDestroy(qrEvent& event) override;
  bool OnResize(qrEvent& event) override;

  virtual void RefreshWindow();
  // Replaces the picture (the old one is deleted); the scroll ranges stay.
  virtual void SetImage(qrPicture* picture);
  long GetImageWidth() const;
  long GetImageHeight() const;
  qrPicture* GetImage() const { return m_Picture; }
  bool IsComposite() const { return m_Composite; }
  qrScrollbar* HorizontalBar() const { return m_HBar.get(); }
  qrScrollbar* VerticalBar() const { return m_VBar.get(); }

  // Fits the window on the main screen below the menu bar.
  void AdjustPosSize();
  // The name the save dialog proposes: the title without an ending of a
  // full stop and three letters.
  void GetDefaultSaveName(char* out, size_t size);
  // Asks for a file of one of the kinds and writes the picture to it.
  int SaveRendering(int count, qrFileSpec::eFileTypes* kinds);
  // 0 when the file was written, -1 otherwise.
  int SaveToPICTFile(qrFileSpec& spec);
  int SaveToTGAFile(qrFileSpec& spec);
  int SaveToJPGFile(qrFileSpec& spec);

 private:
  // The bars along the bottom and right edges of the client area, with
  // ranges that reach just the picture's far edges.
  void LayOutScrollbars();
  // The picture as an image of format 1 (bottom row first): coverage kept,
  // or laid over `under` (0..1 channels) when given.
  std::unique_ptr<Image> MakeImage(const Color* under);

  bool m_Composite;
  Color m_Background;
  qrPicture* m_Picture = nullptr;
  std::unique_ptr<qrScrollbar> m_HBar;
  std::unique_ptr<qrScrollbar> m_VBar;
};
