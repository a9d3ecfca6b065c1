// TorvaTextDialog: the 3D-text dialog as the object manager runs it, and the
// dialog's font helpers on text blocks. The dialog's window is drawn by the
// panels, which install it here; here it is a working copy of the text
// block that whoever stands in for the user edits (the window, or a test
// through QueueRun), and the OK step that turns the edited block into
// character objects.
#pragma once

#include <functional>
#include <memory>

class SceneX;
class TextAttr;
class TextBlock;
class qrWindow;

class TorvaTextDialog {
 public:
  // Stands in for the user: edits the dialog's working text (and choices)
  // and answers true for OK, false for Cancel.
  using RunFn = std::function<bool(TorvaTextDialog&)>;
  // The next modal runs answer these, in order; without one queued (and
  // always in quiet use) a run answers Cancel without showing anything.
  static void QueueRun(RunFn run);
  static void ClearQueuedRuns();
  // The dialog's window: runs it modally on the record and answers whether
  // it ended with OK (its OK step done). Installed by the panels' start-up;
  // a queued run goes first.
  using WindowFn = bool (*)(TorvaTextDialog&);
  static void InstallWindow(WindowFn window);

  TorvaTextDialog(long x, long y, long width, long height, const char* title, TextBlock* block, const char* fontName);
  ~TorvaTextDialog();
  TorvaTextDialog(const TorvaTextDialog&) = delete;
  TorvaTextDialog& operator=(const TorvaTextDialog&) = delete;

  // Sets the dialog up again for another block.
  void Setup(TextBlock* block, const char* fontName);
  // The check of the working text's fonts with replacement and without an
  // alert; true when a font was replaced.
  bool CheckForMissingFonts();
  void SetupAgain();
  void Show();
  void Hide();
  // Runs the dialog modally until OK or Cancel. OK copies the working text
  // into the block and builds its character objects (with one undo step);
  // answers whether it closed with OK.
  bool DoModal();

  // The block the dialog edits; null once the OK step forgot it (the block
  // lost every character and was deleted).
  TextBlock* GetTextBlock() const { return block; }
  // The copy the user edits; OK puts it into the block.
  TextBlock* GetWorkingText() const { return working; }
  bool WasOK() const { return ok; }
  // The attribute the fields show and new text starts with.
  TextAttr* GetDefaultAttr() const { return defaultAttr.get(); }
  // The block as it was when the dialog opened.
  TextBlock* GetSavedText() const { return saved; }
  // The OK step: checks that the scene has the object style the characters
  // are built with before anything is written, then puts the working text
  // into the block and builds its character objects (one undo step). A
  // missing style is thrown as the failure it is, the block untouched.
  void Accept();

  // The "Center Text Block" and "Create Whitespace Objects" boxes.
  bool centre = false;
  bool createWhiteSpaces = true;
  // The window's place and size, as the text manager remembers them.
  long x = 0, y = 0, width = 0, height = 0;
  // Set by the window when the user chose to reset the objects' tweaks.
  bool resetTweaks = false;

  // The fonts of a block: every attribute's font index from its name (0
  // when not installed); the installed fonts the attributes name loaded into
  // the block's own font list; the check that reports (and with replace
  // substitutes) fonts that are not installed, false only when the user
  // cancels its alert.
  static void SetTextAttrFontIndices(TextBlock* text);
  static void PrepareTextBlockForTorva(TextBlock* text);
  static bool CheckForMissingFonts(TextBlock* text, qrWindow* parent, bool alert, bool replace);

 private:
  // The default attribute from the working text's last character.
  void TakeLastCharAttr();
  // A one-button alert, or a diagnostic in quiet use.
  static void Alert(const char* message);
  // The check of CheckForMissingFonts; answers the number of distinct
  // missing fonts, or -1 when the user cancelled the alert.
  static int CheckFonts(TextBlock* text, qrWindow* parent, bool alert, bool replace);
  // Tells of the block's loaded fonts that are not installed.
  static void AlertMissingBlockFonts(const TextBlock* text);
  // The installed-font index of a font name (0 when not installed).
  static int FontIndexOf(const char* name);
  // Two-button alert (OK, Cancel); true for OK, and in quiet use.
  static bool AlertOKCancel(qrWindow* parent, const char* message);

  TextBlock* block = nullptr;
  // The saved and the working copies live in a scene of the dialog's own,
  // so that the edited scene never holds them.
  std::unique_ptr<SceneX> scratch;
  TextBlock* saved = nullptr;
  TextBlock* working = nullptr;
  std::unique_ptr<TextAttr> defaultAttr;
  bool ok = false;
};
