/*
 * Gives model readers a common way to put what they found into the scene. A reader calls
 * newObject, fills the mesh and then calls finishObject, which either completes the object or
 * takes it off the created list and deletes it; object and material names both pass through
 * uniqueName. Splitting a mesh by property takes two steps: bucketByProperty lists the elements of
 * each property, and copyElements copies one such list with just the vertices, texture vertices
 * and normals it uses.
 */
#include "exchange/ModelImport.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "exchange/ImportedNames.h"
#include "geometry/ElementView.h"
#include "materials/MaterialX.h"
#include "scene/DAGNode.h"
#include "scene/Object.h"
#include "scene/ObjectP.h"
#include "scene/PivotMove.h"
#include "scene/Scene.h"

ModelImport::ModelImport(DAGNode* parent, AFileSpec& file, int fileType, qrArrayClass<SceneMember*>& created)
    : m_parent(parent), m_scene(parent->scene()), m_file(file), m_fileType(fileType), m_created(created) {}

void ModelImport::uniqueName(const char* name, char* out, Match match, bool keepNumber) const {
  char cut[SceneMember::kNameSize];
  // UTF-8 sequences shrink to one character before the cut, so none is split. strncpy leaves no
  // terminator on a name that fills the limit, hence the next line.
  std::strncpy(cut, oneByteCharacters(name ? name : "").c_str(), SceneMember::kMaxName);
  cut[SceneMember::kMaxName] = 0;
  // Names from files reach the command stream: no quotes, backslashes or
  // control bytes in them.
  SceneMember::makeNameSafe(cut);
  const std::string free = freeMemberName(*m_scene, cut, match == Match::kIgnoreCase, keepNumber);
  std::snprintf(out, SceneMember::kNameSize, "%s", free.c_str());
}

ObjectP* ModelImport::newObject(const char* name, Match match, bool keepNumber, bool origName) {
  char unique[SceneMember::kNameSize];
  uniqueName(name, unique, match, keepNumber);
  ObjectP* object = new ObjectP(m_scene, unique);
  object->setFileType(m_fileType);
  if (origName) object->setOrigName(name);
  object->attachTo(m_parent->getNameTag());
  object->setFileSpec(&m_file);
  m_created.add(object);
  return object;
}

bool ModelImport::finishObject(ObjectP* object, bool keepNormals, double hardShadingAngle) {
  ObjDB& mesh = object->getMesh();
  if (mesh.elementCount() == 0 || mesh.vertexCount() == 0) {
    // Searched from the end, where newObject appends; the entry goes before the delete so the list
    // keeps no dead pointer.
    for (int i = m_created.count - 1; i >= 0; --i)
      if (m_created.data[i] == object) {
        m_created.del(i, 1, false);
        break;
      }
    delete object;
    return false;
  }
  if (!keepNormals) mesh.makeVertexNormals(hardShadingAngle, false);
  mesh.makeWireGroups(Object::getDefaultWireAngle());
  object->makeDirty(Object::kBoundsStale);
  object->computeBounds(1);
  // Comes after computeBounds because the pivot is placed from those bounds.
  movePivotKeepingPlace(object->localTransform(), object->localBounds(1), false);
  return true;
}

MaterialX* ModelImport::newMaterial(const char* name) {
  char unique[SceneMember::kNameSize];
  uniqueName(name, unique, Match::kExact, true);
  return new MaterialX(m_scene, unique);
}

void bucketByProperty(const GeometryInterface& source, int count, qrArrayClass<int>& starts,
                      qrArrayClass<int>& elements) {
  const int n = source.elementCount();
  starts.expandTo(count + 1);
  for (int p = 0; p <= count; ++p) starts.data[p] = 0;
  ElementView e;
  // A counting sort: sizes, then places, stable within each property.
  qrArrayClass<int> property;
  property.expandTo(n);
  for (int i = 0; i < n; ++i) {
    int p = -1;
    if (e.read(source, i) && e.property >= 0 && e.property < count) p = e.property;
    property.data[i] = p;
    if (p >= 0) ++starts.data[p + 1];
  }
  // Sizes were counted one place up, so this running sum turns them into start positions. For
  // elements with properties 1, 0, 1 and a count of 2, starts goes from 0, 1, 2 to 0, 1, 3 and
  // elements becomes 1, 0, 2.
  for (int p = 0; p < count; ++p) starts.data[p + 1] += starts.data[p];
  elements.expandTo(starts.data[count]);
  qrArrayClass<int> next;
  next.expandTo(count);
  for (int p = 0; p < count; ++p) next.data[p] = starts.data[p];
  for (int i = 0; i < n; ++i)
    if (property.data[i] >= 0) elements.data[next.data[property.data[i]]++] = i;
}

void copyElements(const GeometryInterface& source, const int* elements, int n, GeometryInterface& destination,
                  qrArrayClass<int> (&maps)[3], qrArrayClass<int> (&stamps)[3], int stamp) {
  ElementView e;
  qrArrayClass<int> lists[3];
  for (int i = 0; i < n; ++i) {
    // The result is not tested: the caller must list elements that can be read, as
    // bucketByProperty does.
    e.read(source, elements[i]);
    const int* runs[3] = {e.vertices, e.textures, e.normals};
    for (int k = 0; k < 3; ++k) {
      lists[k].expandTo(runs[k] ? e.count : 0);
      for (int c = 0; c < lists[k].count; ++c) {
        const int from = runs[k][c];
        // A differing stamp means the entry is not from this run, so the maps need no clearing in
        // between; the caller must use a new stamp for each destination.
        if (stamps[k].data[from] != stamp) {
          stamps[k].data[from] = stamp;
          maps[k].data[from] = k == 0   ? destination.addVertex(source.getVertex(from))
                               : k == 1 ? destination.addTextureVertex(source.getTextureVertex(from))
                                        : destination.addNormal(source.getNormal(from));
        }
        lists[k].data[c] = maps[k].data[from];
      }
    }
    destination.addElement(e.type, 0, e.count, lists[0].data, lists[1].count, lists[1].data, lists[2].count,
                           lists[2].data, e.smoothingGroup);
  }
}
