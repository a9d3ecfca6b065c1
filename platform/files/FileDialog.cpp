/*
 * Runs the dialogs that choose a file to open or save, with a folder list, an optional format
 * pop-up and an optional custom area. runFileDialog builds a FileDialogRun, tells the handler it
 * has started, then lets the oldest queued answer (play) or the user (interact) drive it; both end
 * in finish, which checks the path and fills the result. The list drawing and the event filter are
 * static callbacks that find the run through FileDialogRun::current. The handler decides which
 * files are listed and may refuse a choice. Folders are remembered by preference key, in memory
 * only.
 */
#include "platform/files/FileDialog.h"

#include <algorithm>
#include <deque>
#include <map>

#include "platform/files/FileCatalog.h"
#include "platform/files/FolderManager.h"
#include "platform/files/TypeCreator.h"
#include "platform/quickdraw/QuickDraw.h"
#include "platform/toolbox/EventManager.h"
#include "platform/toolbox/MacKeyCodes.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/Windows.h"

namespace platform {
namespace {

std::deque<FileDialogAnswer>& answers() {
  static std::deque<FileDialogAnswer> queue;
  return queue;
}

std::map<int, std::string>& folders() {
  static std::map<int, std::string> remembered;
  return remembered;
}

// The fixed items; the custom area's follow them.
enum : int16_t {
  // Counted from 1 in the order of the items list in build; the two have to be changed together.
  kAction = 1,
  kCancel,
  kMessage,
  kFolder,
  kList,
  kUp,
  kNameLabel,
  kName,
  kFormat,
  kFixedItems = kFormat
};
constexpr int16_t kWidth = 520, kListTop = 54, kListHeight = 192, kRowHeight = 16, kMargin = 12;
// The list's scroll strip along its right side: an arrow box at each end.
constexpr int16_t kScrollWidth = 16;
// The number of the pop-up menus the dialog shows for its pop-up items.
constexpr int16_t kPopUpMenuID = 3130;

// The list's rows and its scroll strip within the list item's box.
Rect rowsBox(const Rect& list) { return Rect{list.top, list.left, list.bottom, int16_t(list.right - kScrollWidth)}; }
Rect stripBox(const Rect& list) { return Rect{list.top, int16_t(list.right - kScrollWidth), list.bottom, list.right}; }
// Four pixels go to the space above and below the rows: a box 192 high gives (192 - 4) / 16 = 11
// full rows.
int visibleRows(const Rect& list) { return std::max(1, (list.bottom - list.top - 4) / kRowHeight); }

// The least pop-up menu the dialog needs, until the toolkit has its own
// menu control: a pop-up item's entries shown as a menu over the item, the
// current entry under the mouse, followed until the button is released.
// "-----" entries are dividers. Answers the entry chosen (from 1), 0 for none.
int16_t popUpChoice(DialogRef dialog, int16_t number) {
  MenuRef menu = NewMenu(kPopUpMenuID, reinterpret_cast<const unsigned char*>("\0"));
  const std::string entries = GetDialogItemText(dialog, number);
  // Splits the item's text at each '|'. A divider takes a number too, so with "A|-----|B" choosing
  // B answers 3.
  for (size_t start = 0;;) {
    const size_t bar = entries.find('|', start);
    platform::MenuItem entry;
    entry.text = entries.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    if (entry.text == "-----") entry.text = "-", entry.enabled = false;
    menu->items.push_back(entry);
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  Rect box;
  GetDialogItemBox(dialog, number, &box);
  const WindowRef w = GetDialogWindow(dialog);
  // The item's box is in window coordinates and the menu wants screen ones, so the corner of the
  // window's content is added.
  const long choice = PopUpMenuSelect(menu, int16_t(box.top + w->content.top), int16_t(box.left + w->content.left),
                                      GetDialogItemValue(dialog, number));
  DisposeMenu(menu);
  return choice == 0 ? 0 : int16_t(choice & 0xFFFF);
}

// Labels must hold no '|', as popUpChoice splits there.
std::string joinEntries(const std::vector<FileDialogFormat>& formats) {
  std::string entries;
  for (size_t i = 0; i < formats.size(); ++i) entries += (i ? "|" : "") + formats[i].label;
  return entries;
}

DialogItemTemplate item(DialogItemKind kind, int16_t l, int16_t t, int16_t r, int16_t b, const std::string& text) {
  DialogItemTemplate it;
  it.kind = kind;
  it.box = Rect{t, l, b, r};
  it.text = text;
  return it;
}

}  // namespace

// One dialog while it runs: the state its list drawing and filter reach.
struct FileDialogRun {
  FileDialog view;
  const FileDialogOptions& options;
  FileDialogHandler& handler;
  // Where the last mouse press fell, in window coordinates once it hit the dialog's content.
  // interact needs it because ModalDialog gives only the item number.
  Point lastClick = {0, 0};
  uint32_t lastClickTime = 0;

