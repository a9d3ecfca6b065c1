// ObjectP: the parametric primitive (sphere, plane, cube, cylinder, cone,
// torus, three- and four-sided pyramid, disk, null) or the mesh imported from
// a model file (kind CUSTOM).
//
// A primitive's mesh is generated on demand from its kind, three sizes, six
// part switches and a tessellation tolerance; the object holds one mesh at a
// time, at the detail of the last request. An imported mesh is stored: the
// scene file carries it as an inline mesh block.
#pragma once

#include "core/AFileSpec.h"
#include "geometry/ObjDB.h"
#include "geometry/PackedObjDB.h"
#include "scene/Object.h"

class GeometryCmd;

class ObjectP : public Object {
 public:
  // Values of primitiveType.
  enum Kind {
    kCustom = 0,
    kSphere = 1,
    kPlane = 2,
    kCube = 3,
    kCylinder = 4,
    kCone = 5,
    kTorus = 6,
    kPyramid3 = 7,
    kPyramid4 = 8,
    kDisk = 9,
    kNull = 10,
  };
  // Values of fileType: the format of the model file the mesh came from.
  enum FileType { kQRO = 0, kFACT = 1, kC4D = 2, kOBJ = 3, kDXF = 4, kLWO = 5, k3DS = 6, kNotImported = 7 };

  static constexpr int kSlots = 6;
  static constexpr int kOrigNameSize = 256;

  // The tessellation tolerances a primitive accepts. Below the smallest the
  // segment count would grow without bound (and divide by zero at 0); above
  // the largest it would turn negative.
  static constexpr double kMinFlatness = 0.02;
  static constexpr double kMaxFlatness = 11.0;

  ObjectP(Scene* scene, const char* name);
  // A copy under the given name; the material slots name the same materials.
  ObjectP(Scene* scene, const char* name, const ObjectP* source);
  // A copy into another scene under the member copy mode.
  ObjectP(Scene* scene, const ObjectP* source, int mode);
  ~ObjectP() override;
  ObjectP(const ObjectP&) = delete;

