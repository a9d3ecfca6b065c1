// Gradient: the scene member (kind 15) of a colour ramp.
//
// An ordered list of colour stops and one of opacity stops, with a gradient
// type, an interpolation type and a smoothness. It evaluates to a colour and
// an opacity anywhere along the ramp (repeat, mirror and clamp modes) and
// carries a ramp editor's state: which stops are active, duplicating them
// and offsetting their colours. The scene keeps gradients in a list of their
// own.
#pragma once

#include "core/qrArrayClass.h"
#include "materials/GradientColorStop.h"
#include "scene/SceneMember.h"

struct RGBA8Bit;

class Gradient : public SceneMember {
 public:
  enum Type { kLinear = 0, kRadial = 1, kMirrorWrap = 2, kCircle = 3, kSquare = 4, kTriangle = 5 };
  enum InterpType { kInterpRGB = 0, kInterpHSV = 1, kInterpSpecialRGB = 2, kInterpColorWheel = 3 };
  // The position mappings of Evaluate.
  enum Mode { kPlain = 0, kRepeat = 1, kMirror = 2, kClampWrap = 3, kBlackWrap = 4 };
  // What Evaluate's index reports besides a stop or segment index.
  static constexpr int kNoStops = -1;
  static constexpr int kBeforeFirst = -2;
  // count + kAfterLastOffset: at or after the last stop.
  static constexpr int kAfterLastOffset = 2;

  using StopList = qrArrayClass<ColorStop>;

  Gradient(Scene* scene, const char* name);
  Gradient(Scene* scene, const char* name, const Gradient* source);
  Gradient(Scene* scene, const Gradient* source, int mode);
  ~Gradient() override = default;

