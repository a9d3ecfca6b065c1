// Object: the renderable graph node (kind 0) whose mesh its subclass builds
// on demand.
//
// The base holds what every object shares: the crease angles of normal
// smoothing and of wire drawing, the texture-mapping values that scene files
// carry, the visibility level the animation sets every frame, the wire groups
// and edge set of the software renderer, and the geometric queries built on
// the subclass's mesh and bounds (measured, local-transform and world
// bounds, frustum and segment picks).
//
// Geometry is lazy: whoever changes what a mesh depends on calls makeDirty
// with the matching bits; renderers, viewers and manipulators ask
// geometry(level, &stamp) and compare getTimeStamp() with the stamp they
// kept.
#pragma once

#include "core/Bounds3.h"
#include "core/NameTag.h"
#include "core/Vector3.h"
#include "core/qrArrayClass.h"
#include "geometry/ElementMaterialSource.h"
#include "scene/DAGNode.h"
#include "scene/SurfaceMaterial.h"
#include "scene/WireGroup.h"

class Frustum;
class GeometryInterface;
class ObjDB;
class PackedObjDB;
struct ShadingInfo;
struct ShadingInterpTriangle;

// The software renderer's edge set. Its class belongs to the renderer, which
// makes it on first use and hands it to the object; the object owns it.
class ObjectEdgeSet {
 public:
  virtual ~ObjectEdgeSet() = default;
};

class Object : public DAGNode, public ElementMaterialSource {
 public:
  // Change bits of makeDirty.
  static constexpr int kMeshStale = 1;
  static constexpr int kBoundsStale = 2;
  static constexpr int kWorldStale = 8;     // world-space shading arrays (see worldMatrix)
  static constexpr int kRenderDetail = 16;  // the subclass's mark: mesh built at render detail

  // Values of mapType.
  enum MapType { kMapUV = 0, kMapPlanar = 1, kMapCylindrical = 2, kMapSpherical = 3, kMapCubic = 4 };

  // Progress and interrupt hook of long mesh computations: called now and
  // then with the work done and the total; true abandons the computation.
  using InterruptFunc = bool (*)(int done, int total);

  Object(Scene* scene, const char* name);
  Object(Scene* scene, const char* name, const Object* source);
  Object(Scene* scene, const Object* source, int mode);
  ~Object() override;

  // The defaults of a new object.
  void initialize();

  int memberType() const override { return kObject; }
  int saveState(CommandIO& io) const override;
  // The nearest-element segment test without its outputs.
  bool intersects(Ray& ray) override;

  using DAGNode::assign;
  // Node status and local transform, the angles, the mapping values and the
  // visibility; wire groups and edge set stay.
  virtual void assign(const Object& source);

  // Every subclass answers these from its own mesh and material lists. The
  // bodies here describe an object without mesh or materials.
  //
  // Stores the angle; with apply, also recomputes the vertex normals with it.
  virtual void setHardShadingAngle(double angle, bool apply);
  virtual void setWireAngle(double angle, bool);
  // The change counter of the built mesh: 1 for a new object, +1 at every
  // rebuild or replacement, never 0.
  virtual unsigned getTimeStamp() const { return 1; }
  virtual void makeDirty(int bits) = 0;
  // localBounds(1) for a render that builds at draft detail or not, which
  // objects whose build knows no such detail leave aside.
  virtual Bounds3 renderBounds(bool) { return localBounds(1); }
  // The mesh at preview (0) or render (1) detail, rebuilt first when stale;
  // the change counter through stamp when given. None when the build fails.
  virtual GeometryInterface* geometry(int level, unsigned* stamp);
  // The material slot list of the front or back side.
  virtual qrArrayClass<NameTag>* materials(bool front);
  // Whether the other object is equivalent under the mode (1: same materials).
  virtual bool equivTest(int mode, Object* other);
  // Fills the interpolation record of the sample's triangle.
  virtual void getShadingInterpTriangle(ShadingInfo* sample, ShadingInterpTriangle* record);
  virtual void resetAllMtls() {}
  virtual void setMtlListName(int slot, const char* name, bool front);
  virtual int getMtlListCount(bool front);
  virtual NameTag* getMtlListName(int slot, bool front);
  virtual SurfaceMaterial* getMtlListMtl(int slot, bool front);
  // The material that shades a mesh element on that side.
  SurfaceMaterial* getElementMtl(int element, bool front) override;
  // The materials of elements 0 to count - 1 on that side into out[0] to
  // out[count - 1], each what getElementMtl gives: for the elements of a
  // whole mesh at once, the object's list read once.
  virtual void getElementMtls(bool front, SurfaceMaterial** out, int count);
  virtual int getElementProperty(int element, bool front);
  virtual bool showsBackFacingGeom(bool) { return false; }
  // Whether the object's preview mesh reaches into a world-space pick frustum.
  virtual bool intersects(const Frustum& frustum);
  virtual Bounds3 getMeasuredBounds_V3();
  // The object's extent centred on the x and z axes and standing on y = 0.
  virtual Bounds3 getMeasuredBounds(Vector3* centre, bool);
  // The cached packed drawing form, its kind (0: none) and the change
  // counter it was made from.
  virtual PackedObjDB* packedGeometry(int& geometryKind, unsigned& stamp);
  virtual void setPackedGeomType(int geometryKind, bool keepStamp);
  // Whether every part of the object is switched on (a closed object).
  virtual bool areAllPartsBuilt() { return true; }

  double getHardShadingAngle() const { return hardShadingAngle; }
  double getWireAngle() const { return wireAngle; }
  double getVisibility() const { return visibility; }
  void setVisibility(double v) { visibility = v; }

