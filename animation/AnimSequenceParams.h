// AnimSequenceParams: the order in which a transition's elements launch and
// how their flights are spread and eased over the segment.
#pragma once

#include <iosfwd>

#include "core/CommandEnabler.h"

// A record of plain values that owns nothing through its fields, so copying the fields is a full
// copy of the settings. The fields are public and unchecked: whoever sets them directly is
// responsible for their range.
class AnimSequenceParams : public CommandEnabler {
 public:
  // The codes are what the record holds in memory. saveState writes the matching word and not the
  // number.
  enum eLaunchType : int {
    eBirth = 10106,
    eRevBirth = 10107,
    eRandom = 10108,
    eSelection = 10109,
    eRevSelection = 10110,
    eTopBottom = 10111,
    eBottomTop = 10112,
    eLeftRight = 10113,
    eRightLeft = 10114,
  };

  AnimSequenceParams();
  // Runs the default constructor first so that the copy registers its own commands, then takes
  // over the values through the assignment.
  AnimSequenceParams(const AnimSequenceParams& other) : AnimSequenceParams() { *this = other; }
  ~AnimSequenceParams() override = default;
  AnimSequenceParams& operator=(const AnimSequenceParams& other);

  void Initialize();
  void clearSettings() { Initialize(); }

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "AnimSequenceParams"; }

  // The handlers are static and get their record as the object argument. A nonzero result means
  // the value could not be read.
  static int minimizeRotationsCmd(CommandIO& io, CommandEnabler* object);
  static int launchTypeCmd(CommandIO& io, CommandEnabler* object);
  static int launchSeedCmd(CommandIO& io, CommandEnabler* object);
  static int overlapCmd(CommandIO& io, CommandEnabler* object);
  static int startGapsCmd(CommandIO& io, CommandEnabler* object);
  static int endGapsCmd(CommandIO& io, CommandEnabler* object);
  static int clumpsCmd(CommandIO& io, CommandEnabler* object);
  static int startEaseCmd(CommandIO& io, CommandEnabler* object);
  static int endEaseCmd(CommandIO& io, CommandEnabler* object);
  static int easeAmountCmd(CommandIO& io, CommandEnabler* object);
  static int animVersionCmd(CommandIO& io, CommandEnabler* object);

  bool minimizeRotations = false;
  // Holds an eLaunchType code, but as an int, so the compiler does not keep other numbers out.
  int launchType = eBirth;
  int launchSeed = 0;      // below 2: the random order takes a fresh seed
  // Stored as double, though a value read from a stream has been rounded to single precision.
  double overlap = 0.0;    // percent
  double startGaps = 0.0;  // percent
  double endGaps = 0.0;    // percent
  double clumps = 0.0;
  double startEase = 0.0;    // percent
  double endEase = 0.0;      // percent
  double easeAmount = 50.0;  // percent
};

void PrintTo(const AnimSequenceParams& p, std::ostream* os);
