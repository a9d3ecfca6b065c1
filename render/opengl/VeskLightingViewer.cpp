// The lighting view: a ball in the scene's first material under the
// scene's directional lights, each light drawn as an icon, the selected one
// boxed; and the display lists it draws from.
#include <GL/gl.h>

#include "core/Bounds3.h"
#include "core/PlaneEq.h"
#include "geometry/ObjDB.h"
#include "materials/MaterialX.h"
#include "render/driver/ViewerParams.h"
#include "render/opengl/GLRenderHooks.h"
#include "render/opengl/VeskGLDraw.h"
#include "render/opengl/VeskSceneViewer.h"
#include "render/opengl/VeskViewers.h"
#include "scene/CameraX.h"
#include "scene/LightX.h"
#include "scene/ObjectP.h"
#include "scene/SceneX.h"

// List names are 0 until VeskDisplayOpen has run; GL ignores a call to a list that does not exist.
GLuint m_dirlight = 0;
GLuint m_renderball = 0;
GLuint m_lightBoxList = 0;

namespace {

void setFrontAndBack(GLenum what, float r, float g, float b, float a) {
  const GLfloat v[4] = {r, g, b, a};
  glMaterialfv(GL_FRONT_AND_BACK, what, v);
}

// Compiles a preset object's polygons as triangle fans into a list, adding
// every vertex drawn to bounds when given. All triangles go into one
// GL_TRIANGLES batch: Mesa keeps 12 bytes for good for every separate
// primitive compiled into a list.
GLuint compilePreset(const char* name, Bounds3* bounds) {
  // Without a usable mesh the list is still closed and returned, only empty, and bounds stays as
  // it was passed in.
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  ObjectP* preset = GLPresetObject(name);
  auto* mesh = preset ? dynamic_cast<ObjDB*>(preset->geometry(0, nullptr)) : nullptr;
  if (mesh) {
    glBegin(GL_TRIANGLES);
    for (int e = 0; e < mesh->elementCount(); ++e) {
      int type = 0, property = 0, nv = 0, nt = 0, nn = 0;
      int *v = nullptr, *t = nullptr, *n = nullptr;
      mesh->getElement2(e, &type, &property, &nv, &v, &nt, &t, &nn, &n, nullptr);
      // Elements of another type and those with fewer than three corners give no triangles.
      if (type != 0 || nv < 3) continue;
      // Normals count per corner only when there are as many as corners; otherwise one plane
      // normal, set before the corners, holds for the whole element.
      const bool perVertex = nn == nv;
      if (!perVertex) {
        const PlaneEq plane = mesh->elementPlane(e);
        glNormal3d(plane.a, plane.b, plane.c);
      }
      // Every triangle starts at corner 0: a quad gives 0, 1, 2 and then 0, 2, 3. This fills the
      // outline properly for convex polygons.
      for (int k = 2; k < nv; ++k)
        for (const int corner : {0, k - 1, k}) {
          if (perVertex) {
            const Vector3& normal = mesh->getNormal(n[corner]);
            glNormal3d(normal.x, normal.y, normal.z);
          }
          const Vector3& p = mesh->getVertex(v[corner]);
          glVertex3d(p.x, p.y, p.z);
          if (bounds) bounds->expand(p);
        }
    }
    glEnd();
  }
  glEndList();
  return list;
}

}  // namespace

// The icon is compiled first, because the box list is built from the bounds gathered on the way.
int VeskDisplayOpen() {
  Bounds3 bounds;
  m_dirlight = compilePreset("lightIcon", &bounds);
  m_renderball = compilePreset("sphere", nullptr);
  m_lightBoxList = glGenLists(1);
  glNewList(m_lightBoxList, GL_COMPILE);
  // Without a light icon the box has no extent and the list stays empty.
  if (!bounds.isNull()) {
    const Vector3 centre = (bounds.minCorner() + bounds.maxCorner()) * 0.5;
    Vector3 corner[8];
    bounds.getBoundingBox(corner);
    // Pushes each corner half as far again from the centre: one 2 units away ends up 3 away, so
    // the box clears the icon.
    for (Vector3& c : corner) c = centre + (c - centre) * 1.5;
    auto at = [&](int i) { glVertex3d(corner[i].x, corner[i].y, corner[i].z); };
    for (const int base : {0, 4}) {
      glBegin(GL_LINE_LOOP);
      // The indices change one bit at a time (00, 01, 11, 10), so the loop follows the sides of a
      // face and not its diagonals, given corners numbered by bits.
      for (const int i : {0, 1, 3, 2}) at(base + i);
      glEnd();
    }
    glBegin(GL_LINES);
    // Joins each corner of the first face to its partner in the second.
    for (int i = 0; i < 4; ++i) at(i), at(i + 4);
    glEnd();
  }
  glEndList();
  return 0;
}