  static FileDialogRun* current;

  FileDialogRun(const FileDialogOptions& o, FileDialogHandler& h) : options(o), handler(h) {}

  // Lays the dialog out from the top down, moving y past each row in use. A Save dialog with
  // formats and no custom area has the name at 256, the formats at 284 and the buttons at 322, in
  // a window 354 high. False when the dialog cannot be made.
  bool build(int16_t* areaHeight) {
    std::vector<DialogItemTemplate> custom;
    Rect area = {0, 0, 0, 0};
    if (options.customArea != 0) {
      DialogTemplate dlog;
      // An area that cannot be read leaves the dialog without it.
      if (!readDialogTemplate(makeResType("DLOG"), options.customArea, dlog) ||
          !readItemList(options.customArea, custom))
        custom.clear();
      else
        area = dlog.bounds;
    }
    const bool save = options.kind == FileDialogKind::Save;
    const bool formats = !options.formats.empty();
    int16_t y = kListTop + kListHeight + 10;
    // The two buttons get placeholder boxes, because their row depends on the height of the custom
    // area; they are placed below. Open shows no name row, so its format pop-up takes that place.
    std::vector<DialogItemTemplate> items = {
        item(DialogItemKind::Button, 0, 0, 90, 20, options.actionLabel),
        item(DialogItemKind::Button, 0, 0, 90, 20, options.cancelLabel),
        item(DialogItemKind::StaticText, kMargin, 8, kWidth - kMargin, 26, options.message),
        item(DialogItemKind::StaticText, kMargin, 30, kWidth - 80, 48, ""),
        item(DialogItemKind::User, kMargin, kListTop, kWidth - kMargin, kListTop + kListHeight, ""),
        item(DialogItemKind::Button, kWidth - 70, 28, kWidth - kMargin, 48, "Up"),
        item(DialogItemKind::StaticText, kMargin, y, 70, int16_t(y + 18), "Name:"),
        item(DialogItemKind::EditText, 76, y, kWidth - kMargin - 3, int16_t(y + 18), options.defaultName),
        item(DialogItemKind::PopUp, 76, int16_t(y + (save ? 28 : 0)), kWidth - 160, int16_t(y + (save ? 48 : 20)),
             joinEntries(options.formats)),
    };
    if (save) y = int16_t(y + 28);
    if (formats) y = int16_t(y + 28);
    const int16_t customTop = y;
    *areaHeight = int16_t(area.bottom - area.top);
    y = int16_t(y + *areaHeight + 10);
    items[kAction - 1].box = Rect{y, kWidth - 102, int16_t(y + 20), kWidth - kMargin};
    items[kCancel - 1].box = Rect{y, kWidth - 204, int16_t(y + 20), kWidth - 114};
    Rect bounds = {0, 0, int16_t(y + 32), kWidth};
    const Rect screen = GetMainDevice()->gdRect;
    OffsetRect(&bounds, int16_t((screen.right - screen.left - kWidth) / 2), int16_t(screen.top + 40));
    // A window with an empty title bar would not say what it is for.
    const std::string title = !options.title.empty() ? options.title : save ? "Save" : "Open";
    view.fDialog = NewItemDialog(&bounds, title, false, movableDBoxProc, items);
    if (!view.fDialog) return false;
    view.fFirstCustom = AppendDialogItems(view.fDialog, custom, kMargin, customTop);
    view.fCustomCount = int16_t(custom.size());
    if (!save) {
      // Items not in use are hidden and not left out, so the fixed item numbers stay right.
      HideDialogItem(view.fDialog, kNameLabel);
      HideDialogItem(view.fDialog, kName);
      SelectDialogItemText(view.fDialog, 0);
    }
    if (!formats) HideDialogItem(view.fDialog, kFormat);
    if (formats) {
      // fFormat counts from 0 and the pop-up's value from 1. An initial format outside the list
      // becomes the first.
      view.fFormat = options.initialFormat >= 0 && size_t(options.initialFormat) < options.formats.size()
                         ? options.initialFormat
                         : 0;
      SetDialogItemValue(view.fDialog, kFormat, int16_t(view.fFormat + 1));
    }
    SetDialogDefaultItem(view.fDialog, kAction);
    SetDialogCancelItem(view.fDialog, kCancel);
    SetDialogUserItemProc(view.fDialog, kList, drawList);
    // The remembered folder is tried first, then Documents, then the current folder.
    std::string start = fileDialogFolder(options.preferenceKey);
    if (start.empty() || FSGetItemKind(start) != FSItemKind::Folder)
      FindFolder(FSKnownFolder::Documents, false, &start);
    if (FSGetItemKind(start) != FSItemKind::Folder) start = FSCurrentFolder();
    enter(start);
    return true;
  }

