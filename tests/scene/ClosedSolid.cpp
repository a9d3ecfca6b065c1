/*
 * Fails the calling test when welding leaves the mesh no faces or the solid check finds open
 * edges.
 */
#include "tests/scene/ClosedSolid.h"

#include <gtest/gtest.h>

namespace meshtest {

void expectClosedManifold(const ObjDB& mesh, const char* name, double weld) {
  const SolidCheck check = checkSolid(mesh, weld);
  ASSERT_GT(check.faces, 0) << name;
  EXPECT_EQ(check.openEdges, 0) << name << ": " << check.describe();
}

}  // namespace meshtest
