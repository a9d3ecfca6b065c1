/*
 * Draws one scene object with OpenGL's fixed-function pipeline: its matrix is pushed, selection
 * bounds are drawn, then filled passes and outlines run over one packed vertex array. The packed
 * mesh is refreshed first if it is out of date, and IteratePrims walks its primitives while a
 * callback sets up each material run. The choice between the plain pass and the spot-light passes
 * rests on m_lights, which must be filled for the frame beforehand. GL state is mostly set
 * directly rather than saved, so the order of the steps matters, and a finished draw leaves
 * lighting and texturing off.
 */
#include "render/opengl/VeskGLDraw.h"

#include <GL/gl.h>

#include <cmath>

#include "geometry/ObjDB.h"
#include "geometry/PackedObjDB.h"
#include "materials/MaterialX.h"
#include "render/driver/ViewerParams.h"
#include "render/opengl/GLRenderHooks.h"
#include "scene/Light.h"
#include "scene/Object.h"
#include "scene/Scene.h"

VeskGLLightInfo m_lights;
bool gAnyTrackSolo = false;

// Only the counts are cleared. Array elements at or past them may be left from an earlier frame
// and must not be read.
void VeskGLLightInfo::Reset() { glLightCount = enabledCount = spotCount = 0; }

// There are three entries, so a type must be checked before it is used as an index, as
// IteratePrims does.
const unsigned int mapGItypeToGLtype[3] = {GL_POLYGON, GL_LINE_LOOP, GL_POINTS};

namespace {

// 32 rows of 4 equal bytes, the rows repeating a short cycle.
struct Stipple {
  unsigned char rows[128];
  constexpr Stipple(const unsigned char* cycle, int length) : rows() {
    // Row r takes cycle[r % length]: with a length of 2, row 5 gets cycle[1]. OpenGL tiles the 32
    // rows, so a length that does not divide 32 would break the pattern at the seam.
    for (int r = 0; r < 32; ++r)
      for (int b = 0; b < 4; ++b) rows[r * 4 + b] = cycle[r % length];
  }
};

constexpr unsigned char kLev0[] = {0x88, 0x00, 0x00, 0x00};
constexpr unsigned char kLev1[] = {0x00, 0x22, 0x00, 0x88};
constexpr unsigned char kLev2[] = {0x55, 0x00, 0xaa, 0x00};
constexpr unsigned char kLev3[] = {0xaa, 0x55};
constexpr unsigned char kGhost[] = {0x11, 0x22, 0x44, 0x88};

constexpr Stipple kLev0Stipple(kLev0, 4);
constexpr Stipple kLev1Stipple(kLev1, 4);
constexpr Stipple kLev2Stipple(kLev2, 4);
constexpr Stipple kLev3Stipple(kLev3, 2);
constexpr Stipple kGhostStipple(kGhost, 4);

// The unit direction of the scene's second light, along which cartoon
// materials take their ramp coordinates; false with fewer than two lights.
bool cartoonLightDirection(Object* object, Vector3* direction) {
  Scene* scene = object->scene();
  auto* light = scene && scene->lightCount() >= 2 ? dynamic_cast<DAGNode*>(scene->light(1)) : nullptr;
  if (!light) return false;
  Vector3 p = light->worldMatrix() * Vector3(0, 0, 1);
  const double length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
  // Written as a negation so that a NaN length is refused as well as zero; the caller's direction
  // is then left as it was.
  if (!(length > 0)) return false;
  *direction = Vector3(p.x / length, p.y / length, p.z / length);
  return true;
}

// The packed form of the object's mesh, packed again when it is missing or
// older than the mesh; none when there is nothing to draw.
PackedObjDB* currentPackedGeometry(Object* object, GeometryInterface* mesh) {
  int kind = 0;
  unsigned stamp = 0;
  PackedObjDB* packed = object->packedGeometry(kind, stamp);
  if (!packed) return nullptr;
  // The stored form is reused only if it is of kind 1, the kind set below, and no older than the
  // object. Otherwise the mesh must be an ObjDB, or there is nothing to pack from.
  if (kind != 1 || object->getTimeStamp() > stamp) {
    auto* objDB = dynamic_cast<ObjDB*>(mesh);
    if (!objDB) return nullptr;
    Matrix4 inverseWorld = inverse(object->worldMatrix());
    Vector3 direction;
    const bool lit = cartoonLightDirection(object, &direction);
    // Cartoon coordinates follow the light: such a form is packed again at
    // the next draw.
    const bool again = packed->pack(*objDB, object, lit ? &direction : nullptr, &inverseWorld);
    object->setPackedGeomType(1, again);
  }
  return packed;
}

// The line colour of the object; with the decorations shown, a selected
// object (or the child of one) also gets its bounds drawn in its colour.
Color selectionLineColour(Object* object, ViewerParams* params) {
  const Color* mark = nullptr;
  if (params->overlayFlags & ViewerParams::kDecorations) {
    if (object->isSelected()) {
      mark = object->isActiveObject() ? &params->activeColor : &params->selectedColor;
    } else if (DAGNode* parent = object->parent(); parent && parent->isSelected()) {
      mark = &params->groupChildColor;
    }
  }
  if (!mark) {
    glColor3f(params->wireColor.r, params->wireColor.g, params->wireColor.b);
    return params->wireColor;
  }
  // Lighting would keep the plain colour from showing on the bounds. Because this switches it off,
  // applyDrawMode has to run after this function, not before.
  glDisable(GL_LIGHTING);
  glColor3f(mark->r, mark->g, mark->b);
  draw_box(object->localBounds(0));
  // The outlines take three quarters of the mark colour, which sets them apart from the bounds: a
  // channel of 0.8 becomes 0.6.
  return Color(0.75f * mark->r, 0.75f * mark->g, 0.75f * mark->b, 1.0f);
}

// Sets lighting and shading for the draw mode; answers whether it is lit.
bool applyDrawMode(int drawMode) {
  switch (drawMode) {
    case 0: glDisable(GL_LIGHTING); return false;
    case 1:
      glEnable(GL_LIGHTING);
      glShadeModel(GL_FLAT);
      return true;
    case 2:
      glEnable(GL_LIGHTING);
      glShadeModel(GL_SMOOTH);
      return true;
    default: return false;  // lighting left as it is
  }
}

// The outlines: every primitive unlit, only the line primitives when lit.
void drawOutlines(PackedObjDB* packed, bool lit) {
  const int* indices = packed->indices.data;
  int offset = 0;
  for (int i = 0; i < packed->primitives.count; ++i) {
    const PrimDescription& p = packed->primitives.data[i];
    if (p.count <= 0 || offset + p.count > packed->indices.count) break;
    if (!lit || p.type == 1) glDrawElements(GL_LINE_LOOP, p.count, GL_UNSIGNED_INT, indices + offset);
    // The index list holds the primitives end to end, so primitives of 4 and 3 indices start at 0
    // and 4.
    offset += p.count;
  }
}

}  // namespace

