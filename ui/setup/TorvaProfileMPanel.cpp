/*
 * Shows and edits the settings of a ProfileM outline. SelectionChanged fills the controls from the
 * outline it is given, while OnCommand looks the outline up afresh through selectedOutline, so the
 * panel keeps no pointer to it between events. Committed fields go through takeField, which checks
 * the range and tells whether to redraw; interval picks go through takeChangeInterval. Fields
 * count frames from 1 and ProfileM counts them from 0, so each crossing adds or subtracts one.
 */
#include "ui/setup/TorvaProfileMPanel.h"

#include <cstring>
#include <string>

#include "app/TorvaApp.h"
#include "core/UserAlerts.h"
#include "scene/ObjectX.h"
#include "scene/ProfileM.h"
#include "ui/panels/TorvaDialogSupport.h"
#include "ui/setup/TorvaChangeIntervalDialog.h"
#include "ui/setup/TorvaTabSupport.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrMenu.h"
#include "ui/toolkit/qrPictureButton.h"

namespace {

// The primary selection's outline when it is a layer-cycling one.
ProfileM* selectedOutline() {
  // The static casts below rest on the className() comparisons. An object or outline that reports
  // any other name is turned away, even if its class derives from the expected one.
  TorvaApp* app = GetApp();
  Object* object = app ? app->objectManager.GetPrimarySelection() : nullptr;
  if (!object || std::strcmp(object->className(), "ObjectX") != 0) return nullptr;
  Profile* face = static_cast<ObjectX*>(object)->getFaceProfile();
  if (!face || std::strcmp(face->className(), "ProfileM") != 0) return nullptr;
  return static_cast<ProfileM*>(face);
}

void setNumber(qrEditField* field, int value) { field->SetText(std::to_string(value).c_str()); }

void enable(qrControl* control, bool on) { on ? control->EnableControl() : control->DisableControl(); }

// Each interval is also its own menu item ID, so a pick can be stored without a lookup.
constexpr int kChangeIntervals[] = {1, 2, 3, 4, 5, 7, 10, 12, 15, 20, 24, 25, 30};

// The option doubles as the menu item ID, which is why OnCommand can pass the menu's message to
// setCycleOption.
const struct {
  const char* text;
  long option;
} kSequences[] = {{"Play Once", ProfileM::kPlayOnce},
                  {"Play Once, Hold", ProfileM::kPlayThenHold},
                  {"Loop", ProfileM::kLoop},
                  {"Ping Pong", ProfileM::kPingPong},
                  {"Randomize", ProfileM::kRandomize},
                  {"Reverse Once", ProfileM::kReversePlayOnce},
                  {"Reverse, Hold", ProfileM::kReversePlayThenHold},
                  {"Reverse Loop", ProfileM::kReverseLoop}};

}  // namespace

TorvaProfileMPanel::TorvaProfileMPanel(qrRect& rect, qrWindow* parent) : TorvaProfilePanel(rect, parent) {
  auto caption = [this](long left, long top, long width, const char* text) {
    qrRect r = TorvaRect(left, top, width, 16);
    CreateCaption(r, this, text, qrCaption::eSmallFont, 4, nullptr, false);
  };
  auto order = dynamic_cast<qrTabbedWindow*>(parent);
  // Fields join the tab order as they are made, so the order of the calls below matters: current,
  // total, start, seed. Without a tabbed parent this step is skipped.
  auto field = [this, order](long left, long top, long id) {
    qrRect r = TorvaRect(left, top, 35, 16);
    auto made = std::make_unique<qrEditField>(r, this, id);
    if (order) order->AddTabControl(made.get());
    return made;
  };
  auto stepButton = [this](long left, long id, long off, long on) {
    qrRect r = TorvaRect(left, 12, 7, 13);
    auto made = std::make_unique<qrPictureButton>(r, this, id);
    made->SetOffPictureID(off);
    made->SetOnPictureID(on);
    return made;
  };
  caption(10, 6, 35, "Frames");
  previousButton = stepButton(52, kPreviousFrameID, 20302, 20303);
  currentField = field(61, 10, kCurrentFrameID);
  nextButton = stepButton(98, kNextFrameID, 20300, 20301);
  totalField = field(116, 10, kTotalFramesID);
  caption(10, 30, 80, "Start Frame");
  startField = field(117, 32, kStartFrameID);
  qrRect r = TorvaRect(10, 50, 144, 16);
  showBeforeBox = std::make_unique<qrCheckbox>(r, this, "Show before Start", kShowBeforeStartID);
  caption(10, 67, 63, "Change every");
  r = TorvaRect(81, 70, 72, 17);
  changeMenu = std::make_unique<qrMenu>(r, this, kChangeEveryID);
  for (int interval : kChangeIntervals) changeMenu->AddMenuItem(std::to_string(interval).c_str(), interval);
  changeMenu->AddDivider();
  // The custom item's ID is -1, which cannot clash with an interval, as those are all positive.
  changeMenu->AddMenuItem("Custom...", kCustomItem);
  caption(10, 87, 45, "Sequence");
  r = TorvaRect(57, 90, 96, 17);
  sequenceMenu = std::make_unique<qrMenu>(r, this, kSequenceID);
  for (const auto& s : kSequences) sequenceMenu->AddMenuItem(s.text, s.option);
  sequenceMenu->SelectItemByID(ProfileM::kLoop);
  caption(10, 108, 70, "Random seed");
  seedField = field(117, 110, kRandomSeedID);
}

