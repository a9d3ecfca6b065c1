// AnimSmoothingParams: how strongly a transition's auto-smoothed paths bend
// at their start and end (handle lengths in percent).
#pragma once

#include <iosfwd>

#include "core/CommandEnabler.h"

// Two plain values with their stream handlers. Nothing limits the lengths to a range, neither here
// nor in the handlers.
class AnimSmoothingParams : public CommandEnabler {
 public:
  AnimSmoothingParams();
  // The default constructor registers the commands for the copy before the assignment brings in
  // the values.
  AnimSmoothingParams(const AnimSmoothingParams& other) : AnimSmoothingParams() { *this = other; }
  ~AnimSmoothingParams() override = default;
  AnimSmoothingParams& operator=(const AnimSmoothingParams& other);

  void Initialize();
  void clearSettings() { Initialize(); }

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "AnimSmoothingParams"; }

  static int startSmoothCmd(CommandIO& io, CommandEnabler* object);
  static int endSmoothCmd(CommandIO& io, CommandEnabler* object);
  static int animVersionCmd(CommandIO& io, CommandEnabler* object);

  // Initialize sets the same 100 again, so a changed default has to be changed in both places.
  double startSmooth = 100.0;
  double endSmooth = 100.0;
};

void PrintTo(const AnimSmoothingParams& p, std::ostream* os);
