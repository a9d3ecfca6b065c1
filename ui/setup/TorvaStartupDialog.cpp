#include "ui/setup/TorvaStartupDialog.h"

#include <optional>

#include "app/TorvaApp.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "core/Failure.h"
#include "ui/toolkit/qrFileSpec.h"
#include "ui/toolkit/qrAppString.h"
#include "ui/toolkit/qrBrush.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrColor.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrPaintDevice.h"

namespace {

std::optional<int> queuedChoice;

// The creating buttons stand in one column, a gap above the new-scene
// row; Cancel, smaller, sits to the right below the last of them.
constexpr long kButtonLeft = 45, kButtonWidth = 200, kButtonHeight = 24;
constexpr long kFirstTop = 18, kButtonStep = 36, kNewSceneTop = 139;
constexpr long kCancelRight = 140, kCancelBelow = 41, kCancelWidth = 60, kCancelHeight = 18;
// The background is the preview pane's picture, taken from further down.
constexpr long kBackgroundPicture = 28083, kBackgroundOffsetY = -380;
// The line under the three creating buttons.
constexpr long kLineLeft = 65, kLineRight = 225, kLineY = 126;

bool quietApp() {
  const TorvaApp* app = GetApp();
  return !app || app->IsQuiet() || (app->GetSceneManager() && app->GetSceneManager()->IsQuiet());
}

}  // namespace

void TorvaStartupDialog::QueueChoice(int next) { queuedChoice = next; }

TorvaStartupDialog::TorvaStartupDialog(qrRect& frame, const char* title, eDeliverable deliverable)
    : qrWindow(frame, nullptr, title, false, true) {
  DoWindowCreate();
  // Made at (0, 0) it would sit under the menu bar; like the other dialogs
  // it opens centred, a third of the way down.
  CenterTopWindowHigher();
  SetBGBitmapID(kBackgroundPicture);
  SetBGPictureOffset(0, kBackgroundOffsetY);
  const auto add = [&](eAppText text, int answer, const qrRect& where, bool emphasised) {
    const char* label = GetAppStringPtr(AppTextNumber(text, deliverable));
    qrRect r = where;
    buttons.push_back(std::make_unique<qrButton>(r, this, label ? label : "", answer, emphasised));
    choices.push_back(answer);
  };
  const auto row = [](long top) { return qrRect(kButtonLeft, top, kButtonLeft + kButtonWidth, top + kButtonHeight); };
  add(kTextStartupText, kText, row(kFirstTop), true);
  add(kTextStartupIllustrator, kIllustrator, row(kFirstTop + kButtonStep), true);
  add(kTextStartupPrimitive, kPrimitive, row(kFirstTop + 2 * kButtonStep), true);
  long last = kNewSceneTop;
  add(kTextStartupNewScene, kNewScene, row(last), true);
  if (deliverable == eDeliverable::kStandalone) {
    last += kButtonStep;
    add(kTextStartupOpenScene, kOpenScene, row(last), true);
  }
  const long cancelLeft = kButtonLeft + kCancelRight, cancelTop = last + kCancelBelow;
  add(kTextStartupCancel, kCancel, qrRect(cancelLeft, cancelTop, cancelLeft + kCancelWidth, cancelTop + kCancelHeight),
      false);
}

TorvaStartupDialog::~TorvaStartupDialog() { buttons.clear(); }

std::vector<TorvaStartupDialog::Button> TorvaStartupDialog::Buttons() const {
  std::vector<Button> out;
  for (size_t i = 0; i < buttons.size(); ++i) out.push_back({buttons[i].get(), choices[i]});
  return out;
}

bool TorvaStartupDialog::OnPaint(qrEvent&) {
  qrPaintDevice device(this);
  DrawTopParentBGToChild(&device);
  device.DeviceMoveTo(kLineLeft, kLineY);
  device.DeviceLineTo(kLineRight, kLineY);
  return false;
}

bool TorvaStartupDialog::OnCommand(qrEvent& event) {
  // Every choice, also those without a button here (a model to import, a
  // layer-cycling object), which the keys below reach.
  if (event.m_SenderID < kNewScene || event.m_SenderID > kCancel) return false;
  choice = static_cast<int>(event.m_SenderID);
  qrEvent::PostQuitMessage();
  return true;
}

bool TorvaStartupDialog::OnKeyDown(qrEvent& event) {
  if (!event.m_CommandDown) return false;
  // Command and a lower-case letter choose; with Shift (upper case) nothing.
  static constexpr struct {
    char key;
    int choice;
  } kKeys[] = {{'.', kCancel},   {'f', kIllustrator}, {'i', kImportModel}, {'l', kLayerCycling},
               {'n', kNewScene}, {'o', kOpenScene},   {'p', kPrimitive},   {'t', kText}};
  for (const auto& k : kKeys)
    if (event.m_Key == k.key) {
      SendMessage(k.choice, 0, eEventPlatform);
      return true;
    }
  return false;
}

void TorvaStartupDialog::RunModal() {
  if (queuedChoice) {
    choice = *queuedChoice;
    queuedChoice.reset();
    return;
  }
  choice = kCancel;
  if (quietApp()) return;
  ShowWindow();
  SetFocusWindow(this);
  qrEvent::DoEventLoopModal(GetPlatformWindow());
  HideWindow();
}

int TorvaStartupDialog::DoAnswer() {
  TorvaApp* app = GetApp();
  TorvaSceneManager* manager = app ? app->GetSceneManager() : nullptr;
  if (!manager || choice < kNewScene || choice > kPrimitive) return -1;
  if (choice == kOpenScene) {
    // Where the application keeps its scene's file, the chosen file becomes
    // it: Save then writes to it and Revert reads it again.
    qrFileSpec none;
    qrFileSpec* file = app->CurrentSceneFile();
    return manager->LoadScene(file ? *file : none, false) ? 0 : -1;
  }
  if (const int status = manager->NewScene(nullptr, true, true, false); status != 0)
    throw Failure::osError(static_cast<int16_t>(status), "new scene");
  TorvaObjectManager& objects = app->objectManager;
  switch (choice) {
    case kIllustrator: return objects.CreateAIObject(true, false, nullptr) == 0 ? 0 : -1;
    case kLayerCycling: return objects.CreateAIObject(true, true, nullptr) == 0 ? 0 : -1;
    case kImportModel: return objects.ImportObjectFile(nullptr, nullptr, nullptr) == 0 ? 0 : -1;
    case kText: return objects.CreateTextObject(nullptr, true) == 0 ? 0 : -1;
    case kPrimitive: return objects.CreatePrimitive(nullptr, true) == 0 ? 0 : -1;
    default: return 0;
  }
}
