// ProfileManipView: the profile manipulator's state that the profile view
// draws: the style being edited and what the material editor is showing or
// dragging. The Set-Up window's profile manipulator derives from it and
// fills it as the mouse moves.
#pragma once

#include <vector>

#include "core/Vector2.h"

class ObjectXStyle;

struct ProfileManipView {
  // Bits of feedbackFlags.
  static constexpr int kShowPoints = 1;
  static constexpr int kShowMaterials = 2;
  static constexpr int kDraggingSplit = 4;
  static constexpr int kDraggingChip = 8;
  // trackSide.
  static constexpr int kPerimeterSide = 0, kHoleSide = 1, kNoSide = 2;
  // trackTarget.
  static constexpr int kNoTarget = 0, kFrontFace = 1, kBackFace = 2, kSegment = 3;

  ObjectXStyle* style = nullptr;  // not owned; none: the view shows only its background
  double flatness = 1.0;
  int feedbackFlags = 0;
  int trackSide = kNoSide;
  Vector2 chipPosition;  // also the dragged split point's position
  Vector2 dragNormal;
  double dragU = -1;  // negative: the dragged split is on no curve
  int trackCurve = -1;
  int trackSplit = 0;
  // Per outline curve, its fixed u values in ascending order.
  std::vector<std::vector<double>> perimeterAnchors, holeAnchors;
  int currentChip = -2;  // the dragged chip's material slot; -2 none
  int trackTarget = kNoTarget;

  ObjectXStyle* getStyle() const { return style; }
  // The anchors of one outline of a side (the perimeter when true); empty
  // when there is no entry.
  const std::vector<double>& anchors(bool perimeter, int curve) const {
    static const std::vector<double> none;
    const auto& list = perimeter ? perimeterAnchors : holeAnchors;
    return curve >= 0 && size_t(curve) < list.size() ? list[size_t(curve)] : none;
  }
};