  // Selection and scroll are row numbers of the old list, so they are reset before the new folder
  // is listed.
  void enter(const std::string& folder) {
    view.fFolder = folder;
    view.fSelected = -1;
    view.fScroll = 0;
    relist();
  }

  // Folders come first, then the files the handler lets through, each group in FSListFolder's
  // sorted order. A folder is marked by a trailing slash, which no file name can hold; selecting,
  // drawing and opening tell folders by it. Names starting with a dot are left out.
  void relist() {
    view.fListed.clear();
    std::vector<std::string> names, files;
    FSListFolder(view.fFolder, &names);
    for (const std::string& n : names) {
      if (n.empty() || n[0] == '.') continue;
      const std::string path = FSJoinPath(view.fFolder, n);
      const FSItemKind kind = FSGetItemKind(path);
      if (kind == FSItemKind::Folder) {
        view.fListed.push_back(n + "/");
      } else {
        OSType type = 0, creator = 0;
        FSGetTypeCreator(path, &type, &creator);
        if (handler.listFile(path, n, type, creator)) files.push_back(n);
      }
    }
    view.fListed.insert(view.fListed.end(), files.begin(), files.end());
    SetDialogItemText(view.fDialog, kFolder, view.fFolder);
    redrawList();
  }

  void redrawList() {
    Rect box;
    GetDialogItemBox(view.fDialog, kList, &box);
    InvalWindowRect(GetDialogWindow(view.fDialog), &box);
  }

  int rowsInView() const {
    Rect box;
    GetDialogItemBox(view.fDialog, kList, &box);
    return visibleRows(box);
  }

  // Shows the rows from first on, kept within the list.
  void scrollTo(int first) {
    // With 20 entries and 11 rows the highest first row is 9, so the view stops at the list's end.
    // A list that fits gives 0.
    const int most = std::max(0, int(view.fListed.size()) - rowsInView());
    const int to = std::clamp(first, 0, most);
    if (to == view.fScroll) return;
    view.fScroll = to;
    redrawList();
  }

  // Scrolls only as far as needed: row 15 with 11 rows in view from 0 scrolls to 5, which makes it
  // the last row shown.
  void keepInView(int row) {
    if (row < view.fScroll)
      scrollTo(row);
    else if (row >= view.fScroll + rowsInView())
      scrollTo(row - rowsInView() + 1);
  }

