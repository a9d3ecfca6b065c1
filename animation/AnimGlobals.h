// AnimGlobals: a scene's animation timing: the frame range, the current
// frame, the work and visible ranges, the frame rate, the timeline's display
// and the motion-blur settings, with conversions between frame numbers and
// timecode text at the frame rate.
#pragma once

#include <cstddef>
#include <iosfwd>

#include "scene/TimingMember.h"

class AnimGlobals : public TimingMember {
 public:
  // Room for any text framesToTimecode writes, and the longest timecode text
  // (colons inserted) that timecodeToFrames accepts plus its terminator.
  static constexpr int kTimecodeSize = 64;

  AnimGlobals(Scene* scene, const char* name);
  // A copy of `other`'s values under a new name.
  AnimGlobals(Scene* scene, const char* name, const AnimGlobals* other);
  // The member copy of `other` into `scene` (mode as SceneMember's), with its values.
  AnimGlobals(Scene* scene, const AnimGlobals* other, int mode);

  // Copies every value, the set flag too; the name stays.
  AnimGlobals& operator=(const AnimGlobals& other);
  void replaceRef(AnimGlobals& other) { *this = other; }

  int getFrameStart() const { return frameStart; }
  int getFrameEnd() const { return frameEnd; }
  int getCurrentFrame() const { return currentFrame; }
  int getWorkFrameStart() const { return workFrameStart; }
  int getWorkFrameEnd() const { return workFrameEnd; }
  int getVisibleFrameStart() const { return visibleFrameStart; }
  int getVisibleFrameEnd() const { return visibleFrameEnd; }
  float getFPS() const { return framesPerSecond; }
  bool getDisplayAsFrames() const { return displayAsFrames; }
  int getMotionBlurPasses() const { return motionBlurPasses; }
  double getMotionBlurShutter() const { return motionBlurShutter; }
  bool getAreValuesSet() const override { return areValuesSet; }

  // Each setter stores its value, marks the values set and answers 0.
  // The work range start moves along with the frame start while the two are equal.
  int setFrameStart(int v);
  int setFrameEnd(int v);
  int setCurrentFrame(int v);
  int setWorkFrameStart(int v);
  int setWorkFrameEnd(int v);
  int setVisibleFrameStart(int v);
  int setVisibleFrameEnd(int v);
  // A rate that is not a positive finite number is refused (-1, rate unchanged):
  // every timecode conversion divides by it.
  int setFPS(float v);
  int setDisplayAsFrames(bool v);
  // Fewer than one pass is held at one: a frame is always rendered once.
  int setMotionBlurPasses(int v);
  // A shutter angle that is not finite is refused (-1).
  int setMotionBlurShutter(double v);
  void setAreValuesSet(bool v) { areValuesSet = v; }

  // Timecode text ("h:mm:ss:ff", "mm:ss:ff", "ss:ff" or digits without
  // colons) to frames at the rate, rounded to the nearest frame. A text
  // longer than the working buffer is refused: 0, with `accepted` false.
  int timecodeToFrames(const char* text, bool* accepted = nullptr) const;
  // Frames as timecode text into `out` (kTimecodeSize bytes); answers 0.
  int framesToTimecode(int frames, char* out, bool withHours) const;
  double timecodeToSeconds(const char* text) const;
  int secondsToTimecode(double seconds, char* out, bool withHours) const;
  // The timecode's fields as text into `out` (`size` bytes): "h:mm:ss:ff"
  // with hours or when there are any, else "mm:ss:ff", or "ss:ff" without
  // minutes. Shared with the time ruler, so that both show time alike.
  static void writeTimecode(char* out, std::size_t size, int hours, int minutes, int seconds, int frame,
                            bool withHours);

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  SceneMember* copyNamed(Scene* target) const override;

 private:
  friend struct AnimGlobalsCommands;

  void Initialize();
  void registerCommands();
  // Copies the values of `other`, set flag included.
  void copyValues(const AnimGlobals& other);

  int frameStart = 0;
  int frameEnd = 300;
  int currentFrame = 0;
  int workFrameStart = 0;
  int workFrameEnd = 150;
  int visibleFrameStart = 0;
  int visibleFrameEnd = 300;
  float framesPerSecond = 30.0f;
  bool displayAsFrames = false;
  int motionBlurPasses = 1;
  double motionBlurShutter = 180.0;
  bool areValuesSet = false;
};

void PrintTo(const AnimGlobals& globals, std::ostream* os);
