// AnimPath: the shape of a transition's flight path. In a canonical space
// the flight runs along x from 0 to 1 and the bow rises in the x-y plane
// before it is turned about the x axis; each element gets its own copy,
// shaped for its place among the others. Stored as an "AnimPath" block.
#pragma once

#include <iosfwd>

#include "core/CommandEnabler.h"
#include "core/Vector3.h"
#include "core/qrArrayClass.h"
#include "geometry/Curve2.h"
#include "scene/Transform.h"

class AnimPath : public CommandEnabler {
 public:
  // How each element's value is picked between a first and a second value.
  enum eStyle : int { eSame = 1, eEven = 2, eReverse = 3, eTwoPoint = 4, eThreePoint = 5, eRandom = 6 };

  AnimPath();
  AnimPath(const AnimPath& other) : AnimPath() { *this = other; }
  // Copies the settings, profile and transform; the random orders are
  // rebuilt from the seeds when next needed.
  AnimPath& operator=(const AnimPath& other);

  void Initialize();
  void clearSettings() { Initialize(); }

  void setPathParams(float bowAmount, float bowAmount2, int bowAmountStyle, float bowCenter, float bowDirection,
                     float bowDirection2, int bowDirectionStyle, float startOvershoot, float endOvershoot,
                     float startPinch, float endPinch, float twist);
  void getPathParams(float& bowAmount, float& bowAmount2, int& bowAmountStyle, float& bowCenter, float& bowDirection,
                     float& bowDirection2, int& bowDirectionStyle, float& startOvershoot, float& endOvershoot,
                     float& startPinch, float& endPinch, float& twist) const;

  // `out` holds at least 16 characters.
  static void GetStyleString(int style, char* out);
  static int GetStyleFromString(const char* word);
  static double CalcStyleValue(int style, int index, int count, double first, double second,
                               const qrArrayClass<int>& order);

  // The profile shaping steps; each moves the two inner control points.
  void MakeDefault();
  void ApplyBow(float first, float second, int style, int index, int count, bool flat);
  void ApplyBowCenter(float centre);
  void ApplyOvershoot(float start, float end);
  void ApplyPinch(float start, float end);

  // Rebuilds the random element orders; a count of -1 only clears the seed.
  void reseed(bool newAmountOrder, bool newDirectionOrder, int count);
  // Shapes the profile for element `index` of `count`.
  void calcPath(int index, int count, bool flat);

  Vector3 EvalTwist(float t, float twist, Vector3 v) const;
  Vector3 EvalBowDirection(float first, float second, int style, int index, int count, Vector3 v) const;
  // The path's point at fraction t, with the path's normal (first) and its
  // direction of travel (second) there when asked.
  Vector3 evaluate(float t, int index, int count, Vector3* firstVector, Vector3* secondVector, bool planarVectors,
                   double slopeScale, bool reverse, double heightScale) const;

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "AnimPath"; }

  double bowAmount = 0.0;
  double bowAmount2 = 100.0;
  int bowAmountStyle = eSame;
  int bowAmountStyleSeed = 0;
  double bowCenter = 0.0;
  double bowDirection = 0.0;
  double bowDirection2 = 360.0;
  int bowDirectionStyle = eSame;
  int bowDirectionStyleSeed = 0;
  double startOvershoot = 0.0;
  double endOvershoot = 0.0;
  double startPinch = 0.0;
  double endPinch = 0.0;
  double twist = 0.0;
  qrArrayClass<int> amountOrder;
  qrArrayClass<int> directionOrder;
  Curve2 profile;
  Transform pathTransform;

 private:
  // The stored profile after a read: shaped for element 0 of none.
  void shapeAfterRead();
  friend int animPathEndCommand(CommandIO& io, CommandEnabler* object);
};

void PrintTo(const AnimPath& path, std::ostream* os);