  // A click in the scroll strip: the arrows move one row, the track above
  // or below the thumb a page.
  void clickStrip(const Rect& list, Point at) {
    const Rect strip = stripBox(list);
    const int page = std::max(1, rowsInView() - 1);
    if (at.v < strip.top + kScrollWidth) {
      scrollTo(view.fScroll - 1);
    } else if (at.v >= strip.bottom - kScrollWidth) {
      scrollTo(view.fScroll + 1);
    } else {
      // Above or below the middle of the rows in view.
      const int count = std::max<int>(1, int(view.fListed.size()));
      const int span = strip.bottom - strip.top - 2 * kScrollWidth;
      // About where drawStrip has the middle of the thumb, counted in half rows to stay in whole
      // numbers. With the strip from 54 to 246, 20 entries and rows 0 to 10 in view it is 70 + 160
      // * 11 / 40 = 114.
      const int middle = strip.top + kScrollWidth + span * (2 * view.fScroll + rowsInView()) / (2 * count);
      scrollTo(view.fScroll + (at.v < middle ? -page : page));
    }
  }

  // Up and down arrows, page up and down, home and end move the selection
  // through the list and keep it in view. False for any other key.
  bool moveSelection(char key) {
    const int count = int(view.fListed.size()), page = std::max(1, rowsInView() - 1);
    // In an empty list the arrows are taken but do nothing; other keys go on to the standard
    // filter.
    if (count == 0) return key == kUpArrowCharCode || key == kDownArrowCharCode;
    const int at = view.fSelected;
    int to;
    switch (key) {
      // With nothing selected, up starts at the last row and down at the first (-1 + 1 = 0).
      case kUpArrowCharCode: to = at < 0 ? count - 1 : at - 1; break;
      case kDownArrowCharCode: to = at + 1; break;
      case kPageUpCharCode: to = (at < 0 ? 0 : at) - page; break;
      case kPageDownCharCode: to = (at < 0 ? 0 : at) + page; break;
      case kHomeCharCode: to = 0; break;
      case kEndCharCode: to = count - 1; break;
      default: return false;
    }
    to = std::clamp(to, 0, count - 1);
    if (to != at) select(to);
    // Also done when the selection stays the same, to bring back a row that was scrolled away.
    keepInView(to);
    return true;
  }

  void chooseFormat(int index) {
    if (index < 0 || size_t(index) >= options.formats.size()) return;
    view.fFormat = index;
    SetDialogItemValue(view.fDialog, kFormat, int16_t(index + 1));
    // The handler hears of the format before the list is rebuilt, so that its listFile can answer
    // for the new one.
    handler.formatChosen(view, options.formats[size_t(index)]);
    relist();
  }

  // Marks a row and tells the handler when it is a file; a Save dialog also takes over the file's
  // name. Selecting a folder leaves the typed name alone, and a row outside the list changes
  // nothing.
  void select(int row) {
    if (row < 0 || size_t(row) >= view.fListed.size()) return;
    view.fSelected = row;
    const std::string& n = view.fListed[size_t(row)];
    if (n.back() != '/') {
      if (options.kind == FileDialogKind::Save) SetDialogItemText(view.fDialog, kName, n);
      handler.fileSelected(view, FSJoinPath(view.fFolder, n));
    }
    redrawList();
  }

  static void drawList(DialogRef dialog, int16_t item) {
    FileDialogRun* run = current;
    if (!run) return;
    Rect list;
    GetDialogItemBox(dialog, item, &list);
    const Rect box = rowsBox(list);
    const RGBColor white = {0xFFFF, 0xFFFF, 0xFFFF}, black = {0, 0, 0}, select = {0xBBBB, 0xCCCC, 0xEEEE},
                   folder = {0x2222, 0x3333, 0x8888};
    RGBForeColor(&white);
    PaintRect(&list);
    RGBForeColor(&black);
    FrameRect(&list);
    drawStrip(stripBox(list), run->view);
    const int rows = visibleRows(list);
    const auto& listed = run->view.fListed;
    for (int r = 0; r < rows && size_t(run->view.fScroll + r) < listed.size(); ++r) {
      const int index = run->view.fScroll + r;
      // The 2 pixels above the first row are also taken off in interact when a click is turned
      // into a row; the two must agree.
      Rect row = {int16_t(box.top + 2 + r * kRowHeight), int16_t(box.left + 1),
                  int16_t(box.top + 2 + (r + 1) * kRowHeight), int16_t(box.right - 1)};
      if (index == run->view.fSelected) {
        RGBForeColor(&select);
        PaintRect(&row);
      }
      const std::string& n = listed[size_t(index)];
      RGBForeColor(n.back() == '/' ? &folder : &black);
      MoveTo(int16_t(row.left + 6), int16_t(row.bottom - 4));
      DrawText(n.data(), 0, int16_t(std::min<size_t>(n.size(), 255)));
    }
    RGBForeColor(&black);
  }

