// AnimVis: the visibility change a segment applies to its elements: keep
// them visible, hide them, or fade them in or out over a percentage window
// of the segment.
#pragma once

#include <iosfwd>

#include "core/CommandEnabler.h"

class AnimVis : public CommandEnabler {
 public:
  enum eVisType : int { eOn = 0, eOff = 1, eFadeOn = 2, eFadeOff = 3 };

  AnimVis();
  AnimVis(const AnimVis& other) : AnimVis() { *this = other; }
  AnimVis& operator=(const AnimVis& other);

  void Initialize();
  void clearSettings() { Initialize(); }

  // The visibility value for the window fraction: 1 fully visible, 0 hidden.
  double applyVis(double fraction) const;

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "AnimVis"; }

  int visType = eOn;
  double startTime = 0.0;  // percent of the segment
  double endTime = 100.0;
};

void PrintTo(const AnimVis& vis, std::ostream* os);
