/*
 * Renders the samples of one output frame through a callback, averages them for motion blur and
 * interlaces two fields when asked, giving up with null as soon as a render fails or the caller
 * says stop.
 */
#include "ui/setup/TorvaFrameComposer.h"

#include <memory>
#include <utility>

#include "ui/setup/TorvaRenderOutput.h"
#include "ui/toolkit/qrPicture.h"

TorvaFrameComposer::TorvaFrameComposer(RenderAt render, KeepGoing keepGoing, const Timing& timing)
    : m_Render(std::move(render)), m_KeepGoing(std::move(keepGoing)), m_Timing(timing) {}

// With 8 blur passes, a full frame takes 8 renders and a frame of two fields takes 16.
int TorvaFrameComposer::SamplesPerFrame() const {
  const int perField = blurred() ? m_Timing.passes : 1;
  return m_Timing.fields == kFullFrames ? perField : 2 * perField;
}

qrPicture* TorvaFrameComposer::composeField(double start) {
  std::unique_ptr<qrPicture> first(m_Render(start));
  if (!first || !m_KeepGoing()) return nullptr;
  if (!blurred()) return first.release();
  TorvaFrameAverage average;
  average.Add(first.release());
  // A shutter of 180 degrees with 8 passes gives 0.5 / 8 = 0.0625 frames, so the samples run from
  // start to start + 0.4375; the moment the shutter closes is not sampled.
  const double step = (m_Timing.shutter / 360.0) / m_Timing.passes;
  for (int i = 1; i < m_Timing.passes; ++i) {
    qrPicture* sample = m_Render(start + i * step);
    if (!sample) return nullptr;
    average.Add(sample);
    if (!m_KeepGoing()) return nullptr;
  }
  return average.Take();
}

qrPicture* TorvaFrameComposer::Compose(int frame) {
  std::unique_ptr<qrPicture> picture(composeField(frame));
  if (!picture || m_Timing.fields == kFullFrames) return picture.release();
  std::unique_ptr<qrPicture> second(composeField(frame + 0.5));
  if (!second) return nullptr;
  TorvaInterlaceFields(picture.get(), second.get(), m_Timing.fields);
  return picture.release();
}