  // Joins the member factory: "begin ObjectP" lines make objects named
  // "object" and the next number.
  static void registerKind();

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "ObjectP"; }
  void determineUsed() override;
  SceneMember* copyNamed(Scene* target) const override;
  Bounds3 localBounds(int level) override;

  void setHardShadingAngle(double angle, bool apply) override;
  unsigned getTimeStamp() const override { return timeStamp; }
  void makeDirty(int bits) override { dirtyFlags |= static_cast<unsigned>(withWorldArrays(bits)); }
  GeometryInterface* geometry(int level, unsigned* stamp) override;
  qrArrayClass<NameTag>* materials(bool front) override { return front ? &frontMaterials : &backMaterials; }
  bool equivTest(int mode, Object* other) override;
  void getShadingInterpTriangle(ShadingInfo* sample, ShadingInterpTriangle* record) override;
  void resetAllMtls() override;
  void setMtlListName(int slot, const char* name, bool front) override;
  int getMtlListCount(bool front) override { return materials(front)->count; }
  NameTag* getMtlListName(int slot, bool front) override;
  SurfaceMaterial* getMtlListMtl(int slot, bool front) override;
  SurfaceMaterial* getElementMtl(int element, bool front) override;
  void getElementMtls(bool front, SurfaceMaterial** out, int count) override { listedElementMtls(front, out, count); }
  int getElementProperty(int element, bool front) override;
  bool showsBackFacingGeom(bool flag) override;
  PackedObjDB* packedGeometry(int& geometryKind, unsigned& stamp) override;
  void setPackedGeomType(int geometryKind, bool keepStamp) override;
  bool areAllPartsBuilt() override;

  // Whether geometry or bounds at the level must generate the mesh first.
  bool needToRebuild(int level) const;
  // Generates the mesh first when needed, then the bounds and, when they
  // were stale or the mesh has texture vertices, the gradients. 0, or the
  // generator's failure code.
  int computeBounds(int level);
  // The generator of primitive meshes (level 0 preview, else render detail).
  int rebuildContents(int level);

  int getPrimitiveType() const { return primitiveType; }
  void setPrimitiveType(int primitiveKind) { primitiveType = primitiveKind; }
  double getPrimVal1() const { return primVal1; }
  double getPrimVal2() const { return primVal2; }
  double getPrimVal3() const { return primVal3; }
  void setPrimVal1(double v);
  void setPrimVal2(double v);
  void setPrimVal3(double v);
  // Keeps the sizes a kind ties together equal: a sphere's three radii, the
  // two base radii of the cylinder, cone and pyramids.
  void updatePrimValsBasedOnStupidParameterMismatch();
  bool getFaceOn(int i) const { return i < 0 || i >= kSlots || faceOn[i]; }
  void setFaceOn(int i, bool on);

  double getFlatnessPreview() const { return flatPreview; }
  double getFlatnessRender() const { return flatRender; }
  // Both clamp to kMinFlatness .. kMaxFlatness; a changed preview tolerance
  // marks the mesh stale.
  void setFlatnessPreview(double f);
  void setFlatnessRender(double f);
  // A tolerance brought into the accepted range (a value that is not a
  // number becomes the largest, the coarsest mesh).
  static double clampFlatness(double f);
  // The segment count n of a tolerance: at least 1, so that every kind
  // builds a mesh.
  static int segmentCount(double flatness);

  const AFileSpec& getFilename() const { return filename; }
  void setFileSpec(const AFileSpec* spec);
  int getFileType() const { return fileType; }
  void setFileType(int type) { fileType = type; }
  void setFileType(const char* name);
  void makeDisplayableFileType(char* buffer, int size) const;
  const char* getOrigName() const { return origName; }
  void setOrigName(const char* name);

  // Reads a Wavefront OBJ file into the mesh: 0, or the reader's code with
  // the file location, change bits and time stamp left as they were.
  int loadGeometry(AFileSpec& file);
  // Writes the mesh as a Wavefront OBJ file: 0, or -1.
  int saveGeometry(AFileSpec& file);
  // Takes over the source's mesh (an imported mesh reloaded or replaced)
  // and recomputes its normals; kind, sizes, files and materials stay.
  void copyGeometry(ObjectP* source);
  void resetGeometry(ObjectP*);
  // Scales the mesh about a world-space point: 0, or -1 when the world
  // matrix cannot be inverted (nothing changes then).
  int scaleVertices(Vector3 centre, double factor);

  // Puts another object's settings, mesh and materials onto this one: with
  // operator= the materials of the same name in this scene take the
  // source's settings; replaceRef only refers to them by name.
  ObjectP& operator=(ObjectP& source);
  void replaceRef(ObjectP& source);

  // The shading family (per-texture-vertex gradients, world arrays).
  int calcGradients();
  void addDefaultTexCoordsIfNecessary();
  qrArrayClass<Vector3>& getWorldVertex(Matrix4* matrix, bool flag, bool rebuildFirst);
  qrArrayClass<Vector3>& getWorldNormal();
  qrArrayClass<Vector3>& getWorldUGradient();
  qrArrayClass<Vector3>& getWorldVGradient();
  // One sample at the weights (a, b), with the four footprint corners at
  // cornerA and cornerB.
  void getShadingInfo(ShadingInfo* sample, double a, double b, const float* cornerA, const float* cornerB);

  unsigned getDirtyFlags() const { return dirtyFlags; }
  // The mesh to edit: the world arrays are made again at the next request.
  ObjDB& getMesh() {
    dirtyFlags |= kWorldStale;
    return mesh;
  }
  const ObjDB& getMesh() const { return mesh; }

  // The kind's name as files write it ("CUSTOM" for an unknown code), and
  // the code of a name (-1 for a name that is no primitive kind).
  static const char* kindName(int kind);
  static int kindOf(const char* name);

 private:
  void initMaterialLists();
  const qrArrayClass<NameTag>& slots(bool front) const { return front ? frontMaterials : backMaterials; }
  void registerObjectPCommands();
  // Steps the change counter, wrapping to 1.
  void advanceStamp();
  // The fields every copy takes from its source.
  void copyCommonFields(const ObjectP& source);
  // Slot i of each side made from the source's slot under the copy mode
  // (or MaterialSlotCopy's kAssign, kReplaceRef).
  void copyMaterialSlots(const ObjectP& source, int mode);
  NameTag nameInScene(const char* name);

  // Ends the object's block: the inline block goes, change bits 1 and 2.
  static void closeBlock(CommandEnabler* object, CommandIO& io);

  static int hardShadingAngleCommand(CommandIO& io, CommandEnabler* object);
  static int selectedCommand(CommandIO& io, CommandEnabler* object);
  static int materialCommand(CommandIO& io, CommandEnabler* object);
  static int filenameCommand(CommandIO& io, CommandEnabler* object);
  static int fileTypeCommand(CommandIO& io, CommandEnabler* object);
  static int origNameCommand(CommandIO& io, CommandEnabler* object);
  static int primitiveTypeCommand(CommandIO& io, CommandEnabler* object);
  static int primValCommand(CommandIO& io, CommandEnabler* object, int which);
  static int primVal1Command(CommandIO& io, CommandEnabler* object);
  static int primVal2Command(CommandIO& io, CommandEnabler* object);
  static int primVal3Command(CommandIO& io, CommandEnabler* object);
  static int faceOnCommand(CommandIO& io, CommandEnabler* object, int which);
  static int faceOn1Command(CommandIO& io, CommandEnabler* object);
  static int faceOn2Command(CommandIO& io, CommandEnabler* object);
  static int faceOn3Command(CommandIO& io, CommandEnabler* object);
  static int faceOn4Command(CommandIO& io, CommandEnabler* object);
  static int faceOn5Command(CommandIO& io, CommandEnabler* object);
  static int faceOn6Command(CommandIO& io, CommandEnabler* object);
  static int flatnessCommand(CommandIO& io, CommandEnabler* object, bool preview);
  static int flatPreviewCommand(CommandIO& io, CommandEnabler* object);
  static int flatRenderCommand(CommandIO& io, CommandEnabler* object);
  static int beginCommand(CommandIO& io, CommandEnabler* object);
  static int endCommand(CommandIO& io, CommandEnabler* object);

  AFileSpec filename;
  int fileType = kNotImported;
  char origName[kOrigNameSize] = {};
  int primitiveType = kCustom;
  double primVal1 = 200;
  double primVal2 = 0;
  double primVal3 = 0;
  bool faceOn[kSlots] = {true, true, true, true, true, true};
  double flatPreview = 3.0;
  double flatRender = 0.5;
  ObjDB mesh;
  GeometryCmd* geometryCmd = nullptr;
  Bounds3 bounds;
  PackedObjDB packedMesh;
  int packedGeomType = 0;
  unsigned packedStamp = 0;
  qrArrayClass<NameTag> frontMaterials;
  qrArrayClass<NameTag> backMaterials;
  qrArrayClass<Vector3> worldVertices;
  qrArrayClass<Vector3> worldNormals;
  qrArrayClass<Vector3> worldUGradients;
  qrArrayClass<Vector3> worldVGradients;
  // The world arrays are made at the first request.
  unsigned dirtyFlags = kWorldStale;
  unsigned timeStamp = 1;
};