TorvaProfileMPanel::~TorvaProfileMPanel() = default;

// Gives null for the IDs of buttons, menus and the checkbox; takeField relies on being called with
// a field's ID.
qrEditField* TorvaProfileMPanel::Field(long id) const {
  switch (id) {
    case kCurrentFrameID: return currentField.get();
    case kTotalFramesID: return totalField.get();
    case kStartFrameID: return startField.get();
    case kRandomSeedID: return seedField.get();
    default: return nullptr;
  }
}

// An outline of another class is treated like none.
void TorvaProfileMPanel::SelectionChanged(Profile* profile) {
  auto* outline =
      profile && std::strcmp(profile->className(), "ProfileM") == 0 ? static_cast<ProfileM*>(profile) : nullptr;
  EnableControls(outline != nullptr);
  // The dimmed controls keep the values they last showed.
  if (!outline) return;
  // The shared frame 0 appears as 1, and the start frame below is shifted in the same way.
  setNumber(currentField.get(), ProfileM::gCurrentFrame + 1);
  setNumber(totalField.get(), ProfileM::gTotalFrames);
  setNumber(startField.get(), outline->getStartFrame() + 1);
  setNumber(seedField.get(), outline->getRandomSeed());
  outline->getShowBeforeStart() ? showBeforeBox->SetCheckOn() : showBeforeBox->SetCheckOff();
  sequenceMenu->SelectItemByID(outline->getCycleOption());
  showChangeInterval(outline->getChangeFrame());
}

void TorvaProfileMPanel::SelectionChanged(Object*) {}

void TorvaProfileMPanel::EnableControls(bool on) {
  // The list's type is spelled out because the pointers are of different control classes and have
  // only the base in common.
  for (qrControl* c : std::initializer_list<qrControl*>{previousButton.get(), nextButton.get(), currentField.get(),
                                                        totalField.get(), startField.get(), seedField.get(),
                                                        changeMenu.get(), sequenceMenu.get(), showBeforeBox.get()})
    enable(c, on);
}

void TorvaProfileMPanel::showChangeInterval(int interval) {
  // A negative index means that the menu has no such item: 7 selects "7", while 8 selects
  // "Custom...".
  changeMenu->SelectItemByID(changeMenu->GetItemIndexByID(interval) >= 0 ? interval : kCustomItem);
}