  // The scroll strip: arrow boxes at both ends and, when the list is longer
  // than its box, a thumb whose place and length show the rows in view.
  static void drawStrip(const Rect& strip, const FileDialog& view) {
    const RGBColor track = {0xDDDD, 0xDDDD, 0xDDDD}, thumb = {0x8888, 0x8888, 0x9999}, black = {0, 0, 0};
    RGBForeColor(&track);
    PaintRect(&strip);
    RGBForeColor(&black);
    FrameRect(&strip);
    const Rect up = {strip.top, strip.left, int16_t(strip.top + kScrollWidth), strip.right};
    const Rect down = {int16_t(strip.bottom - kScrollWidth), strip.left, strip.bottom, strip.right};
    FrameRect(&up);
    FrameRect(&down);
    for (int d = 0; d < 4; ++d) {  // small triangles, drawn row by row
      const int16_t cx = int16_t((strip.left + strip.right) / 2);
      MoveTo(int16_t(cx - d), int16_t(up.top + 5 + d));
      LineTo(int16_t(cx + d), int16_t(up.top + 5 + d));
      MoveTo(int16_t(cx - d), int16_t(down.bottom - 6 - d));
      LineTo(int16_t(cx + d), int16_t(down.bottom - 6 - d));
    }
    // Only the height of this box counts: it gives visibleRows the same number of rows as the list
    // itself.
    const Rect list = {strip.top, int16_t(strip.left - 1), strip.bottom, strip.right};
    const int rows = visibleRows(list), count = int(view.fListed.size());
    if (count <= rows) return;
    const int span = (down.top - up.bottom);
    // At least 8 high, so that the thumb can still be seen in a long list. With the strip from 54
    // to 246, 20 entries and 11 rows it is 88 long, and scrolled to the end it starts at 70 + 72 *
    // 9 / 9 = 142.
    const int length = std::max(8, span * rows / count);
    const int top = up.bottom + (span - length) * view.fScroll / std::max(1, count - rows);
    Rect t = {int16_t(top), int16_t(strip.left + 2), int16_t(top + length), int16_t(strip.right - 2)};
    RGBForeColor(&thumb);
    PaintRect(&t);
    RGBForeColor(&black);
  }

  // Sees events before the standard filter. It notes where the mouse went down, runs pop-up items
  // and takes the keys that move the selection; the rest, keys with Command held included, goes on
  // to StdFilterProc.
  static bool filter(DialogRef dialog, EventRecord* event, int16_t* itemHit) {
    FileDialogRun* run = current;
    if (run && dialog == run->view.fDialog) {
      if (event->what == mouseDown) {
        run->lastClick = event->where;
        WindowRef w = GetDialogWindow(dialog);
        WindowRef hit = nullptr;
        if (w && FindWindow(event->where, &hit) == inContent && hit == w) {
          run->lastClick.h = int16_t(run->lastClick.h - w->content.left);
          run->lastClick.v = int16_t(run->lastClick.v - w->content.top);
          const int16_t number = FindDialogItem(dialog, run->lastClick);
          DialogItemKind kind;
          if (number > 0 && GetDialogItemKind(dialog, number, &kind) && kind == DialogItemKind::PopUp) {
            // The press is used up here whether or not an entry is chosen. Without a choice the
            // value stays and item 0 is reported, which interact passes over.
            const int16_t chosen = popUpChoice(dialog, number);
            if (chosen > 0) SetDialogItemValue(dialog, number, chosen);
            *itemHit = chosen > 0 ? number : 0;
            DrawDialog(dialog);
            return true;
          }
        }
      } else if ((event->what == keyDown || event->what == autoKey) && !(event->modifiers & cmdKey) &&
                 run->moveSelection(char(event->message & charCodeMask))) {
        *itemHit = 0;
        return true;
      }
    }
    return StdFilterProc(dialog, event, itemHit);
  }

