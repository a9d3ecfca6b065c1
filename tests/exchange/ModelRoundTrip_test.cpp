// What each writer puts in a file comes back through its reader: one object
// per material section, named after the object and the section, with the
// same polygons (corner positions to 1e-6 relative, in the same turning
// order), texture coordinates and materials.
#include <gtest/gtest.h>

#include "tests/exchange/ModelFormats.h"

using namespace modeltest;

TEST(ModelRoundTrip, SectionsComeBackWithTheirGeometryTexturesAndMaterials) {
  for (const ModelFormat& format : kModelFormats) {
    SCOPED_TRACE(format.name);
    SceneX scene;
    ObjectP* box = texturedObject(scene, "box");
    const std::string path = scratchPath(std::string("sections.") + format.name);
    ASSERT_EQ(exportTo(format, path, {box}), 0);
    keepAsSeed(path, format.name);

    SceneX back;
    qrArrayClass<SceneMember*> created;
    ASSERT_EQ(importFrom(format, path, back, created), 0);
    ASSERT_EQ(created.count, 2);
    ObjDB expected;
    if (format.largestFace > 0)
      quadrangulate(box->geometry(1, nullptr), &expected, format.largestFace);
    else
      expected = box->getMesh();
    const Matrix4 placement = format.worldPlacement ? box->worldMatrix() : Matrix4::identity();
    const char* names[] = {"box-Section 1", "box-Section 3"};
    const int properties[] = {0, 2};
    for (int i = 0; i < 2; ++i) {
      auto* object = static_cast<ObjectP*>(created.data[i]);
      SCOPED_TRACE(names[i]);
      EXPECT_STREQ(object->name(), names[i]);
      EXPECT_EQ(object->getFileType(), std::string(format.name) == "c4d" ? ObjectP::kC4D : ObjectP::kLWO);
      EXPECT_TRUE(samePolygons(worldPolygons(expected, placement, properties[i]),
                               worldPolygons(object->getMesh(), object->worldMatrix(), -2), 1e-6));
      expectSameMaterial(materialOf(box, properties[i]), materialOf(object, 0), format.keepsTransparency);
    }
  }
}
