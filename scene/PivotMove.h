// After a rebuild an object's pivot (its transform origin) moves to the
// centre of the new bounds while the object keeps its place.
#pragma once

#include "core/Bounds3.h"
#include "scene/Transform.h"

// The origin goes to the centre of the bounds (the zero point when they are
// empty) unless keepPivot; the operation order becomes "trs"; the matrix,
// and so the placement, stays.
inline void movePivotKeepingPlace(Transform& transform, const Bounds3& bounds, bool keepPivot) {
  const Matrix4 keep = transform.matrix();
  if (!keepPivot) {
    const Vector3 centre = bounds.isNull() ? Vector3::zero()
                                           : Vector3((bounds.minX + bounds.maxX) / 2, (bounds.minY + bounds.maxY) / 2,
                                                     (bounds.minZ + bounds.maxZ) / 2);
    transform.setOrigin(centre);
  }
  transform.setOperationPriority("trs");
  transform.setMatrix(keep);
}
