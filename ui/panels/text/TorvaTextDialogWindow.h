// TorvaTextDialogWindow: the window of the 3D-text dialog. A modal,
// resizable window with a font menu, five alignment buttons, two options,
// seven value rows (field, spinner and preset menu), a wrap-width marker,
// the text box with two scroll bars, and OK and Cancel. It edits the
// object manager's dialog record (app/objects/TorvaTextDialog): OK hands
// the box's text to the record's OK step; Cancel leaves the block as it
// was.
#pragma once

#include <memory>
#include <vector>

#include "ui/toolkit/qrTabbedWindow.h"

class TextAttr;
class TextBlock;
class TorvaTextDialog;
class TorvaTextEdit;
class qrButton;
class qrCaption;
class qrCheckbox;
class qrEditField;
class qrMenu;
class qrPictureButton;
class qrScrollButton;
class qrScrollbar;
class qrWidthMarker;

class TorvaTextDialogWindow : public qrTabbedWindow {
 public:
  enum eID : long {
    kOK = 1,
    kCancel = 2,
    kFontMenu = 3,
    kAlignLeft = 4,  // through 8: left, centred, right, justified, justified all
    kCentre = 10,
    kWhitespace = 11,
    kSize = 12,  // fields; each row's preset menu is the next id
    kLeading = 14,
    kSpacing = 16,
    kWidthScale = 18,
    kHeightScale = 20,
    kBaseShift = 22,
    kKerning = 24,
    kMarker = 26,
    kTextBox = 27,
    kHScroll = 28,
    kVScroll = 29,
    kGrowBox = 30,
  };
  static constexpr int kMinWidth = 575, kMinHeight = 150;
  static constexpr int kBar = 16;
  // The preset item that stands for 0 and the automatic leading.
  static constexpr long kZeroItem = -25000;
  static constexpr long kAutoItem = -1000;
  // The placeholder pictures: alignment buttons off and on, the grow box,
  // the spinners.
  static constexpr long kAlignPictureOff = 29001, kAlignPictureOn = 29006, kGrowPicture = 29011,
                        kSpinnerPicture = 29012;

  // The window for the record's block at the record's place and size.
  explicit TorvaTextDialogWindow(TorvaTextDialog& dialog);
  ~TorvaTextDialogWindow() override;

  void GetWinTypeName(char* buf) override;
  bool OnCommand(qrEvent& event) override;
  bool OnPaint(qrEvent& event) override;
  bool OnMouseDown(qrEvent& event) override;
  bool OnMouseUp(qrEvent& event) override;
  bool OnMouseMove(qrEvent& event) override;
  bool OnKeyDown(qrEvent& event) override;
  void GetMinSize(qrPoint& p) override;

  // Runs the window modally until OK or Cancel; true after OK.
  bool Run();
  // The record's run through this window (installed by the panels).
  static bool RunFor(TorvaTextDialog& dialog);

  void SetupValueInterface();
  void SetupScrollbars(bool followCaret);
  void SetupInterface(int width, int height);
  // A new window size, never below the minimum, laid out again.
  void ResizeTo(int width, int height);

  // Whether the edit moves any character of the block as it was, or changes
  // an attribute that places one: what makes the tweak question worth asking.
  bool LayoutChanged();
  // Stands for the tracks' answer on whether the block's objects carry pose
  // tweaks.
  void SetTweaks(bool on) { m_Tweaks = on; }
  bool WasOK() const { return m_OK; }

  TorvaTextEdit& Box() { return *m_Box; }
  qrEditField& Field(long id);
  qrMenu& FontMenu() { return *m_FontMenu; }
  qrScrollbar& HScroll() { return *m_HScroll; }
  qrScrollbar& VScroll() { return *m_VScroll; }
  qrWidthMarker& Marker() { return *m_Marker; }
  TextAttr& DefaultAttr();

 private:
  struct Row {
    long id;
    std::unique_ptr<qrCaption> caption;
    std::unique_ptr<qrEditField> field;
    std::unique_ptr<qrScrollButton> spinner;
    std::unique_ptr<qrMenu> presets;
  };
  void buildControls();
  void addRow(long id, int stringNumber, int captionX, int y, int captionWidth, int fieldX,
              const std::vector<long>& presets, double up, double upShift);
  Row* rowOf(long id);
  void okStep();
  void cancelStep();
  void fontChosen();
  void alignmentPressed(int alignment);
  void fieldChanged(long id);
  void presetChosen(long menuId);
  void markerMoved(long code);
  void boxChanged(long code);
  void scrolled(qrScrollbar& bar, long part);
  void showLeading();
  void setAlignmentButtons(int alignment);
  void focusBox();
  void scrollToText();
  // Whether the installed font at list index `index` can be read.
  static bool fontUsable(int index);

  TorvaTextDialog& m_Dialog;
  bool m_OK = false;
  bool m_Tweaks = false;
  int m_Alignment = 1;
  int m_SavedMaxWidth = 0;
  std::unique_ptr<qrMenu> m_FontMenu;
  std::unique_ptr<qrPictureButton> m_AlignButtons[5];
  std::unique_ptr<qrCheckbox> m_CentreBox, m_WhitespaceBox;
  std::vector<std::unique_ptr<Row>> m_Rows;
  std::unique_ptr<qrButton> m_OKButton, m_CancelButton;
  std::unique_ptr<qrWidthMarker> m_Marker;
  std::unique_ptr<TorvaTextEdit> m_Box;
  std::unique_ptr<qrScrollbar> m_HScroll, m_VScroll;
  std::unique_ptr<qrPictureButton> m_GrowBox;
  // A press in the grow box resizes until the release.
  bool m_Growing = false;
  qrPoint m_GrowStart;
  long m_GrowWidth = 0, m_GrowHeight = 0;
};
