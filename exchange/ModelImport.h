// ModelImport: what every model reader does with what it found. Imported
// meshes become ObjectP members under names made unique in the scene,
// attached to the caller's node, remembering their file, its format and the
// name they had in it, and appended to the caller's list; materials become
// MaterialX members under unique names.
#pragma once

#include "core/AFileSpec.h"
#include "core/qrArrayClass.h"
#include "geometry/ObjDB.h"

class DAGNode;
class MaterialX;
class ObjectP;
class Scene;
class SceneMember;

class ModelImport {
 public:
  // How a name is looked for among the scene's names.
  enum class Match { kExact, kIgnoreCase };

  ModelImport(DAGNode* parent, AFileSpec& file, int fileType, qrArrayClass<SceneMember*>& created);

  Scene* scene() const { return m_scene; }

  // The name (cut to a member name's length) made free in the scene: kept
  // when no name of the scene matches it, else its unique variant. With
  // keepNumber a name ending in a digit keeps that number and gets one of
  // its own after it ("part.2" becomes "part.2.1", not "part.3").
  void uniqueName(const char* name, char* out, Match match, bool keepNumber) const;

  // A new imported mesh object under the name made unique, its source name
  // the name as given (with origName; else the object's own name, as every
  // new object has).
  ObjectP* newObject(const char* name, Match match, bool keepNumber, bool origName);
  // Ends an object's import: one without elements or vertices is taken off
  // the list and deleted (false); otherwise vertex normals are made with the
  // angle unless keepNormals, wire groups with the default wire angle, the
  // bounds computed and the pivot put at their centre.
  bool finishObject(ObjectP* object, bool keepNormals, double hardShadingAngle);

  // A new material under the name made unique (keeping a trailing number).
  MaterialX* newMaterial(const char* name);

 private:
  DAGNode* m_parent;
  Scene* m_scene;
  AFileSpec& m_file;
  int m_fileType;
  qrArrayClass<SceneMember*>& m_created;
};

// Hands the elements of each property 0 .. count - 1 that has any, in that
// order, to take(property, mesh) as a mesh of their own with only the
// vertices, texture vertices and normals they use (property 0 in it), in
// one pass over the source however many properties there are. Elements of
// other properties, and elements with indices outside the source, are left
// out.
template <class Take>
void splitByProperty(const GeometryInterface& source, int count, Take take);

// The part of splitByProperty that is not a template: the elements of each
// property in order, as runs of element numbers (starts has count + 1 entries).
void bucketByProperty(const GeometryInterface& source, int count, qrArrayClass<int>& starts,
                      qrArrayClass<int>& elements);
// Copies the listed elements into the destination; maps are the three
// index maps (sized to the source's arrays), stamps and stamp telling which
// entries are filled in for this run.
void copyElements(const GeometryInterface& source, const int* elements, int n, GeometryInterface& destination,
                  qrArrayClass<int> (&maps)[3], qrArrayClass<int> (&stamps)[3], int stamp);

template <class Take>
void splitByProperty(const GeometryInterface& source, int count, Take take) {
  qrArrayClass<int> starts, elements;
  bucketByProperty(source, count, starts, elements);
  qrArrayClass<int> maps[3], stamps[3];
  const int sizes[3] = {source.vertexCount(), source.textureVertexCount(), source.normalCount()};
  for (int k = 0; k < 3; ++k) {
    maps[k].expandTo(sizes[k]);
    stamps[k].expandTo(sizes[k]);
    for (int i = 0; i < sizes[k]; ++i) stamps[k].data[i] = -1;
  }
  for (int p = 0; p < count; ++p) {
    const int n = starts.data[p + 1] - starts.data[p];
    if (n == 0) continue;
    ObjDB part;
    copyElements(source, elements.data + starts.data[p], n, part, maps, stamps, p);
    take(p, part);
  }
}
