// The file dialogs of qrFileSpec: each is the platform file dialog with its
// own handler, which filters the list, keeps the current format type and
// answers the custom area's items.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files/FileDialog.h"
#include "platform/files/TypeCreator.h"
#include "ui/toolkit/qrAlert.h"
#include "ui/toolkit/qrFileKinds.h"
#include "ui/toolkit/qrFileSpec.h"
#include "ui/toolkit/qrServiceHooks.h"

using namespace qrFileKinds;
using platform::FileDialog;
using platform::FileDialogFormat;
using platform::FileDialogKind;
using platform::FileDialogOptions;
using platform::FileDialogOutcome;
using platform::FileDialogResult;

namespace {

// A null or empty label gives the fallback, so a caller can pass null to get the usual button
// name.
std::string text(const char* s, const char* fallback) { return s && *s ? s : fallback; }

// The handlers flip their check boxes themselves and then read the value back. Any nonzero value
// counts as on and becomes 0.
void toggle(FileDialog& d, int16_t item) { d.setValue(item, int16_t(d.value(item) ? 0 : 1)); }

// Scales are held as factors and shown as percentages, so 0.5 becomes "50.00"; the accepting
// methods below divide by 100 to undo this. Even the largest float, about 3.4e38, needs fewer than
// 50 characters, so it fits the buffer.
std::string percent(float scale) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", double(scale) * 100.0);
  return buffer;
}

// The plain and composite open dialogs: item 1 switches show-all or holds
// the composite choice.
struct OpenHandler : platform::FileDialogHandler {
  // An empty list matches no file, so listFile then refuses every file until showAll is on.
  std::vector<long> kinds;
  bool composite = false;
  bool showAll = false;
  bool compositeMode = false;

  bool listFile(const std::string& path, const std::string& name, OSType type, OSType creator) override {
    return showAll ||
           OpenShowFilterProc(factsOfFile(path, name, type, creator), int(kinds.size()), kinds.data(), false);
  }
  void started(FileDialog& d) override {
    if (d.customCount() >= 1) d.setValue(1, compositeMode && composite ? 1 : 0);
  }
  void customItemHit(FileDialog& d, int16_t item) override {
    if (item != 1) return;
    // The flip comes first because the assignment below stores the new value. compositeMode picks
    // which flag the single box drives, so the composite dialog never turns showAll on.
    toggle(d, 1);
    (compositeMode ? composite : showAll) = d.value(1) != 0;
  }
};

// The artwork dialog: five option boxes, the second tied to the first.
struct ArtworkHandler : platform::FileDialogHandler {
  // With disabled set, the five boxes are greyed out and hits on them are ignored; plain makes
  // listFile skip the filter.
  bool disabled = false, secondShown = false, plain = false;
  bool options[5] = {};
  OSType currentType = code("PDF ");

  bool listFile(const std::string& path, const std::string& name, OSType type, OSType creator) override {
    return plain || OpenAIShowFilterProc(factsOfFile(path, name, type, creator), currentType);
  }
  void started(FileDialog& d) override {
    if (d.customCount() < 5) return;
    if (!secondShown) d.show(2, false);
    for (int16_t i = 1; i <= 5; ++i) {
      if (disabled) {
        d.enable(i, false);
      } else {
        d.setValue(i, options[i - 1] ? 1 : 0);
      }
    }
    // Runs after the loop to override the value box 2 got there: the box starts checked only when
    // it is shown and options 1 and 2 are both on.
    if (!disabled) d.setValue(2, secondShown && options[1] && options[0] ? 1 : 0);
  }
  void formatChosen(FileDialog&, const FileDialogFormat& f) override {
    // Type 0 makes OpenAIShowFilterProc list everything. The "All files" entry carries it, and any
    // code other than these three falls back to it.
    currentType = f.code == code("PDF ") || f.code == code("TEXT") || f.code == code("EPSF") ? f.code : 0;
  }
  void customItemHit(FileDialog& d, int16_t item) override {
    if (disabled || item < 1 || item > 5 || d.customCount() < 5) return;
    toggle(d, item);
    options[item - 1] = d.value(item) != 0;
    // Box 2 depends on box 1: turning 1 off clears 2, and turning 2 on checks 1, in both the array
    // and the dialog.
    if (item == 1 && !options[0]) {
      options[1] = false;
      d.setValue(2, 0);
    }
    if (item == 2 && options[1]) {
      options[0] = true;
      d.setValue(1, 1);
    }
  }
};