  static void registerKind();

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "Gradient"; }
  int memberType() const override { return kGradient; }
  void determineUsed() override { used = true; }
  SceneMember* copyNamed(Scene* target) const override;

  Gradient& operator=(const Gradient& source);
  void replaceRef(const Gradient& source) { *this = source; }

  // Empties both lists; type, interpolation and smoothness as at creation.
  void Clear();
  void SetToDefault();
  void SetToHaloDefault();
  void SetToBlackWhiteBlack();
  void SetToBlackWhite();

  // Stops. The list forms take the list; the others act on the colour or
  // opacity list.
  static void SortStops(StopList& list);
  void SortColorStops() { SortStops(colorStops); }
  void SortOpacityStops() { SortStops(opacityStops); }
  static ColorStop* AddStop(StopList& list, const ColorStop& stop);
  ColorStop* AddColorStop(const ColorStop& stop) { return AddStop(colorStops, stop); }
  ColorStop* AddOpacityStop(const ColorStop& stop) { return AddStop(opacityStops, stop); }
  static int SetStop(StopList& list, int index, const ColorStop& stop);
  int SetColorStop(int index, const ColorStop& stop) { return SetStop(colorStops, index, stop); }
  int SetOpacityStop(int index, const ColorStop& stop) { return SetStop(opacityStops, index, stop); }
  static void RemoveStop(StopList& list, int index);
  void RemoveColorStop(int index) { RemoveStop(colorStops, index); }
  void RemoveOpacityStop(int index) { RemoveStop(opacityStops, index); }
  void RemoveColorStop(const ColorStop* stop) { RemoveStop(colorStops, FindStop(colorStops, stop)); }
  void RemoveOpacityStop(const ColorStop* stop) { RemoveStop(opacityStops, FindStop(opacityStops, stop)); }
  static int FindStop(const StopList& list, const ColorStop* stop);
  ColorStop* FindColorStop(const ColorStop& stop) { return at(colorStops, FindStop(colorStops, &stop)); }
  ColorStop* FindOpacityStop(const ColorStop& stop) { return at(opacityStops, FindStop(opacityStops, &stop)); }
  ColorStop* FindFirstOpaqueStop();
  ColorStop* FindLastOpaqueStop();

  // Active stops (a ramp editor's selection).
  void ClearActiveStops();
  void SetActiveColorStop(int index, bool add) { setActive(colorStops, index, add); }
  void SetActiveOpacityStop(int index, bool add) { setActive(opacityStops, index, add); }
  void SetActiveColorStop(const ColorStop* stop, bool add) { setActive(colorStops, stop, add); }
  void SetActiveOpacityStop(const ColorStop* stop, bool add) { setActive(opacityStops, stop, add); }
  bool GetActiveColorStop(int index) const { return isActive(colorStops, index); }
  bool GetActiveOpacityStop(int index) const { return isActive(opacityStops, index); }
  int GetFirstActiveColorStop() const { return firstActive(colorStops); }
  int GetFirstActiveOpacityStop() const { return firstActive(opacityStops); }
  qrArrayClass<ColorStop> GetActiveColorStops() const { return activeStops(colorStops); }
  qrArrayClass<ColorStop> GetActiveOpacityStops() const { return activeStops(opacityStops); }
  qrArrayClass<int> GetActiveColorStopIndices() const { return activeIndices(colorStops); }
  qrArrayClass<int> GetActiveOpacityStopIndices() const { return activeIndices(opacityStops); }
  qrArrayClass<double> GetActiveColorStopPositions() const { return activePositions(colorStops); }
  qrArrayClass<double> GetActiveOpacityStopPositions() const { return activePositions(opacityStops); }
  void SetActiveColorStopColors(const qrColor& color) { setActiveColors(colorStops, color); }
  void SetActiveOpacityStopColors(const qrColor& color) { setActiveColors(opacityStops, color); }
  void DuplicateActiveColorStops() { duplicateActive(colorStops); }
  void DuplicateActiveOpacityStops() { duplicateActive(opacityStops); }
  // Shifts a component of every active stop, and of `extra` when given, by
  // amount (in 8-bit units): channels 1 red, 2 green, 3 blue, 4 hue (wrapping),
  // 5 saturation, 6 value for colour stops; 7 all three for opacity stops.
  void OffsetActiveColorStopColors(int channel, double amount, ColorStop* extra);
  void OffsetActiveOpacityStopColors(int channel, double amount, ColorStop* extra);

  // Evaluation. `mode` maps t before the lookup; `index` (when given) gets
  // the stop or segment index, or one of the constants above.
  qrColor Evaluate(StopList& stops, double t, bool plainRGB, double offset, int mode, int* index);
  void Evaluate(double t, qrColor& color, double& opacity, double offset, int mode, int* colorIndex, int* opacityIndex);
  void Evaluate(double t, RGBA8Bit& out, double offset, int mode, int* colorIndex, int* opacityIndex);
  void Evaluate(double t, unsigned char& opacity, double offset, int mode, int* index);
  // The bearing in degrees (0 to 360) of (x, y) measured from (0, -1) towards (1, 0).
  static double GetRadialCoord(double x, double y);
  // t after the mode's mapping.
  static double MapPosition(double t, double offset, int mode);

  int type = kLinear;
  int interpType = kInterpSpecialRGB;
  double smoothness = 1.0;  // 0 linear segments, 1 smooth (cubic) ones
  StopList colorStops;
  StopList opacityStops;

 private:
  void registerGradientCommands();
  static ColorStop* at(StopList& list, int i) { return i >= 0 && i < list.count ? &list.data[i] : nullptr; }
  void setActive(StopList& list, int index, bool add);
  void setActive(StopList& list, const ColorStop* stop, bool add);
  static bool isActive(const StopList& list, int index);
  static int firstActive(const StopList& list);
  static qrArrayClass<ColorStop> activeStops(const StopList& list);
  static qrArrayClass<int> activeIndices(const StopList& list);
  static qrArrayClass<double> activePositions(const StopList& list);
  static void setActiveColors(StopList& list, const qrColor& color);
  static void duplicateActive(StopList& list);
  // The colour of a list at an already mapped position.
  qrColor colorAt(const StopList& stops, double t, int interp, int* index) const;

  static int typeCommand(CommandIO& io, CommandEnabler* object);
  static int interpTypeCommand(CommandIO& io, CommandEnabler* object);
  static int smoothnessCommand(CommandIO& io, CommandEnabler* object);
  static int beginCommand(CommandIO& io, CommandEnabler* object);
};