  // A choice must have a name in an existing folder, and for Open be an existing file; otherwise
  // it becomes Failed, with the spec left empty and the remembered folder unchanged. The format is
  // filled in for cancelled and failed dialogs too.
  FileDialogResult finish(FileDialogOutcome outcome, const std::string& path) {
    FileDialogResult result;
    result.outcome = outcome;
    result.format = view.fFormat;
    if (outcome == FileDialogOutcome::Chosen) {
      std::string folder, name;
      if (!FSSplitPath(path, &folder, &name) || name.empty() || FSGetItemKind(folder) != FSItemKind::Folder ||
          (options.kind == FileDialogKind::Open && FSGetItemKind(path) != FSItemKind::File)) {
        result.outcome = FileDialogOutcome::Failed;
        return result;
      }
      result.spec.folder = folder;
      FSSpecSetName(result.spec, FSLeafName(name.c_str()).c_str());
      setFileDialogFolder(options.preferenceKey, folder);
    }
    return result;
  }

  // Takes a queued answer through the handler calls a user's actions would cause. Texts are set
  // before the clicks and values, so a handler called for those can read them. A path the handler
  // refuses ends as Failed, as there is no user to choose again.
  FileDialogResult play(const FileDialogAnswer& answer) {
    if (answer.format >= 0) chooseFormat(answer.format);
    for (const auto& [item, text] : answer.customTexts) view.setText(item, text);
    for (int16_t item : answer.customClicks) {
      handler.customItemHit(view, item);
      relist();
    }
    for (const auto& [item, value] : answer.customValues) {
      view.setValue(item, value);
      handler.customItemHit(view, item);
    }
    if (!answer.cancel && !answer.path.empty()) {
      std::string folder, name;
      if (FSSplitPath(answer.path, &folder, &name) && FSGetItemKind(folder) == FSItemKind::Folder) {
        enter(folder);
        if (options.kind == FileDialogKind::Save) SetDialogItemText(view.fDialog, kName, name);
        if (FSGetItemKind(answer.path) == FSItemKind::File) handler.fileSelected(view, answer.path);
      }
    }
    if (answer.look) {
      DrawDialog(view.fDialog);
      answer.look(view);
    }
    if (answer.cancel) return finish(FileDialogOutcome::Cancelled, "");
    if (answer.path.empty() || !handler.accepting(view)) return finish(FileDialogOutcome::Failed, "");
    return finish(FileDialogOutcome::Chosen, answer.path);
  }

