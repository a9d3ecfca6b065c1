/*
 * Lets the user edit a copy of the movie settings in a modal window and hands them back on OK. Run
 * first looks for a queued answer, then for a reason not to show a window, and only then builds
 * the dialog and runs its loop. The constructor fills the controls from the settings, and
 * OnCommand checks both rates before it writes anything through m_Answer. Both buttons end the
 * loop by posting a quit message, so ok() is what tells them apart afterwards.
 */
#include "ui/setup/TorvaCompressionDialog.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

#include "platform/toolbox/WindowServer.h"
#include "ui/panels/TorvaDialogSupport.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrCaption.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrMenu.h"

namespace {

// Answers are used in the order they were queued, one for each Run. The queue is built on first
// use, so it does not depend on the order in which static objects are set up.
std::deque<TorvaCompressionDialog::Answer>& answers() {
  static std::deque<TorvaCompressionDialog::Answer> queue;
  return queue;
}

// A whole field read as a number in the C locale, whatever the user's.
bool readNumber(const std::string& text, double* value) {
  const char* first = text.data();
  const char* last = first + text.size();
  while (first < last && *first == ' ') ++first;
  while (last > first && last[-1] == ' ') --last;
  // The whole trimmed text must be consumed: "24 fps" fails because parsing stops at the space,
  // and an empty field fails too. from_chars accepts "inf" and "nan", which is why the value is
  // also tested for being finite.
  const auto [end, error] = std::from_chars(first, last, *value);
  return error == std::errc() && end == last && first != last && std::isfinite(*value);
}

// The text goes back through readNumber on OK, which stops at a comma. Left as "12,5", an unedited
// field would keep the dialog from closing.
std::string numberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", value);
  // The C library's decimal point may follow the locale; the field shows a full stop.
  for (char& c : text)
    if (c == ',') c = '.';
  return text;
}

}  // namespace

void TorvaCompressionDialog::QueueAnswer(const Answer& answer) { answers().push_back(answer); }
void TorvaCompressionDialog::ClearAnswers() { answers().clear(); }

bool TorvaCompressionDialog::Run(MovieWriter::Settings& settings) {
  if (!answers().empty()) {
    const Answer answer = answers().front();
    answers().pop_front();
    if (!answer.cancel) settings = answer.settings;
    return !answer.cancel;
  }
  if (!TorvaWindowsMayShow() || platform::WindowServer::get().backend().headless()) return true;
  // The dialog writes into this copy, declared before it so that it outlives it; the caller's
  // settings change only after OK.
  MovieWriter::Settings chosen = settings;
  qrRect rect(0, 0, kWidth, kHeight);
  TorvaCompressionDialog dialog(rect, &chosen);
  TorvaRunModal(dialog);
  if (!dialog.ok()) return false;
  settings = chosen;
  return true;
}

TorvaCompressionDialog::TorvaCompressionDialog(qrRect& rect, MovieWriter::Settings* answer)
    : qrWindow(rect, nullptr, "Compression Settings", false, true), m_Answer(answer) {
  DoWindowCreate();
  const MovieWriter::Settings shown = answer ? *answer : MovieWriter::Settings{};
  addCaption(14, 16, 100, "Compressor:");
  qrRect r = TorvaRect(120, 12, 160, 20);
  m_Compressor = std::make_unique<qrMenu>(r, this, kCompressorID);
  m_Compressor->AddMenuItem("Animation", kAnimationItem);
  m_Compressor->AddMenuItem("PNG", kPNGItem);
  // Selection is set by position but read back in OnCommand by identifier: PNG is position 1 here
  // and kPNGItem, 2, there.
  m_Compressor->SetItemSelected(shown.compressor == MovieWriter::Compressor::kPNG ? 1 : 0);
  addCaption(14, 46, 100, "Depth:");
  r = TorvaRect(120, 42, 160, 20);
  m_Depth = std::make_unique<qrMenu>(r, this, kDepthID);
  m_Depth->AddMenuItem("Millions of Colors", kMillionsItem);
  m_Depth->AddMenuItem("Millions of Colors+", kMillionsPlusItem);
  // Any depth other than 32 shows as the first item, and OK then stores 24 for it.
  m_Depth->SetItemSelected(shown.depth == 32 ? 1 : 0);
  addCaption(14, 76, 100, "Frames per second:");
  r = TorvaRect(120, 72, 70, 22);
  m_FrameRate = std::make_unique<qrEditField>(r, this, kFrameRateID);
  m_FrameRate->SetText(numberText(shown.frameRate).c_str());
  addCaption(14, 106, 100, "Key frame every:");
  r = TorvaRect(120, 102, 70, 22);
  m_KeyFrame = std::make_unique<qrEditField>(r, this, kKeyFrameID);
  m_KeyFrame->SetText(std::to_string(shown.keyFrameRate).c_str());
  r = TorvaRect(212, 136, 68, 20);
  m_OK = std::make_unique<qrButton>(r, this, "OK", kOKID);
  r = TorvaRect(132, 136, 68, 20);
  m_Cancel = std::make_unique<qrButton>(r, this, "Cancel", kCancelID);
  CenterTopWindowHigher();
  ShowWindow();
  SetFocusWindow(this);
  m_FrameRate->Activate(true);
}

// The controls go while their parent window still exists, in reverse order of creation except for
// the captions, which go together.
TorvaCompressionDialog::~TorvaCompressionDialog() {
  m_Cancel.reset();
  m_OK.reset();
  for (auto& caption : m_Captions) caption.reset();
  m_KeyFrame.reset();
  m_FrameRate.reset();
  m_Depth.reset();
  m_Compressor.reset();
}

// Takes the first free slot of m_Captions. The constructor fills all four, so a further caption
// needs a larger array; without a free slot the call adds nothing.
void TorvaCompressionDialog::addCaption(long left, long top, long width, const char* text) {
  for (auto& caption : m_Captions)
    if (!caption) {
      qrRect r = TorvaRect(left, top, width, 16);
      caption = std::make_unique<qrCaption>(r, this, text);
      return;
    }
}

void TorvaCompressionDialog::GetWinTypeName(char* buf) { std::strcpy(buf, "TorvaCompressionDialog"); }

bool TorvaCompressionDialog::OnCommand(qrEvent& event) {
  switch (event.m_SenderID) {
    case kOKID: {
      double rate = 0, keys = 0;
      // Rates a movie cannot use keep the dialog open.
      if (!readNumber(m_FrameRate->Text(), &rate) || rate <= 0 || rate > kMaxFrameRate) break;
      // Zero is accepted here, unlike for the frame rate, but 24.5 is refused. The upper bound
      // also keeps the conversion to int in range.
      if (!readNumber(m_KeyFrame->Text(), &keys) || keys < 0 || keys > 100000 || keys != std::floor(keys)) break;
      if (m_Answer) {
        m_Answer->compressor = m_Compressor->GetItemSelected(nullptr) == kPNGItem ? MovieWriter::Compressor::kPNG
                                                                                  : MovieWriter::Compressor::kAnimation;
        m_Answer->depth = m_Depth->GetItemSelected(nullptr) == kMillionsPlusItem ? 32 : 24;
        m_Answer->frameRate = rate;
        m_Answer->keyFrameRate = int(keys);
      }
      m_OKed = true;
      qrEvent::PostQuitMessage();
      break;
    }
    case kCancelID: qrEvent::PostQuitMessage(); break;
    default: break;
  }
  return true;
}

bool TorvaCompressionDialog::OnPaint(qrEvent&) { return TorvaPaintDialogBackground(*this); }
