#pragma once
// Dialog, alert and item-list resources of the deliverable, as plain text
// files beside its other resources (see resources/README.md):
//   DLOG/<id>.txt and ALRT/<id>.txt: "bounds L T R B", "title "..."",
//     "items <item list id>";
//   DITL/<id>.txt: one item a line, "<kind> L T R B" and, by kind, a quoted
//     text or a number: button, checkbox, radio, text, field and popup take
//     a text (a pop-up's entries separated by "|"), icon a picture number
//     or a quoted built-in icon name, user nothing.
// Lines starting with "#" and blank lines are skipped. Texts are UTF-8 in
// the file and Mac OS Roman once read.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/quickdraw/QDTypes.h"
#include "platform/resources/ResourceFork.h"

namespace platform {

enum class DialogItemKind { Button, CheckBox, Radio, StaticText, EditText, Icon, PopUp, User };

struct DialogItemTemplate {
  DialogItemKind kind = DialogItemKind::User;
  Rect box = {};
  std::string text;  // Mac OS Roman
  int16_t resourceID = 0;
};

struct DialogTemplate {
  Rect bounds = {};
  std::string title;  // Mac OS Roman
  int16_t itemList = 0;
};

// An item list holds at most this many items.
constexpr size_t kMaxDialogItems = 255;

// Parse the text of a resource; false with a message naming the line on a
// malformed one.
bool parseDialogTemplate(const std::string& text, DialogTemplate& out, std::string* error = nullptr);
bool parseItemList(const std::string& text, std::vector<DialogItemTemplate>& out, std::string* error = nullptr);

// Read DLOG/<id>.txt (type 'DLOG') or ALRT/<id>.txt (type 'ALRT'), and
// DITL/<id>.txt.
bool readDialogTemplate(ResType type, int16_t id, DialogTemplate& out, std::string* error = nullptr);
bool readItemList(int16_t id, std::vector<DialogItemTemplate>& out, std::string* error = nullptr);

}  // namespace platform