  static double getDefaultHardShadingAngle() { return defaultHardShadingAngle; }
  static void setDefaultHardShadingAngle(double angle) { defaultHardShadingAngle = angle; }
  static double getDefaultWireAngle() { return defaultWireAngle; }
  static void setDefaultWireAngle(double angle) { defaultWireAngle = angle; }
  static void setInterruptFunc(InterruptFunc f) { interruptFunc = f; }
  static InterruptFunc getInterruptFunc() { return interruptFunc; }

  // Wire groups: slot g holds the outline edges of the elements of smoothing
  // group g (the directed edges no other element of the group shares in the
  // opposite direction).
  int wireGroupCount() const { return wireGroups.count; }
  WireGroup& getWireGroup(int i) { return wireGroups.data[i]; }
  void findWireGroups(const GeometryInterface* mesh);

  // The edge set; none until the renderer hands one over.
  ObjectEdgeSet* getEdgeHash() { return edgeHash; }
  void adoptEdgeHash(ObjectEdgeSet* set);

  // The local bounds at the level carried through the local transform or
  // through the world matrix: the box of the eight carried corners. A level
  // without extent answers the empty box.
  Bounds3 localTransformBounds(int level);
  using DAGNode::worldBounds;
  Bounds3 worldBounds(int level);

  // The nearest mesh element (preview detail) that a world-space segment
  // crosses, with the crossing's parameter in [0, 1]. The element output is
  // -1 and the parameter unchanged on a miss.
  bool intersectsRay(Ray& ray, int* element, double* t);

  // The gradients of u and v over one triangle: unnormalised vectors in its
  // plane. 0, or -1 for a degenerate triangle (outputs untouched).
  static int triangleGradient(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& t0,
                              const Vector3& t1, const Vector3& t2, Vector3* uGradient, Vector3* vGradient);

  // One character of a text block that shows white space: left out of the
  // centre of a set of objects.
  virtual bool isWhitespaceCharacter() const { return false; }
  // The number of the parent group ("|TORVA_GROUP" and a number), else 0.
  int getGroupNum();
  // Takes a text character out of its block before an export drops it.
  virtual void leaveTextBlock() {}
  // The extrusion style of an extruded object; none for other objects.
  virtual SceneMember* getStyle() const { return nullptr; }

  // Names of mapType as files write them.
  static const char* mapTypeName(int type);

 protected:
  // The bits a change marks: the world arrays are made from the mesh, so
  // whatever leaves the mesh or its bounds stale leaves them stale too.
  static constexpr int withWorldArrays(int bits) {
    return (bits & (kMeshStale | kBoundsStale)) != 0 ? bits | kWorldStale : bits;
  }

  // The mapping keywords, which every object block accepts and discards.
  void registerMappingCommands();
  // getElementMtls for a kind whose element takes the material its
  // property names in the slot list (getMtlListMtl), else the scene's
  // default material.
  void listedElementMtls(bool front, SurfaceMaterial** out, int count);

  // The shading family shared by the kinds of object (see ObjectShading.cpp).
  //
  // Per-texture-vertex unit gradients of u and v summed over the non-sliver
  // fan triangles of every element; with askInterrupt the hook is asked at
  // every 5000th element and a true answer throws a cancelled Failure.
  static void sumGradients(const ObjDB& mesh, qrArrayClass<Vector3>& u, qrArrayClass<Vector3>& v,
                           double sliverTolerance, bool askInterrupt);
  // Vertices through the world matrix and normals through the transpose of
  // its inverse (not re-normalised).
  void transformToWorld(const ObjDB& mesh, qrArrayClass<Vector3>& vertices, qrArrayClass<Vector3>& normals);
  // The interpolation record from the mesh and the world and gradient arrays.
  void fillInterpTriangle(const ObjDB& mesh, const qrArrayClass<Vector3>& vertices,
                          const qrArrayClass<Vector3>& normals, const qrArrayClass<Vector3>& uGradients,
                          const qrArrayClass<Vector3>& vGradients, ShadingInfo* sample, ShadingInterpTriangle* record);
  // The positions, normals and, as the record's want asks, texture
  // coordinates and gradients of fan triangle `triangle` of an element;
  // neither material nor facing. False (record untouched) for a triangle
  // the mesh does not have.
  static bool fillTriangle(const ObjDB& mesh, const qrArrayClass<Vector3>& vertices,
                           const qrArrayClass<Vector3>& normals, const qrArrayClass<Vector3>& uGradients,
                           const qrArrayClass<Vector3>& vGradients, int element, int triangle,
                           ShadingInterpTriangle* record);

  double hardShadingAngle;
  double wireAngle;
  bool mapAutoFit;
  int mapType;
  Vector3 mapScale;
  Vector3 mapPosition;
  Vector3 mapRotation;
  bool mapRepeatX;
  bool mapRepeatY;
  bool mapMirrorX;
  bool mapMirrorY;
  bool mapProportional;
  qrArrayClass<WireGroup> wireGroups;
  ObjectEdgeSet* edgeHash = nullptr;
  double visibility;

  static inline double defaultHardShadingAngle = 40.0;
  static inline double defaultWireAngle = 1.0;
  static inline InterruptFunc interruptFunc = nullptr;

 private:
  static int mapIntCommand(CommandIO& io, CommandEnabler* object);
  static int mapTokenCommand(CommandIO& io, CommandEnabler* object);
  static int mapVectorCommand(CommandIO& io, CommandEnabler* object);
};
