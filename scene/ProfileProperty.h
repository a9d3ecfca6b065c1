// ProfileProperty: the material intervals of one bevel side of an extrusion
// style, one entry per outline curve of the bevel profile that has any
// (found by curve number, not by position). A curve without an entry is in
// slot 0 along its whole length. Stored as a nested block of its style.
#pragma once

#include "core/CommandEnabler.h"
#include "core/qrArrayClass.h"
#include "scene/CompCurveProperty.h"

class ProfileProperty : public CommandEnabler {
 public:
  qrArrayClass<CompCurveProperty> entries;

  ProfileProperty();
  explicit ProfileProperty(const ProfileProperty* source);
  ProfileProperty(const ProfileProperty& source) : ProfileProperty(&source) {}
  ProfileProperty& operator=(const ProfileProperty& source);

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "ProfileProperty"; }

  // One entry: curve 0, one interval 0 to 1 in slot 0.
  void reset();
  CompCurveProperty* getCompCurveProp(int curve);
  const CompCurveProperty* getCompCurveProp(int curve) const;
  // Appends an entry of one interval in slot 0: 0, or -1 when the curve has one.
  int newCompCurveProp(int curve);
  bool equivTest(const ProfileProperty& other) const;

 private:
  static int mtlIntervalCommand(CommandIO& io, CommandEnabler* object);
  static int endCommand(CommandIO& io, CommandEnabler* object);
};
