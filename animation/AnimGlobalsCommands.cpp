// The timing block of a scene file: written and read keyword by keyword.
#include <cmath>

#include "animation/AnimGlobals.h"
#include "animation/AnimRecordReading.h"
#include "core/CommandIO.h"
#include "core/Registry.h"

// The keyword handlers, grouped in a struct so that one friend declaration gives them all access
// to the private fields.
struct AnimGlobalsCommands {
  static AnimGlobals* self(CommandEnabler* object) { return static_cast<AnimGlobals*>(object); }

  // A frame number: read as a float and truncated toward zero, held within
  // the int range; a token that is not a finite number is refused.
  static int readFrame(CommandIO& io, int* frame) {
    // 12.9 gives 12 and -3.7 gives -3. On failure `frame` is not written.
    double v = 0.0;
    if (anim::readSingle(io, &v) != 0) return -1;
    *frame = anim::truncateToInt(v);
    return 0;
  }

  // Stores straight into the private field, so it has to mark the values as set itself. It suits
  // the frame numbers that no other field follows.
  template <int AnimGlobals::*Field>
  static int frameField(CommandIO& io, CommandEnabler* object) {
    int frame = 0;
    if (readFrame(io, &frame) != 0) return -1;
    self(object)->*Field = frame;
    self(object)->areValuesSet = true;
    return 0;
  }

  // Uses the setter so that a work start equal to the old frame start moves along, as it does for
  // a change made in the program.
  static int frameStart(CommandIO& io, CommandEnabler* object) {
    int frame = 0;
    if (readFrame(io, &frame) != 0) return -1;
    return self(object)->setFrameStart(frame);
  }

  // A rate of 0, below 0 or beyond a float is refused: the timecode
  // conversions divide by it.
  static int framesPerSecond(CommandIO& io, CommandEnabler* object) {
    double v = 0.0;
    if (anim::readSingle(io, &v) != 0) return -1;
    return self(object)->setFPS(static_cast<float>(v));
  }

  // Any number other than 0 switches the display to frames.
  static int displayAsFrames(CommandIO& io, CommandEnabler* object) {
    int v = 0;
    if (io.getInt(&v) != 0) return -1;
    return self(object)->setDisplayAsFrames(v != 0);
  }

  // A count below 1 does not fail the line; the setter stores 1 instead.
  static int motionBlurPasses(CommandIO& io, CommandEnabler* object) {
    int v = 0;
    if (io.getInt(&v) != 0) return -1;
    return self(object)->setMotionBlurPasses(v);
  }

  static int motionBlurShutter(CommandIO& io, CommandEnabler* object) {
    double v = 0.0;
    if (anim::readSingle(io, &v) != 0) return -1;
    return self(object)->setMotionBlurShutter(v);
  }

  static int end(CommandIO& io, CommandEnabler*) { return anim::readEndLine(io, "AnimGlobals"); }
};

// One table for all instances, created on first use.
Registry& AnimGlobals::commandRegistry() const {
  static Registry commands(4096);
  return commands;
}

void AnimGlobals::registerCommands() {
  using C = AnimGlobalsCommands;
  // Each word here must match the one saveState writes, including "currFrame", which differs from
  // its field's name.
  const struct {
    const char* word;
    Handler handler;
  } table[] = {{"frameStart", C::frameStart},
               {"frameEnd", C::frameField<&AnimGlobals::frameEnd>},
               {"currFrame", C::frameField<&AnimGlobals::currentFrame>},
               {"workFrameStart", C::frameField<&AnimGlobals::workFrameStart>},
               {"workFrameEnd", C::frameField<&AnimGlobals::workFrameEnd>},
               {"visibleFrameStart", C::frameField<&AnimGlobals::visibleFrameStart>},
               {"visibleFrameEnd", C::frameField<&AnimGlobals::visibleFrameEnd>},
               {"framesPerSecond", C::framesPerSecond},
               {"displayAsFrames", C::displayAsFrames},
               {"motionBlurPasses", C::motionBlurPasses},
               {"motionBlurShutter", C::motionBlurShutter},
               {"end", C::end}};
  for (const auto& k : table) registerCommand(k.word, k.handler);
}

// The set flag gets no line of its own: reading back any of these values marks the block as set. A
// frame of 300 goes out as 300.000000 and readFrame truncates it to 300 again.
int AnimGlobals::saveState(CommandIO& io) const {
  // Frame numbers are written as numbers with decimals, as the readers expect.
  io.writeLine("frameStart %f\n", static_cast<double>(frameStart));
  io.writeLine("frameEnd %f\n", static_cast<double>(frameEnd));
  io.writeLine("currFrame %f\n", static_cast<double>(currentFrame));
  // Has to come after frameStart. Reading a frameStart of 10 into a fresh instance moves the work
  // start from 0 to 10 as well, and this line then puts the saved work start, say 5, in its place.
  io.writeLine("workFrameStart %f\n", static_cast<double>(workFrameStart));
  io.writeLine("workFrameEnd %f\n", static_cast<double>(workFrameEnd));
  io.writeLine("visibleFrameStart %f\n", static_cast<double>(visibleFrameStart));
  io.writeLine("visibleFrameEnd %f\n", static_cast<double>(visibleFrameEnd));
  io.writeLine("framesPerSecond %f\n", static_cast<double>(framesPerSecond));
  // Written as 0 or 1 because its handler reads an integer, not a word.
  io.writeLine("displayAsFrames %d\n", displayAsFrames ? 1 : 0);
  return 0;
}