// Options 3 and 4 carry over from one artwork dialog to the next.
bool gArtworkOption3 = false, gArtworkOption4 = false;

// The stop flag follows box 1. LocateFileOpen hands it back even when no file was chosen, so a
// user can skip this image and end the asking in one step.
struct LocateHandler : platform::FileDialogHandler {
  OSType currentType = code("IMAG");
  bool stop = false;

  bool listFile(const std::string& path, const std::string& name, OSType type, OSType creator) override {
    return OpenLocateShowFilterProc(factsOfFile(path, name, type, creator), currentType);
  }
  void formatChosen(FileDialog&, const FileDialogFormat& f) override {
    // The filter treats all these codes alike. Any other code, such as the 0 of "All files",
    // leaves currentType at 0, which lists every file.
    const OSType images[] = {code("IMAG"), code("TEXT"), code("PICT"), code("TPIC"), code("JPEG"), code("8BPS")};
    currentType = 0;
    for (OSType t : images)
      if (f.code == t) currentType = t;
  }
  void customItemHit(FileDialog& d, int16_t item) override {
    if (item != 1) return;
    toggle(d, 1);
    stop = d.value(1) != 0;
  }
};

// The result is the code of the last format chosen, or the one ChooseFileSave put in currentType
// when there is no format menu.
struct SaveHandler : platform::FileDialogHandler {
  OSType currentType = 0;
  bool listFile(const std::string&, const std::string&, OSType, OSType) override { return true; }
  void formatChosen(FileDialog&, const FileDialogFormat& f) override { currentType = f.code; }
};

// Export: items 1-3 objects, 4-5 quality, 6 the scale in percent, 7 the
// option; 4 to 7 and the labels 9 to 11 hide for this system's own format.
struct ExportHandler : platform::FileDialogHandler {
  OSType currentType = 0;
  long objects = 0, quality = 0;
  bool option = false;
  float scale = 1;

  bool listFile(const std::string&, const std::string&, OSType, OSType) override { return true; }
  // Called at the start and again on a format change, so the visible items follow the current
  // format. The check against customCount skips items the area does not have.
  void showFor(FileDialog& d) {
    const bool own = currentType == code("QRO ");
    for (int16_t item : {4, 5, 6, 7, 9, 10, 11})
      if (item <= d.customCount()) d.show(item, !own);
  }
  void started(FileDialog& d) override {
    if (d.customCount() < 7) return;
    // Items count from 1 and the stored values from 0: objects 2 checks item 3, and quality 1
    // checks item 5.
    for (int16_t i = 1; i <= 3; ++i) d.setValue(i, objects == i - 1 ? 1 : 0);
    for (int16_t i = 4; i <= 5; ++i) d.setValue(i, quality == i - 4 ? 1 : 0);
    d.setText(6, percent(scale));
    d.setValue(7, option ? 1 : 0);
    showFor(d);
  }
  void formatChosen(FileDialog& d, const FileDialogFormat& f) override {
    currentType = f.code;
    if (d.customCount() >= 7) showFor(d);
  }
  void customItemHit(FileDialog& d, int16_t item) override {
    if (d.customCount() < 7) return;
    if (item >= 1 && item <= 3) {
      // The items act as radio buttons, so the whole group is set to clear the old choice. A hit
      // on item 2 stores objects 1.
      for (int16_t i = 1; i <= 3; ++i) d.setValue(i, i == item);
      objects = item - 1;
    } else if (item == 4 || item == 5) {
      for (int16_t i = 4; i <= 5; ++i) d.setValue(i, i == item);
      quality = item - 4;
    } else if (item == 7) {
      toggle(d, 7);
      option = d.value(7) != 0;
    }
  }
  bool accepting(FileDialog& d) override {
    // customItemHit does nothing for item 6, so the typed scale is read here: "50.00" gives 0.5.
    if (d.customCount() >= 6) scale = float(std::atof(d.text(6).c_str()) / 100.0);
    return true;
  }
};