// Pass 0 sets the GL light up, and any other pass draws its icon. Lights that are not directional,
// or are disabled, take no part in either.
void VeskDrawLightingViewerLight(Light* light, int pass, ViewerParams* params, bool selected) {
  auto* lightX = dynamic_cast<LightX*>(light);
  if (!lightX || !lightX->isEnabled() || m_lights.glLightCount > 7 || lightX->getLightType() != LightX::DIRECTIONAL)
    return;
  glPushMatrix();
  // GL transforms a light's position by the modelview current when it is set, so the light's
  // matrix must be in place before the call below.
  glMultMatrixd(&lightX->worldMatrix().m[0][0]);
  if (pass == 0) {
    // The current count is the free light number and goes up only afterwards. The last argument
    // matters for spots alone, which never get this far.
    VeskDrawGLshadingLight(lightX, m_lights.glLightCount, params->glFeatures & ViewerParams::kAdvancedLighting);
    ++m_lights.glLightCount;
  } else {
    glPushMatrix();
    // GL applies the later call first: the icon is turned so that its +y points along +z, the side
    // the light comes from, and then shrunk, 100 units becoming 0.8.
    glScaled(0.008, 0.008, 0.008);
    glRotated(90, 1, 0, 0);
    setFrontAndBack(GL_AMBIENT, 0.5f, 0.5f, 0.5f, 1);
    setFrontAndBack(GL_DIFFUSE, 0.5f, 0.5f, 0.5f, 1);
    setFrontAndBack(GL_SPECULAR, 0, 0, 0, 1);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 80);
    glCallList(m_dirlight);
    if (selected) {
      // The box lines carry no normals and take their colour from glColor, which counts only with
      // lighting off.
      glDisable(GL_LIGHTING);
      glLineWidth(1);
      glColor3f(params->activeColor.r, params->activeColor.g, params->activeColor.b);
      glCallList(m_lightBoxList);
      glLineWidth(1);
      // The icons still to come and the ball are drawn lit.
      glEnable(GL_LIGHTING);
    }
    glPopMatrix();
  }
  glPopMatrix();
}

int VeskLightingViewer(SceneX* scene, CameraX* camera, ViewerParams* params, Light* selected) {
  VeskFrameStart(3, params, nullptr);
  // A project may come without the lighting view's camera: the view stays
  // empty.
  if (!camera) return -1;
  // Comes before the lights, whose positions GL fixes in eye space through the camera's matrix.
  VeskDrawCamera(camera, params, 1.0, 0, 0, 0, 0, 1.0);
  glEnable(GL_LIGHTING);
  glShadeModel(GL_SMOOTH);
  // Starts the numbering at 0 again, as the count is shared with the other drawing code.
  m_lights.Reset();
  Color ambient;
  const bool anyAmbient = VeskSceneAmbient(scene, &ambient);
  // All lights are set up before the first icon is drawn; in one joint pass an early icon would
  // miss the lights after it.
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < scene->lightCount(); ++i)
      if (auto* light = dynamic_cast<Light*>(scene->light(i)))
        VeskDrawLightingViewerLight(light, pass, params, pass == 1 && light == selected);
  // Numbers below the count are in use: with three lights those are 0 to 2, and the call starts at
  // 3.
  VeskDisableGLLightsFrom(m_lights.glLightCount);

  glPushMatrix();
  // The cast also gives null when there is no material; the ball is then drawn with the material
  // state already set.
  if (auto* material = dynamic_cast<MaterialX*>(scene->material(0))) {
    const unsigned flags = material->getFlags();
    if (anyAmbient) {
      // A base of 0.5 under a scene ambient of 0.4 gives 0.2.
      const Color& base = (flags & MaterialX::kAmbientFlag) ? material->getAmbient() : material->getDiffuse();
      setFrontAndBack(GL_AMBIENT, base.r * ambient.r, base.g * ambient.g, base.b * ambient.b, 1);
    } else {
      setFrontAndBack(GL_AMBIENT, 0, 0, 0, 0);
    }
    if (flags & MaterialX::kDiffuseFlag) setFrontAndBack(GL_DIFFUSE, 0.6f, 0.6f, 0.6f, 1);
    if (flags & MaterialX::kSpecularFlag) {
      setFrontAndBack(GL_SPECULAR, 0.75f, 0.75f, 0.75f, 0.75f);
      // 128 is the highest shininess GL accepts, and so the tightest highlight.
      glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 128);
    }
  }
  glCallList(m_renderball);
  glPopMatrix();
  VeskFrameEnd(params);
  return 0;
}
