#include "app/objects/TorvaTextDialog.h"

#include <cstring>
#include <deque>

#include "app/TorvaApp.h"
#include "app/objects/TorvaTextLayout.h"
#include "app/undo/VeskUndo.h"
#include "core/Diagnostics.h"
#include "core/Failure.h"
#include "scene/Object.h"
#include "scene/ObjectXStyle.h"
#include "scene/SceneX.h"
#include "scene/TextAttr.h"
#include "scene/TextBlock.h"
#include "scene/TextChar.h"
#include "ui/toolkit/qrAlert.h"

namespace {

std::deque<TorvaTextDialog::RunFn>& queuedRuns() {
  static std::deque<TorvaTextDialog::RunFn> runs;
  return runs;
}

TorvaTextDialog::WindowFn& installedWindow() {
  static TorvaTextDialog::WindowFn window = nullptr;
  return window;
}

bool quietUse() {
  const TorvaApp* app = GetApp();
  return !app || app->IsQuiet();
}

}  // namespace

void TorvaTextDialog::QueueRun(RunFn run) { queuedRuns().push_back(std::move(run)); }

void TorvaTextDialog::ClearQueuedRuns() { queuedRuns().clear(); }

void TorvaTextDialog::InstallWindow(WindowFn window) { installedWindow() = window; }

void TorvaTextDialog::Alert(const char* message) {
  if (quietUse())
    Diagnostics::report("%s", message);
  else
    qrShowAlert(message);
}

bool TorvaTextDialog::AlertOKCancel(qrWindow* parent, const char* message) {
  if (quietUse()) {
    Diagnostics::report("%s", message);
    return true;
  }
  return qrAlert::ShowAlert(parent, message, "OK", "Cancel", nullptr, qrAlert::eAlertNote) != qrAlert::eAlertButton2;
}

TorvaTextDialog::TorvaTextDialog(long left, long top, long w, long h, const char*, TextBlock* text,
                                 const char* fontName)
    : x(left), y(top), width(w), height(h) {
  Setup(text, fontName);
}

TorvaTextDialog::~TorvaTextDialog() = default;

void TorvaTextDialog::Setup(TextBlock* text, const char* fontName) {
  block = text;
  ok = false;
  // A fresh scene drops the copies of an earlier block.
  saved = working = nullptr;
  scratch = std::make_unique<SceneX>("__TextDialog");
  if (!block) return;
  AlertMissingBlockFonts(block);
  saved = new TextBlock(scratch.get(), "__TextDialogSaver", block);
  working = new TextBlock(scratch.get(), block->name(), block);

  if (!defaultAttr) {
    defaultAttr = std::make_unique<TextAttr>();
    defaultAttr->size = 72;
    if (fontName && fontName[0] && fontName[0] != ' ') defaultAttr->setFontName(fontName);
    defaultAttr->alignment = 1;
  }
  if (working->charCount() > 0)
    TakeLastCharAttr();
  else
    defaultAttr->size = 72;
  defaultAttr->fontIndex = FontIndexOf(defaultAttr->fontName);
  defaultAttr->emWidth = defaultAttr->CalcEmWidth();
}

void TorvaTextDialog::TakeLastCharAttr() {
  const TextAttr* last = working ? working->GetGenuineAttrOf(working->charCount() - 1) : nullptr;
  if (!last) return;
  *defaultAttr = *last;
  defaultAttr->fontIndex = FontIndexOf(defaultAttr->fontName);
  defaultAttr->emWidth = defaultAttr->CalcEmWidth();
}

bool TorvaTextDialog::CheckForMissingFonts() { return working && CheckFonts(working, nullptr, false, true) > 0; }

void TorvaTextDialog::SetupAgain() {
  if (!working) return;
  CheckFonts(working, nullptr, false, true);
  TakeLastCharAttr();
}

void TorvaTextDialog::Show() {}

void TorvaTextDialog::Hide() {}

bool TorvaTextDialog::DoModal() {
  ok = false;
  resetTweaks = false;
  std::deque<RunFn>& runs = queuedRuns();
  if (!block || !working || quietUse()) return false;
  if (runs.empty()) return installedWindow() && installedWindow()(*this) && ok;
  RunFn run = std::move(runs.front());
  runs.pop_front();
  if (!run || !run(*this)) return false;
  Accept();
  return ok;
}

void TorvaTextDialog::Accept() {
  TorvaApp* app = GetApp();
  SceneX* scene = app ? app->GetScene() : nullptr;
  if (!app || !scene || !block) return;
  // Checked before anything is written, so that a scene without the style
  // keeps its block as it was and the user is told what is missing.
  auto* style = dynamic_cast<ObjectXStyle*>(scene->objectStyle("defaultObjXStyle"));
  if (!style) throw Failure::memberMissing("scene has no defaultObjXStyle");
  ok = true;

  // One step takes the edit back: the block as it was, every track and
  // the block's objects. It is recorded before the edit also for a block
  // without objects, so that taking it back removes what OK made; and with
  // full copies, whose objects bring their styles back.
  qrArrayClass<SceneMember*> members;
  members.add(block);
  members.add(app->trackManager.GetAnimTrackListAsSceneMembers());
  const qrArrayClass<Object*> objects = app->objectManager.GetObjectListForTextBlock(block);
  for (int i = 0; i < objects.count; ++i) members.add(objects.data[i]);
  VeskUndoAddTextModify(members, false);

  // The layout the box would have kept up while the user typed.
  TorvaTextLayout::RecalcBlock(working);
  *block = *working;
  PrepareTextBlockForTorva(block);

  scene->deselectAll();
  const bool centreChanged = block->centerTextBlock != centre;
  block->centerTextBlock = centre;
  if (app->objectManager.CreateTextBlockObjects(block, style, resetTweaks, createWhiteSpaces, -1, centreChanged) != 0)
    block = nullptr;
  app->trackManager.DeleteTracksWithNoObjects(true);
  app->trackManager.SetFrame(app->trackManager.GetCurrFrame());
}