// The import pop-up's entries 1 to 8.
const long kImportPopUp[8] = {kNoFormat, 0, 3, 6, 5, 1, 2, 4};

// Entries count from 1, so format 5, at index 4, is entry 5. A format that is not in the array
// gives entry 1, the one for no format. After that first entry the array follows kFormatMenuOrder.
int16_t popUpEntryOf(long format) {
  for (int16_t i = 0; i < 8; ++i)
    if (kImportPopUp[i] == format) return int16_t(i + 1);
  return 1;
}

// Import: item 1 the format pop-up, 2 the scale in percent, 3 the option.
struct ImportHandler : platform::FileDialogHandler {
  // currentType comes from the dialog's format menu and popUp from the custom area.
  // ChooseImportFileOpen returns popUp when anyFormat is true and the format of currentType
  // otherwise.
  OSType currentType = 0;
  long popUp = kNoFormat;
  bool option = false;
  float scale = 1;
  long format = 0;

  bool anyFormat() const { return currentType == code("!!!!") || currentType == code("&&&&"); }
  bool listFile(const std::string& path, const std::string& name, OSType type, OSType creator) override {
    return OpenImportShowFilterProc(factsOfFile(path, name, type, creator), currentType);
  }
  void started(FileDialog& d) override {
    if (d.customCount() < 3) return;
    // Formats 7 and 8, the two "all" choices, have no pop-up entry and start at the one for no
    // format.
    d.setValue(1, popUpEntryOf(format > 6 ? kNoFormat : format));
    popUp = kImportPopUp[d.value(1) - 1];
    d.setText(2, percent(scale));
    d.setValue(3, option ? 1 : 0);
    d.enable(1, anyFormat());
  }
  void formatChosen(FileDialog& d, const FileDialogFormat& f) override {
    if (f.code == OSType(-2)) return;  // the separator
    currentType = f.code;
    // "All files" leaves the pop-up inactive until a file says what it is.
    if (d.customCount() >= 1) d.enable(1, currentType == code("!!!!"));
  }
  // Proposes a format when a file is selected under one of the two "all" menu entries. For
  // "car.obj" formatOfFile gives 3, which is entry 3. A file it cannot place gives kNoFormat and
  // entry 1, and the pop-up is enabled so that the user can choose.
  void fileSelected(FileDialog& d, const std::string& path) override {
    if (!anyFormat() || d.customCount() < 1) return;
    const size_t slash = path.rfind('/');
    OSType type = 0, creator = 0;
    FSGetTypeCreator(path, &type, &creator);
    popUp = formatOfFile(factsOfFile(path, slash == std::string::npos ? path : path.substr(slash + 1), type, creator));
    d.setValue(1, popUpEntryOf(popUp));
    d.enable(1, true);
  }
  void customItemHit(FileDialog& d, int16_t item) override {
    if (d.customCount() < 3) return;
    // The mask keeps the index within 0 to 7 whatever value the pop-up reports; values 1 to 8 map
    // to their own entries.
    if (item == 1) popUp = kImportPopUp[(d.value(1) - 1) & 7];
    if (item == 3) {
      toggle(d, 3);
      option = d.value(3) != 0;
    }
  }
  bool accepting(FileDialog& d) override {
    if (d.customCount() >= 2) scale = float(std::atof(d.text(2).c_str()) / 100.0);
    return true;
  }
};

}  // namespace

// Runs one dialog and takes the chosen file's record.
class qrFileSpecDialogs {
 public:
  // The record is taken only on Chosen, so a cancel leaves the caller's location as it was. The
  // handler still holds what the user changed, and the calling method decides which of it to hand
  // back. Being a friend of qrFileSpec is what lets this class call takeRecord.
  static bool run(qrFileSpec& spec, const FileDialogOptions& options, platform::FileDialogHandler& handler) {
    GlobalGetReadyForModalDialog();
    const FileDialogResult result = platform::runFileDialog(options, handler);
    if (result.outcome != FileDialogOutcome::Chosen) return false;
    spec.takeRecord(result.spec);
    return true;
  }
};

