// TorvaFrameComposer: one output frame of a render from its samples: the
// frame itself, or the mean of several samples spread over the shutter's
// share of a frame (motion blur), and with field rendering two such frames
// half a frame apart interlaced into one.
#pragma once

#include <functional>

class qrPicture;

class TorvaFrameComposer {
 public:
  // The scene rendered at a time in frames: a new picture, or null when the
  // render failed.
  using RenderAt = std::function<qrPicture*(double time)>;
  // Asked after every render: false stops the render.
  using KeepGoing = std::function<bool()>;
  // Field orders of the render settings.
  static constexpr int kFullFrames = 4, kUpperFieldFirst = 5, kLowerFieldFirst = 6;

  struct Timing {
    int passes = 1;        // motion-blur samples per field
    double shutter = 0.0;  // degrees of a frame the shutter is open
    int fields = kFullFrames;
  };

  TorvaFrameComposer(RenderAt render, KeepGoing keepGoing, const Timing& timing);

  // The frame at time `frame` (the caller's), or null when a render failed
  // or the render was stopped.
  qrPicture* Compose(int frame);
  // The number of renders one frame takes.
  int SamplesPerFrame() const;

 private:
  // One field (or full frame) starting at the time: its samples averaged.
  qrPicture* composeField(double start);
  bool blurred() const { return m_Timing.shutter > 0 && m_Timing.passes > 1; }

  RenderAt m_Render;
  KeepGoing m_KeepGoing;
  Timing m_Timing;
};