  // Runs until a choice passes the handler or the user cancels. A refusal, an entered folder or a
  // missing name goes round the loop with the dialog still open.
  FileDialogResult interact() {
    ShowWindow(GetDialogWindow(view.fDialog));
    SelectWindow(GetDialogWindow(view.fDialog));
    for (;;) {
      int16_t hit = 0;
      ModalDialog(filter, &hit);
      if (hit == kCancel) return finish(FileDialogOutcome::Cancelled, "");
      if (hit == kAction) {
        std::string path;
        if (options.kind == FileDialogKind::Save) {
          const std::string name = GetDialogItemText(view.fDialog, kName);
          // FSLeafName keeps a typed name in the folder shown: "a/b" becomes "a_b".
          if (!name.empty()) path = FSJoinPath(view.fFolder, FSLeafName(name.c_str()));
        } else if (view.fSelected >= 0) {
          const std::string& n = view.fListed[size_t(view.fSelected)];
          if (n.back() == '/') {
            enter(FSJoinPath(view.fFolder, n.substr(0, n.size() - 1)));
            continue;
          }
          path = FSJoinPath(view.fFolder, n);
        }
        if (path.empty()) {
          SysBeep(1);
          continue;
        }
        if (handler.accepting(view)) return finish(FileDialogOutcome::Chosen, path);
      } else if (hit == kList) {
        Rect box;
        GetDialogItemBox(view.fDialog, kList, &box);
        if (lastClick.h >= box.right - kScrollWidth) {
          clickStrip(box, lastClick);
          continue;
        }
        // A click at 90 in a box whose top is 54 gives (90 - 54 - 2) / 16 = 2, the third row in
        // view.
        const int row = view.fScroll + (lastClick.v - box.top - 2) / kRowHeight;
        const uint32_t now = TickCount();
        // The unsigned difference stays right when the tick count wraps round. Entering a folder
        // clears the selection, so a third quick click only selects a row.
        const bool again = row == view.fSelected && now - lastClickTime <= GetDblTime();
        lastClickTime = now;
        if (again && size_t(row) < view.fListed.size()) {
          const std::string& n = view.fListed[size_t(row)];
          if (n.back() == '/') {
            enter(FSJoinPath(view.fFolder, n.substr(0, n.size() - 1)));
          } else if (handler.accepting(view)) {
            return finish(FileDialogOutcome::Chosen, FSJoinPath(view.fFolder, n));
          }
        } else {
          select(row);
        }
      } else if (hit == kUp) {
        std::string parent, name;
        // At the root the name is empty, since "/" splits into "/" and "", so the list stays where
        // it is.
        if (FSSplitPath(view.fFolder, &parent, &name) && !name.empty()) enter(parent);
      } else if (hit == kFormat) {
        chooseFormat(GetDialogItemValue(view.fDialog, kFormat) - 1);
      } else if (hit >= view.fFirstCustom && view.fCustomCount > 0) {
        // The handler counts the area's items from 1: with fFirstCustom 10, item 12 is its item 3.
        // The list is rebuilt because the handler may now let other files through.
        handler.customItemHit(view, int16_t(hit - view.fFirstCustom + 1));
        relist();
      }
    }
  }
};

FileDialogRun* FileDialogRun::current = nullptr;

std::string FileDialog::name() const { return GetDialogItemText(fDialog, kName); }

void queueFileDialogAnswer(const FileDialogAnswer& answer) { answers().push_back(answer); }
void clearFileDialogAnswers() { answers().clear(); }
size_t pendingFileDialogAnswers() { return answers().size(); }

std::string fileDialogFolder(int preferenceKey) {
  auto it = folders().find(preferenceKey);
  return it == folders().end() ? std::string() : it->second;
}

void setFileDialogFolder(int preferenceKey, const std::string& folder) { folders()[preferenceKey] = folder; }

FileDialogResult runFileDialog(const FileDialogOptions& options, FileDialogHandler& handler) {
  // The order of these locals matters: they are undone in reverse, so the dialog is disposed while
  // current still points at its run, and the run itself goes last.
  FileDialogRun run(options, handler);
  // Dialogs do not nest; the scope puts back whatever ran before.
  struct CurrentScope {
    FileDialogRun* saved = FileDialogRun::current;
    explicit CurrentScope(FileDialogRun* now) { FileDialogRun::current = now; }
    ~CurrentScope() { FileDialogRun::current = saved; }
  } scope(&run);
  int16_t areaHeight = 0;
  if (!run.build(&areaHeight)) return FileDialogResult{FileDialogOutcome::Failed, {}, -1};
  struct DialogScope {
    DialogRef dialog;
    ~DialogScope() { DisposeDialog(dialog); }
  } disposer{run.view.fDialog};
  // build has already listed the first folder, so the handler's listFile must work before started
  // is called.
  handler.started(run.view);
  if (!answers().empty()) {
    // Copied, because pop_front destroys the queue's own, and removed before it is played, so it
    // serves one dialog only.
    const FileDialogAnswer answer = answers().front();
    answers().pop_front();
    ShowWindow(GetDialogWindow(run.view.fDialog));
    return run.play(answer);
  }
  return run.interact();
}

}  // namespace platform
