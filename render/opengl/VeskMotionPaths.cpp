// Motion paths: the centre of every element of a selected track segment at
// each of its frames, worked out once and drawn from the element's cache.
#include <GL/gl.h>

#include "animation/AnimElementCache.h"
#include "animation/AnimTrackSegment.h"
#include "render/driver/ViewerParams.h"
#include "render/opengl/GLRenderHooks.h"
#include "render/opengl/VeskSceneViewer.h"
#include "scene/Group.h"
#include "scene/Object.h"

namespace {

// Whether an element's path counts as enabled: an object element as its
// object is; a group element as its group is, unless the segment animates
// that group as one (then as a disabled object).
bool elementEnabled(AnimTrackSegment* segment, AnimElementCache* element, bool* objectElement) {
  if (Object* object = element->getObject()) {
    *objectElement = true;
    return object->isEnabled();
  }
  *objectElement = false;
  Group* group = element->getGroup();
  if (group && AnimTrackSegment::findGroup(segment->getGroupList(), group, nullptr)) return false;
  return !group || group->isEnabled();
}

void drawPositions(qrArrayClass<Vector3>& positions, bool objectElement, const ViewerParams* params) {
  const int type = params->pathDisplayType;
  if (type == 1 || type == 3) {
    const Color& c = objectElement ? params->pathPointColor : params->pathPointOtherColor;
    GLfloat previousSize = 1;
    glGetFloatv(GL_POINT_SIZE, &previousSize);
    glPointSize(2);
    glColor3f(c.r, c.g, c.b);
    glBegin(GL_POINTS);
    for (int i = 0; i < positions.count; ++i) glVertex3d(positions.data[i].x, positions.data[i].y, positions.data[i].z);
    glEnd();
    glPointSize(previousSize);
  }
  if (type == 2 || type == 3) {
    const Color& c = objectElement ? params->pathLineColor : params->pathLineOtherColor;
    glColor4f(c.r, c.g, c.b, c.a);
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < positions.count; ++i) glVertex3d(positions.data[i].x, positions.data[i].y, positions.data[i].z);
    glEnd();
  }
}

}  // namespace

bool VeskDrawSegmentPaths(const GLPathSegment& path, ViewerParams* params) {
  AnimTrackSegment* segment = path.segment;
  qrArrayClass<AnimElementCache*>& elements = segment->getElemList();
  qrArrayClass<bool> compute, use;
  qrArrayClass<bool> objectElement;
  bool anyUse = false;
  for (int i = 0; i < elements.count; ++i) {
    bool isObject = false;
    const bool enabled = elementEnabled(segment, elements.data[i], &isObject);
    const bool hasLists = segment->hasPositionLists(i);
    compute.add(enabled && !hasLists);
    use.add(enabled ? !hasLists : hasLists);
    objectElement.add(isObject);
    anyUse = anyUse || use.data[i];
  }
  if (anyUse) {
    if (!segment->calcPositionLists(compute, use, path.before, path.after)) return false;
    GLMotionPathsComputed();
  }
  for (int i = 0; i < elements.count; ++i)
    drawPositions(elements.data[i]->getPositions(), objectElement.data[i], params);
  return true;
}