const unsigned char* const lev0Stipple = kLev0Stipple.rows;
const unsigned char* const lev1Stipple = kLev1Stipple.rows;
const unsigned char* const lev2Stipple = kLev2Stipple.rows;
const unsigned char* const lev3Stipple = kLev3Stipple.rows;
const unsigned char* const ghostStipple = kGhostStipple.rows;

const unsigned char* VeskVisibilityStipple(double visibility) {
  // Each limit belongs to the pattern above it: 0.25 exactly gives lev1Stipple, and 0.75 exactly
  // gives lev3Stipple.
  if (visibility < 0.25) return lev0Stipple;
  if (visibility < 0.5) return lev1Stipple;
  if (visibility < 0.75) return lev2Stipple;
  return lev3Stipple;
}

void draw_box(const Bounds3& box) {
  if (GLAnimationPlaying()) return;
  Vector3 corner[8];
  // The bits of i choose the sides: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is thus maxX,
  // minY, maxZ.
  for (int i = 0; i < 8; ++i)
    corner[i] = Vector3(i & 1 ? box.maxX : box.minX, i & 2 ? box.maxY : box.minY, i & 4 ? box.maxZ : box.minZ);
  auto vertex = [&](int i) { glVertex3d(corner[i].x, corner[i].y, corner[i].z); };
  for (int base : {0, 4}) {
    glBegin(GL_LINE_LOOP);
    // The order 0, 1, 3, 2 changes one coordinate at a time and so goes round the face; 0, 1, 2, 3
    // would draw its diagonals.
    for (int i : {0, 1, 3, 2}) vertex(base + i);
    glEnd();
  }
  glBegin(GL_LINES);
  // Corners i and i + 4 differ only in z, so these four lines join the two faces.
  for (int i = 0; i < 4; ++i) {
    vertex(i);
    vertex(i + 4);
  }
  glEnd();
}

