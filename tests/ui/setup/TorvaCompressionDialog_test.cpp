/*
 * Works the compression dialog in two ways: with a scripted user in front of it, and with nobody
 * at the screen. In the first test the window server's idle handler runs the script, because
 * TorvaRunModal does not return until the dialog closes; the script must therefore be installed
 * before the modal loop starts. The test then compares the dialog's verdict and the settings it
 * wrote through the pointer it was given. In the second test Run gets no script and takes queued
 * answers in order, or keeps the settings it was passed.
 */
#include "ui/setup/TorvaCompressionDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/ui/panels/PanelsTestSupport.h"
#include "ui/panels/TorvaDialogSupport.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrMenu.h"

using namespace panelstest;

namespace {

// Acts as the user each time the modal loop waits for input.
class Steps {
 public:
  // The handler holds a pointer to this object, so a Steps must outlive the modal loop it serves.
  // The count moves on before the step runs, so a wait nested inside a step gets the next step,
  // not the same one again.
  explicit Steps(std::vector<std::function<void()>> steps) : m_steps(std::move(steps)) {
    platform::WindowServer::get().setIdleHandler([this] {
      if (m_done < m_steps.size()) m_steps[m_done++]();
    });
  }
  // Removes the handler, which would otherwise call into a destroyed object at the next wait.
  ~Steps() { platform::WindowServer::get().setIdleHandler(nullptr); }

 private:
  std::vector<std::function<void()>> m_steps;
  size_t m_done = 0;
};

TEST(CompressionDialog, OKTakesTheChoicesOnlyWithRatesAMovieCanUse) {
  const struct {
    const char* rate;
    const char* keys;
    long compressorIndex, depthIndex;
    bool ok;
    MovieWriter::Compressor compressor;
    int depth;
    double frameRate;
    int keyFrameRate;
  } cases[] = {
      {"25", "0", 0, 0, true, MovieWriter::Compressor::kAnimation, 24, 25.0, 0},
      {" 29.97 ", "12", 1, 1, true, MovieWriter::Compressor::kPNG, 32, 29.97, 12},
      {"0", "0", 0, 0, false, {}, 0, 0, 0},
      {"-5", "0", 0, 0, false, {}, 0, 0, 0},
      {"12,5", "0", 0, 0, false, {}, 0, 0, 0},
      {"5000", "0", 0, 0, false, {}, 0, 0, 0},
      {"30", "2.5", 0, 0, false, {}, 0, 0, 0},
      {"30", "x", 0, 0, false, {}, 0, 0, 0},
  };
  for (const auto& c : cases) {
    Screen s;
    MovieWriter::Settings settings;
    settings.frameRate = 30;
    bool stayedOpen = false;
    std::string shownRate;
    // The second step runs only if the dialog still waits after OK. For a refused row such as
    // "12,5" it records that and presses Cancel, which ends the loop; for "25" the dialog is
    // already gone and the step is left over.
    Steps steps({[&] {
                   auto* dialog = front<TorvaCompressionDialog>();
                   ASSERT_NE(dialog, nullptr);
                   shownRate = dialog->FrameRateField()->Text();
                   dialog->FrameRateField()->SetText(c.rate);
                   dialog->KeyFrameField()->SetText(c.keys);
                   dialog->CompressorMenu()->SetItemSelected(c.compressorIndex);
                   dialog->DepthMenu()->SetItemSelected(c.depthIndex);
                   s.click(dialog->OKButton());
                 },
                 [&] {
                   auto* dialog = front<TorvaCompressionDialog>();
                   ASSERT_NE(dialog, nullptr);
                   stayedOpen = true;
                   s.click(dialog->CancelButton());
                 }});
    MovieWriter::Settings chosen = settings;
    qrRect rect(0, 0, TorvaCompressionDialog::kWidth, TorvaCompressionDialog::kHeight);
    TorvaCompressionDialog dialog(rect, &chosen);
    TorvaRunModal(dialog);
    EXPECT_EQ(shownRate, "30") << c.rate;
    EXPECT_EQ(dialog.ok(), c.ok) << c.rate << " " << c.keys;
    EXPECT_EQ(stayedOpen, !c.ok) << c.rate << " " << c.keys;
    // Refused rows carry only fillers in the remaining columns.
    if (!c.ok) continue;
    EXPECT_EQ(chosen.compressor, c.compressor);
    EXPECT_EQ(chosen.depth, c.depth);
    EXPECT_DOUBLE_EQ(chosen.frameRate, c.frameRate);
    EXPECT_EQ(chosen.keyFrameRate, c.keyFrameRate);
  }
}

TEST(CompressionDialog, WithoutAUserAQueuedAnswerOrTheGivenSettingsAreTaken) {
  Screen s;
  MovieWriter::Settings settings;
  settings.depth = 32;
  settings.frameRate = 15;
  // A headless screen with nothing queued: the settings as given.
  EXPECT_TRUE(TorvaCompressionDialog::Run(settings));
  EXPECT_EQ(settings.depth, 32);
  EXPECT_EQ(front<TorvaCompressionDialog>(), nullptr);
  TorvaCompressionDialog::Answer png;
  png.settings.compressor = MovieWriter::Compressor::kPNG;
  png.settings.frameRate = 10;
  TorvaCompressionDialog::QueueAnswer(png);
  TorvaCompressionDialog::Answer cancel;
  cancel.cancel = true;
  // Answers leave the queue first in, first out: the next Run takes the PNG answer, the one after
  // it the cancel.
  TorvaCompressionDialog::QueueAnswer(cancel);
  EXPECT_TRUE(TorvaCompressionDialog::Run(settings));
  EXPECT_EQ(settings.compressor, MovieWriter::Compressor::kPNG);
  EXPECT_EQ(settings.frameRate, 10);
  EXPECT_FALSE(TorvaCompressionDialog::Run(settings));
  EXPECT_EQ(settings.compressor, MovieWriter::Compressor::kPNG) << "a cancel changes nothing";
}

}  // namespace