namespace {

FileDialogOptions openOptions(const char* title, const char* prompt, const char* action, const char* cancel, int key,
                              int16_t area) {
  FileDialogOptions o;
  o.title = title;
  o.message = prompt ? prompt : "";
  o.actionLabel = text(action, "Open");
  o.cancelLabel = text(cancel, "Cancel");
  o.preferenceKey = key;
  o.customArea = area;
  return o;
}

// A null kinds pointer gives an empty list whatever the count says.
std::vector<long> kindList(int count, qrFileSpec::eFileTypes* kinds) {
  std::vector<long> list;
  for (int i = 0; kinds && i < count; ++i) list.push_back(kinds[i]);
  return list;
}

}  // namespace

bool qrFileSpec::ChooseFileOpen(int count, eFileTypes* kinds, char* prompt, char* openLabel, char* cancelLabel) {
  OpenHandler handler;
  handler.kinds = kindList(count, kinds);
  return qrFileSpecDialogs::run(*this, openOptions("Open File", prompt, openLabel, cancelLabel, 2, 3137), handler);
}

bool qrFileSpec::ChooseFileOpenWithComposite(int count, eFileTypes* kinds, char* prompt, char* openLabel,
                                             char* cancelLabel, bool* composite) {
  OpenHandler handler;
  handler.kinds = kindList(count, kinds);
  handler.compositeMode = true;
  handler.composite = composite && *composite;
  const bool chosen =
      qrFileSpecDialogs::run(*this, openOptions("Open File", prompt, openLabel, cancelLabel, 2, 3139), handler);
  // Written back after a cancel too, so the caller's flag follows the box whatever the outcome.
  if (composite) *composite = handler.composite;
  return chosen;
}

bool qrFileSpec::ChooseAIFileOpen(char* prompt, bool optionsDisabled, bool secondOptionShown, bool* option1,
                                  bool* option2, bool* option3, bool* option4, bool* option5, bool plainChooser,
                                  OpaqueWindowPtr**) {
  ArtworkHandler handler;
  handler.disabled = optionsDisabled;
  handler.secondShown = secondOptionShown;
  handler.plain = plainChooser;
  handler.options[0] = option1 && *option1;
  handler.options[1] = option2 && *option2;
  // Options 3 and 4 start from the previous dialog and option 5 starts on; the caller's values for
  // these three are not read.
  handler.options[2] = gArtworkOption3;
  handler.options[3] = gArtworkOption4;
  handler.options[4] = true;
  FileDialogOptions o = openOptions("Select Artwork", prompt, "Select", "Cancel", 1, 3133);
  if (!plainChooser)
    o.formats = {
        {"Illustrator\xA8 files", code("PDF ")}, {"Illustrator\xA8 EPSF files", code("EPSF")}, {"All files", 0}};
  const bool chosen = qrFileSpecDialogs::run(*this, o, handler);
  // These two are kept even after a cancel. The caller's options change only when a file was
  // chosen and the dialog was neither plain nor had its options disabled.
  gArtworkOption3 = handler.options[2];
  gArtworkOption4 = handler.options[3];
  if (chosen && !plainChooser && !optionsDisabled) {
    bool* out[5] = {option1, option2, option3, option4, option5};
    for (int i = 0; i < 5; ++i)
      if (out[i]) *out[i] = handler.options[i];
  }
  return chosen;
}

bool qrFileSpec::LocateFileOpen(int, eFileTypes*, char* prompt, bool& stopAsking) {
  LocateHandler handler;
  FileDialogOptions o = openOptions("Open File", prompt, "Open", "Skip", 6, 3136);
  o.formats = {{"Image files", code("IMAG")}, {"All files", 0}};
  const bool chosen = qrFileSpecDialogs::run(*this, o, handler);
  stopAsking = handler.stop;
  return chosen;
}