void VeskBeginGLPackedObj(PackedObjDB* packed) {
  // GL keeps a pointer into the vertex data instead of a copy, so the packed object must not be
  // freed or packed again before VeskEndGLPackedObj. PackedVertex must begin with two texture,
  // three normal and three position floats, in that order.
  glInterleavedArrays(GL_T2F_N3F_V3F, sizeof(PackedVertex), packed->vertices.data);
}

// Switches off the three arrays that glInterleavedArrays enabled, so that later array draws do not
// read this object's vertices.
void VeskEndGLPackedObj() {
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
}

void IteratePrims(Object* object, PackedObjDB* packed, bool filterByType, int type, VeskGLPassData* data,
                  VeskGLApplyFunc apply) {
  const int* indices = packed->indices.data;
  int offset = 0;
  // Without the first flag a leading run of property 0 would equal the initial previousProperty,
  // and its material would never be applied.
  bool first = true, draw = false;
  int previousProperty = 0;
  for (int i = 0; i < packed->primitives.count; ++i) {
    const PrimDescription& p = packed->primitives.data[i];
    // A damaged record ends the walk rather than reading past the indices.
    if (p.count < 0 || offset + p.count > packed->indices.count) break;
    if ((filterByType && p.type != type) || p.type < 0 || p.type > 2) {
      // Skipped primitives still own indices, so the offset has to pass over them. They do not end
      // a run: properties 2, 5, 2 with the middle one filtered out cause a single callback.
      offset += p.count;
      continue;
    }
    if (first || p.property != previousProperty) {
      // The cast gives null for a material of another class, so callbacks must accept a null
      // material.
      auto* material = dynamic_cast<MaterialX*>(object->getMtlListMtl(p.property, true));
      draw = apply(object, material, data);
      previousProperty = p.property;
      first = false;
    }
    if (draw && p.count > 0) glDrawElements(mapGItypeToGLtype[p.type], p.count, GL_UNSIGNED_INT, indices + offset);
    offset += p.count;
  }
}

void VeskDrawObject(Object* object, ViewerParams* params, Color* ambient) {
  if (!object || !params || !GLObjectIsActive(object)) return;
  const double visibility = object->getVisibility();
  // Render mode 1 leaves out objects that are even partly transparent, while mode 0 leaves out
  // only those of visibility 0 and draws the others stippled.
  if (params->renderMode == 1 && (!object->isEnabledForRendering() || visibility < 1.0)) return;
  if (params->renderMode == 0 && visibility == 0.0) return;

  // The refusals above all come before the push, so no return can leave the matrix stack
  // unbalanced.
  glPushMatrix();
  glMultMatrixd(&object->worldMatrix().m[0][0]);
  // Comes before the enabled test, so a selected object that is disabled still shows its bounds.
  const Color line = selectionLineColour(object, params);

  if (object->isEnabled()) {
    const bool lit = applyDrawMode(params->drawMode);
    GeometryInterface* mesh = object->geometry(params->renderMode, nullptr);

    const unsigned char* stipple = visibility < 1.0 ? VeskVisibilityStipple(visibility) : nullptr;
    // A ghost pattern replaces a visibility pattern.
    if (gAnyTrackSolo && GLObjectSolo(object) == 1) stipple = ghostStipple;
    if (stipple) {
      glEnable(GL_POLYGON_STIPPLE);
      glPolygonStipple(stipple);
    }

    if (PackedObjDB* packed = mesh ? currentPackedGeometry(object, mesh) : nullptr) {
      glColor4f(1, 1, 1, 1);
      VeskBeginGLPackedObj(packed);
      // An unlit object gets no filled pass; drawOutlines then draws all its primitives as
      // outlines.
      if (lit) {
        VeskGLPassData data;
        data.params = params;
        data.ambient = ambient;
        if (m_lights.spotCount == 0)
          IteratePrims(object, packed, true, 0, &data, NormalLightingApplyAndCheck);
        else
          data.needsReflection = doLightingSpotTex(object, packed, &data);
        // Runs last of the filled passes, since it adds to what they have drawn. The request for
        // it comes through data, which the callbacks share.
        if (data.needsReflection) doReflectionMap(object, packed, &data);
      }
      // Set only now, because the white set above and any colour set during the passes would
      // replace it.
      glColor4f(line.r, line.g, line.b, 1.0f);
      drawOutlines(packed, lit);
      VeskEndGLPackedObj();
    }
    // The stipple stays on through the outlines and must go off here, or the polygons of the next
    // object would be drawn with it.
    if (stipple) glDisable(GL_POLYGON_STIPPLE);
  }

  glPopMatrix();
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_1D);
}