bool TorvaProfileMPanel::OnCommand(qrEvent& event) {
  // The parent hears of every command, even when no suitable outline is selected, and its answer
  // is not used.
  if (qrWindow* parent = GetParentWindow()) parent->OnCommand(event);
  ProfileM* outline = selectedOutline();
  if (!outline) return false;
  const long code = event.m_Message;
  bool redraw = true;
  switch (event.m_SenderID) {
    case kPreviousFrameID:
    case kNextFrameID:
      // Only message 0 steps the frame. Other messages from the two buttons change nothing but
      // still lead to the redraw below.
      if (code != 0) break;
      ProfileM::setCurrentFrame(ProfileM::gCurrentFrame + (event.m_SenderID == kNextFrameID ? 1 : -1));
      // Read back from gCurrentFrame instead of the number passed in, so the field shows the frame
      // that setCurrentFrame settled on.
      setNumber(currentField.get(), ProfileM::gCurrentFrame + 1);
      break;
    case kCurrentFrameID:
    case kTotalFramesID:
    case kStartFrameID:
    case kRandomSeedID:
      // A field speaks when its text is committed; Tab adds a message of its own.
      if (code == qrControl::eMsgCommit) redraw = takeField(event.m_SenderID, *outline);
      break;
    case kShowBeforeStartID: outline->setShowBeforeStart(showBeforeBox->IsCheckOn() ? 1 : 0); break;
    case kChangeEveryID: takeChangeInterval(code, *outline); break;
    case kSequenceID: outline->setCycleOption(static_cast<int>(code)); break;
    default: break;
  }
  // Skipped only when takeField turned an entry down and asked for no redraw.
  if (redraw) TorvaTabRefreshViewer();
  return false;
}

bool TorvaProfileMPanel::takeField(long id, ProfileM& outline) {
  // Serves as the upper limit for the current and start frames, and as the number put back when a
  // new total is refused.
  const int total = ProfileM::gTotalFrames;
  const int v = Field(id)->GetInt();
  switch (id) {
    case kCurrentFrameID:
      if (v >= 1 && v <= total) {
        ProfileM::setCurrentFrame(v - 1);
      } else {
        UserAlerts::show("Current frame must be between 1 and Total number of frames.");
        setNumber(currentField.get(), v < 1 ? 1 : total);
      }
      return true;
    case kTotalFramesID:
      // The upper limit is tested before setTotalFrames is called, so an oversized count never
      // reaches it. The field then returns to the total still in force.
      if (v < 1 || v > kMaxTotalFrames) {
        UserAlerts::show(
            ("Total number of frames must be between 1 and " + std::to_string(kMaxTotalFrames) + ".").c_str());
        setNumber(totalField.get(), total);
        return false;
      }
      ProfileM::setTotalFrames(v);
      return true;
    case kStartFrameID:
      if (v < 1 || v > total) {
        UserAlerts::show("Start frame must be between 1 and Total number of frames.");
        return false;
      }
      // With a total of 30, entries 1 to 30 are stored as 0 to 29.
      outline.setStartFrame(v - 1);
      return true;
    default:
      // Only the random seed reaches this case, since OnCommand sends just the four field IDs
      // here. Zero and negative numbers are refused.
      if (v <= 0) {
        UserAlerts::show("Random seed must be greater than 0.");
        return false;
      }
      outline.setRandomSeed(v);
      return true;
  }
}

// For a listed item the ID is the interval, so it is stored as it stands. Only the custom item
// opens the dialog, and its result is stored after the check for values below 1.
void TorvaProfileMPanel::takeChangeInterval(long item, ProfileM& outline) {
  if (item != kCustomItem) {
    outline.setChangeFrame(static_cast<int>(item));
    return;
  }
  int value = 0;
  // The interval divides the frame number: nothing below 1 is taken, and
  // the menu goes back to what the outline keeps.
  if (!GetCustomChangeEveryValue(&value) || value < 1) {
    showChangeInterval(outline.getChangeFrame());
    return;
  }
  // A typed interval that the menu lists moves the selection to that item: 10 selects "10", while
  // 8 stays on "Custom...".
  if (changeMenu->GetItemIndexByID(value) >= 0)
    changeMenu->SelectItemByName(std::to_string(value).c_str());
  else
    changeMenu->SelectItemByID(kCustomItem);
  outline.setChangeFrame(value);
}

// Also returns false, just as for a cancelled dialog, when no layer-cycling outline is selected or
// windows may not be shown. The caller then restores the menu and leaves the outline alone. The
// dialog is given the outline's present interval along with the place for the answer.
bool TorvaProfileMPanel::GetCustomChangeEveryValue(int* value) {
  ProfileM* outline = selectedOutline();
  if (!outline || !TorvaWindowsMayShow()) return false;
  return RunChangeIntervalDialog(outline->getChangeFrame(), value);
}