bool qrFileSpec::ChooseFileSave(int count, eFileTypes* kinds, char* prompt, char* defaultName, eFileTypes* chosenKind,
                                int* kindIndex) {
  const std::vector<long> list = kindList(count, kinds);
  SaveHandler handler;
  FileDialogOptions o;
  o.kind = FileDialogKind::Save;
  o.message = prompt ? prompt : "";
  o.actionLabel = "Save";
  o.defaultName = defaultName ? defaultName : "";
  o.preferenceKey = 3;
  // A null index, or one outside the list, starts at the first kind.
  const int start = kindIndex && *kindIndex >= 0 && *kindIndex < int(list.size()) ? *kindIndex : 0;
  if (list.size() >= 2) {
    for (size_t i = 0; i < list.size(); ++i)
      o.formats.push_back({kindSaveLabel(list[i], int(i), list[0]), kindTypeCode(list[i])});
    o.initialFormat = start;
  }
  handler.currentType = list.empty() ? code("TEXT") : kindTypeCode(list[size_t(start)]);
  if (!qrFileSpecDialogs::run(*this, o, handler)) return false;
  // Kinds that share a type code cannot be told apart here: kind 1 comes back as 2, and the text
  // kinds as 20. The index becomes the first list position with the chosen code.
  if (chosenKind) *chosenKind = eFileTypes(kindForTypeCode(handler.currentType));
  if (kindIndex) {
    for (size_t i = 0; i < list.size(); ++i)
      if (kindTypeCode(list[i]) == handler.currentType) {
        *kindIndex = int(i);
        break;
      }
  }
  return true;
}

bool qrFileSpec::ChooseExportFileSave(char* prompt, eExportTypes& format, eExportObjects& objects,
                                      eExportQuality& quality, bool& option, float& scale, bool otherLayout) {
  ExportHandler handler;
  handler.currentType = formatTypeCode(format);
  handler.objects = objects;
  handler.quality = quality;
  handler.option = option;
  handler.scale = scale;
  FileDialogOptions o;
  o.kind = FileDialogKind::Save;
  o.title = "Export Object(s)";
  o.message = prompt ? prompt : "";
  o.actionLabel = "Export";
  o.preferenceKey = 4;
  o.customArea = otherLayout ? 3138 : 3134;
  // Menu positions differ from format numbers: format 3 sits at position 1. The loop also finds
  // the position of the starting format.
  for (int i = 0; i < kExportFormatCount; ++i) {
    const long f = kFormatMenuOrder[i];
    o.formats.push_back({formatMenuLabel(f), formatTypeCode(f)});
    if (f == format) o.initialFormat = i;
  }
  // The reference arguments are set only after this test, so a cancel leaves them all unchanged.
  if (!qrFileSpecDialogs::run(*this, o, handler)) return false;
  format = eExportTypes(formatForTypeCode(handler.currentType));
  objects = eExportObjects(handler.objects);
  quality = eExportQuality(handler.quality);
  option = handler.option;
  scale = handler.scale;
  return true;
}

bool qrFileSpec::ChooseImportFileOpen(char* prompt, eExportTypes& format, float& scale, bool& option) {
  // Repeats until a format is known or the user cancels. Each round builds a new handler from the
  // caller's variables, and option and scale are stored before the format is checked, so they
  // carry over into the next round.
  for (;;) {
    ImportHandler handler;
    handler.format = format;
    handler.currentType = formatTypeCode(format);
    handler.option = option;
    handler.scale = scale;
    FileDialogOptions o = openOptions("Import Object(s)", prompt, "Import", "Cancel", 5, 3135);
    o.formats = {{formatMenuLabel(kAllAcceptable), code("!!!!")},
                 {formatMenuLabel(kAllFiles), code("&&&&")},
                 {"-----", OSType(-2)}};
    // The formats follow two "all" rows and the separator, hence the 3 added below: format 5 is at
    // index 3 of kFormatMenuOrder and gives row 6.
    o.initialFormat = format == kAllAcceptable ? 0 : format == kAllFiles ? 1 : 0;
    for (int i = 0; i < kExportFormatCount; ++i) {
      const long f = kFormatMenuOrder[i];
      o.formats.push_back({formatMenuLabel(f), formatTypeCode(f)});
      if (f == format) o.initialFormat = i + 3;
    }
    if (!qrFileSpecDialogs::run(*this, o, handler)) return false;
    option = handler.option;
    scale = handler.scale;
    // A format chosen in the menu is taken as it stands. Under an "all" entry the pop-up decides,
    // and no format there leads to the alert and another round.
    if (!handler.anyFormat()) {
      format = eExportTypes(formatForTypeCode(handler.currentType));
      return true;
    }
    if (handler.popUp != kNoFormat) {
      format = eExportTypes(handler.popUp);
      return true;
    }
    qrShowAlert("No file format selected - Please try again.");
  }
}
