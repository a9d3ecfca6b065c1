#pragma once
// The file dialog (our Navigation Services): one modal dialog for opening
// and saving, built with the Dialog Manager. It shows the folder being
// browsed, the files the caller's filter lets through, a name field when
// saving, a format pop-up when the caller gives formats and a custom area
// built from an item list resource. The caller follows it through a
// handler: its filter, the format chosen, clicks in the custom area, the
// file selected and the moment the user accepts.
//
// Each preference key remembers the last folder its dialog was in.
//
// For tests and any non-interactive use an answer can be queued: the next
// dialog then takes it instead of the user's choice, playing its format
// choice, custom-area clicks and field texts through the handler before it
// chooses the path (or cancels).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/FSSpec.h"
#include "platform/memory/MacTypes.h"
#include "platform/toolbox/Dialogs.h"

namespace platform {

enum class FileDialogKind { Open, Save };

struct FileDialogFormat {
  std::string label;  // Mac OS Roman; "-----" is a separator
  OSType code = 0;
};

struct FileDialogOptions {
  FileDialogKind kind = FileDialogKind::Open;
  // An empty title gives the dialog its kind's own: "Open" or "Save".
  std::string title, message, actionLabel = "Open", cancelLabel = "Cancel", defaultName;
  int preferenceKey = 0;
  int16_t customArea = 0;  // item list and dialog number; 0 none
  std::vector<FileDialogFormat> formats;
  int initialFormat = 0;  // index into formats
};

// What the dialog lists and how its custom area is reached.
class FileDialog;
class FileDialogHandler {
 public:
  virtual ~FileDialogHandler() = default;
  // Whether a file (not a folder) is listed: its path, name and recorded
  // type and creator (0 when none).
  virtual bool listFile(const std::string& path, const std::string& name, OSType type, OSType creator) = 0;
  virtual void started(FileDialog&) {}
  virtual void formatChosen(FileDialog&, const FileDialogFormat&) {}
  // item counts from 1 within the custom area.
  virtual void customItemHit(FileDialog&, int16_t /*item*/) {}
  virtual void fileSelected(FileDialog&, const std::string& /*path*/) {}
  // The user accepts; false keeps the dialog open.
  virtual bool accepting(FileDialog&) { return true; }
};

enum class FileDialogOutcome { Chosen, Cancelled, Failed };

struct FileDialogResult {
  FileDialogOutcome outcome = FileDialogOutcome::Cancelled;
  FSSpec spec;  // the file chosen (or to be saved)
  int format = -1;
};

// A queued answer. An empty path with cancel false fails the dialog.
struct FileDialogAnswer {
  bool cancel = false;
  std::string path;  // absolute; a save may name a file that does not exist
  int format = -1;   // a format entry to choose first (-1: keep)
  std::vector<int16_t> customClicks;
  std::vector<std::pair<int16_t, std::string>> customTexts;  // custom item, text (Mac OS Roman)
  // A pop-up of the custom area set to an entry (from 1), as the user
  // would, after the clicks.
  std::vector<std::pair<int16_t, int16_t>> customValues;
  // Called with the dialog built and the script played, before it ends.
  std::function<void(FileDialog&)> look;
};

void queueFileDialogAnswer(const FileDialogAnswer& answer);
void clearFileDialogAnswers();
size_t pendingFileDialogAnswers();

// The last folder of a preference key ("" until a dialog with it ended).
std::string fileDialogFolder(int preferenceKey);
void setFileDialogFolder(int preferenceKey, const std::string& folder);

FileDialogResult runFileDialog(const FileDialogOptions& options, FileDialogHandler& handler);

class FileDialog {
 public:
  DialogRef dialog() const { return fDialog; }
  // Custom items count from 1 within the area.
  int16_t customItem(int16_t item) const { return int16_t(fFirstCustom + item - 1); }
  int16_t customCount() const { return fCustomCount; }
  int16_t value(int16_t item) const { return GetDialogItemValue(fDialog, customItem(item)); }
  void setValue(int16_t item, int16_t v) { SetDialogItemValue(fDialog, customItem(item), v); }
  std::string text(int16_t item) const { return GetDialogItemText(fDialog, customItem(item)); }
  void setText(int16_t item, const std::string& t) { SetDialogItemText(fDialog, customItem(item), t); }
  void show(int16_t item, bool on) {
    on ? ShowDialogItem(fDialog, customItem(item)) : HideDialogItem(fDialog, customItem(item));
  }
  bool visible(int16_t item) const { return IsDialogItemVisible(fDialog, customItem(item)); }
  void enable(int16_t item, bool on) { SetDialogItemEnabled(fDialog, customItem(item), on); }
  bool enabled(int16_t item) const { return IsDialogItemEnabled(fDialog, customItem(item)); }

  int format() const { return fFormat; }
  const std::string& folder() const { return fFolder; }
  // The names listed, folders first (each ending in "/").
  const std::vector<std::string>& listed() const { return fListed; }
  std::string name() const;

 private:
  friend FileDialogResult runFileDialog(const FileDialogOptions&, FileDialogHandler&);
  friend struct FileDialogRun;
  DialogRef fDialog = nullptr;
  int16_t fFirstCustom = 0, fCustomCount = 0;
  int fFormat = -1;
  std::string fFolder;
  std::vector<std::string> fListed;
  int fSelected = -1, fScroll = 0;
};

}  // namespace platform
