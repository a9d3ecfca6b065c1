// AnimPoseSettings: the arrangement rules a pose applies to its elements
// when it bakes: move to the centre, spread apart, shuffle, lay out on a
// line, ring, rectangle or cylinder, random offsets, a move, scales and
// turns about the arrangement's centre or each element's own. The pose
// carries the rules out (AnimPose::applyPoseSettings).
#pragma once

#include <iosfwd>

#include "core/CommandEnabler.h"
#include "core/Vector3.h"

class AnimPoseSettings : public CommandEnabler {
 public:
  // Distribution codes (also the animation editor's menu commands).
  enum eDistributeType : int {
    eDistributeNone = 10191,
    eHorizontalLine = 10192,
    eVerticalLine = 10193,
    eCircleX = 10194,
    eCircleY = 10195,
    eCircleZ = 10196,
    eSquare = 10197,
    eSphere = 10199,
    eCylinder = 10201,
  };
  // Cylinder axes.
  enum eAxis : int { eXAxis = 10207, eYAxis = 10208 };
  // distributeParam2b at or below this means the file gave no end angle.
  static constexpr double kNoEndAngle = -10000.0;

  AnimPoseSettings();
  AnimPoseSettings(const AnimPoseSettings& other) : AnimPoseSettings() { *this = other; }
  // Copies every field; a seed of 0 in the source gives the target a fresh
  // one, and a distribution type of 0 keeps the target's.
  AnimPoseSettings& operator=(const AnimPoseSettings& other);

  void clearSettings(bool unused = false);

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "AnimPoseSettings"; }

  // The end angle of a ring or rectangle: distributeParam2b, or, when no
  // end angle was given, a full turn from the start angle.
  double endAngle() const {
    if (distributeParam2b > kNoEndAngle) return distributeParam2b;
    return distributeParam2 > 0.0 ? distributeParam2 - 360.0 : distributeParam2 + 360.0;
  }
  bool isLine() const { return distributeType == eHorizontalLine || distributeType == eVerticalLine; }
  // Rows of a line distribution: the whole part of distributeParam1, at
  // least 1 so that a line always has a row to place members on.
  int lineCount() const;
  // A scale as the arrangement uses it: a 0 component counts as 0.1 percent,
  // so that no element collapses.
  static Vector3 usableScale(Vector3 percent);
  // v scaled per axis by percent / 100.
  static Vector3 timesPercent(const Vector3& v, const Vector3& percent) {
    return Vector3(v.x * percent.x / 100.0, v.y * percent.y / 100.0, v.z * percent.z / 100.0);
  }

  bool moveToCenter = false;
  double spread = 0.0;  // percent
  int shuffleSeed = 0;
  int shuffleType = 0;  // 0 none, n > 0 within blocks of n, negative all
  int distributeType = 0;
  double distributeSize = 50.0;
  double distributeParam1 = 50.0;
  double distributeParam2 = 0.0;
  double distributeParam2b = kNoEndAngle;
  int distributeMenu1 = eXAxis;
  bool distributeCheck1 = true;
  int randomizeSeed = 0;
  double randomizeDistance = 0.0;
  bool moveXYZ = false;
  double moveDistance = 0.0;
  Vector3 moveDirection{0.0, 0.0, 0.0};
  Vector3 moveDirectionVector{0.0, 0.0, -1.0};
  Vector3 localScale{100.0, 100.0, 100.0};   // percent
  Vector3 globalScale{100.0, 100.0, 100.0};  // percent
  Vector3 globalCenterRotation{0.0, 0.0, 0.0};
  Vector3 localCenterRotation{0.0, 0.0, 0.0};
};

void PrintTo(const AnimPoseSettings& s, std::ostream* os);
