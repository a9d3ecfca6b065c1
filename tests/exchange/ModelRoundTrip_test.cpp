// What each writer puts in a file comes back through its reader: one object
// per material section, named after the object and the section, with the
// same polygons (corner positions to 1e-6 relative, in the same turning
// order), texture coordinates and materials.
#include <gtest/gtest.h>

#include "tests/exchange/ModelFormats.h"

using namespace modeltest;

namespace {

// Each case derives its expectation from the original material, as far as the format can hold it.
// A failed ASSERT leaves only this function, so the caller goes on to its next section.
void expectMaterialKept(const ModelFormat& format, const MaterialX* original, const MaterialX* read,
                        const char* section) {
  ASSERT_NE(read, nullptr);
  switch (format.materials) {
    case MaterialKept::kNamed: expectSameMaterial(original, read, format.keepsTransparency); return;
    case MaterialKept::kPaletteColour: {
      Color palette;
      // The diffuse colour goes to its palette index and back, which gives the colour the file can
      // express; the same index ends the expected name.
      ASSERT_EQ(getRGBColor(getDXFColor(original->getDiffuse()), palette), 0);
      for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ((&read->getDiffuse().r)[c], (&palette.r)[c]);
      EXPECT_EQ(std::string(read->name()), "DXF color " + std::to_string(getDXFColor(original->getDiffuse())));
      return;
    }
    case MaterialKept::kColoursByteForByte: {
      EXPECT_EQ(std::string(read->name()), std::string(section) + " Material");
      // One byte step is allowed: 0.5 is 127.5 of 255, and stored as 127 it comes back as about
      // 0.498.
      for (int c = 0; c < 3; ++c) EXPECT_NEAR((&read->getDiffuse().r)[c], (&original->getDiffuse().r)[c], 1 / 255.0);
      double e0, s0, e1, s1;
      original->getSpecular(&e0, &s0);
      read->getSpecular(&e1, &s1);
      EXPECT_NEAR(e1, e0, 1e-4);
      EXPECT_NEAR(s1, s0, 1 / 255.0);
      return;
    }
  }
}

// The polygons without their texture coordinates, for a format that keeps none.
std::vector<WorldPolygon> withoutTextures(std::vector<WorldPolygon> polygons) {
  // Applied to the expected polygons only; those read back are compared as they are.
  for (WorldPolygon& p : polygons)
    for (Vector3& uv : p.uvs) uv = Vector3::zero();
  return polygons;
}

}  // namespace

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
    // Where the writer splits faces, the expected mesh is split to the same limit, so that
    // polygons can be matched one to one. With a limit of 0 the mesh is taken whole.
    if (format.largestFace > 0)
      quadrangulate(box->geometry(1, nullptr), &expected, format.largestFace);
    else
      expected = box->getMesh();
    // With no placement in the file the points are expected in object space, hence the identity.
    const Matrix4 placement = format.worldPlacement ? box->worldMatrix() : Matrix4::identity();
    const char* const* names = format.sectionNames;
    // Section names count from one: property 0 is section 1 and property 2 is section 3, so the
    // gap between them must survive in the names.
    const int properties[] = {0, 2};
    for (int i = 0; i < 2; ++i) {
      auto* object = static_cast<ObjectP*>(created.data[i]);
      SCOPED_TRACE(names[i]);
      EXPECT_STREQ(object->name(), names[i]);
      EXPECT_EQ(object->getFileType(), format.fileType);
      std::vector<WorldPolygon> polygons = worldPolygons(expected, placement, properties[i]);
      if (!format.keepsTextures) polygons = withoutTextures(polygons);
      EXPECT_TRUE(samePolygons(polygons, worldPolygons(object->getMesh(), object->worldMatrix(), -2), 1e-6));
      // The original's material is looked up by its section's property, but each imported object
      // holds a single section, whose material is at 0.
      expectMaterialKept(format, materialOf(box, properties[i]), materialOf(object, 0), names[i]);
    }
  }
}
