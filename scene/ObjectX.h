// ObjectX: the extruded object. A face outline (a profile: imported artwork,
// an outline sequence or one character of a 3D text block) extruded and
// bevelled by an extrusion style, both named by reference.
//
// The mesh is built lazily: front and back caps from the prepared face
// outline, then perimeter and hole bevels swept along the style's bevel
// profiles. A build runs when something it was built from changed (the
// change bits, the face's time stamp, the style's two counters, the bevel
// profiles' time stamps) or when the other detail level is asked for. The
// caps are kept between builds and reused when only bevel inputs changed.
#pragma once

#include "core/Bounds3.h"
#include "core/NameTag.h"
#include "core/Vector2.h"
#include "geometry/ObjDB.h"
#include "geometry/PackedObjDB.h"
#include "geometry/PolyShape2.h"
#include "scene/BevelSweep.h"
#include "scene/Object.h"

class ObjectXStyle;
class Profile;
class TextChar;

// How a build ended.
enum class BuildOutcome {
  kBuilt,   // a new mesh (an empty one for a face without any outline)
  kFailed,  // nothing usable: the previous mesh and stamp stay
};

class ObjectX : public Object {
 public:
  // Raised by the render driver around the OpenGL preview: builds then use
  // the draft tile resolution and edge meshing. Changing it rebuilds nothing.
  // A software render reads it once, as it starts, and builds at that
  // quality whatever happens to it meanwhile.
  static inline bool draftMode = false;

  ObjectX(Scene* scene, const char* name);
  // A copy under the given name naming the same face and style, with the
  // source's meshes; the next request rebuilds.
  ObjectX(Scene* scene, const char* name, const ObjectX* source);
  // A copy into a scene under the member copy mode (0 to 5): the face and
  // the style are copied, overwritten or referred to as the mode says.
  ObjectX(Scene* target, const ObjectX* source, int mode);
  ~ObjectX() override;
  ObjectX(const ObjectX&) = delete;
  // Another object's settings and meshes onto this one: operator= makes or
  // overwrites the face and style here, replaceRef refers to those present
  // by name (and copies only what is missing).
  ObjectX& operator=(ObjectX& source);
  void replaceRef(ObjectX& source);

  // Joins the member factory: "begin ObjectX" makes "object" and a number.
  static void registerKind();

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "ObjectX"; }
  void setSaved(bool saved) override;
  void determineUsed() override;
  SceneMember* copyNamed(Scene* target) const override;
  Bounds3 localBounds(int level) override;
  Bounds3 renderBounds(bool draft) override;
  void setHardShadingAngle(double angle, bool rebuild) override;
  unsigned getTimeStamp() const override { return timeStamp; }
  void makeDirty(int bits) override { dirtyFlags |= withWorldArrays(bits); }
  GeometryInterface* geometry(int level, unsigned* stamp) override;
  qrArrayClass<NameTag>* materials(bool front) override;
  bool equivTest(int what, Object* other) override;
  void getShadingInterpTriangle(ShadingInfo* sample, ShadingInterpTriangle* record) override;
  void resetAllMtls() override;
  void setMtlListName(int slot, const char* name, bool front) override;
  int getMtlListCount(bool front) override;
  NameTag* getMtlListName(int slot, bool front) override;
  SurfaceMaterial* getMtlListMtl(int slot, bool front) override;
  SurfaceMaterial* getElementMtl(int element, bool front) override;
  void getElementMtls(bool front, SurfaceMaterial** out, int count) override { listedElementMtls(front, out, count); }
  int getElementProperty(int element, bool front) override;
  bool showsBackFacingGeom(bool checkTransparency) override;
  // The preview box; a text character's runs in x from 0 to its advance.
  Bounds3 getMeasuredBounds_V3() override;
  // A text character's box placed by its advance and baseline (unless raw);
  // any other object's as every object measures.
  Bounds3 getMeasuredBounds(Vector3* centre, bool raw) override;
  PackedObjDB* packedGeometry(int& type, unsigned& stamp) override;
  void setPackedGeomType(int type, bool keepStamp) override;
  bool areAllPartsBuilt() override;
  SceneMember* getStyle() const override;
  bool isWhitespaceCharacter() const override;
  // Takes this object's character out of its text block before the object
  // goes: the block's later character objects move down one index, and a
  // block left without characters is deleted.
  void leaveTextBlock() override;

  // The character this object shows when its face is one character of a
  // text block; none otherwise.
  TextChar* textCharacter() const;

  Profile* getFaceProfile() const;
  ObjectXStyle* getExtrusionStyle() const;
  void setFaceProfile(const char* name);
  // A name no member holds names "defaultObjXStyle" instead.
  void setStyle(const char* name);
  void setFlatnessPreview(double f);
  void setFlatnessRender(double f);
  double getFlatnessPreview() const { return flatPreview; }
  double getFlatnessRender() const { return flatRender; }
  void setMitreFan(int fan);
  int getMitreFan() const { return mitreFan; }
  void setMeshingOn(bool on);
  bool getMeshingOn() const { return meshingOn; }
  void setTileResolution(const Vector2& draft, const Vector2& best);
  void setEdgeMeshing(double draft, double best);
  // The meshing values of the draft set (true) or of the best set.
  const Vector2& getTileResolution(bool draft) const { return draft ? draftTileResolution : bestTileResolution; }
  double getEdgeMeshing(bool draft) const { return draft ? draftEdgeMeshing : bestEdgeMeshing; }
  unsigned getDirtyFlags() const { return dirtyFlags; }
  const ObjDB& getMesh() const { return mesh; }
  const ObjDB& getCapMesh() const { return capMesh; }

  // The lazy build (level 0 preview, 1 render detail).
  bool needToRebuild(int level) const;
  // A build's detail is the draft one when `draft` says so.
  BuildOutcome rebuildContents(int level, bool draft = draftMode);
  // Rebuilds when needed (-1 when that build fails), then the bounds.
  int computeBounds(int level, bool draft = draftMode);
  // The number of paths of the perimeter (side non-zero) or hole bevel
  // profile; -1 when it does not resolve.
  int nbPaths(int side) const;
  // The shading family: per-texture-vertex gradients and the world arrays.
  // getWorldVertex with rebuildFirst first rebuilds a stale mesh at the
  // detail of the last build; the others ask it so.
  int calcGradients();
  qrArrayClass<Vector3>& getWorldVertex(Matrix4* matrix, bool flag, bool rebuildFirst);
  qrArrayClass<Vector3>& getWorldNormal();
  qrArrayClass<Vector3>& getWorldUGradient();
  qrArrayClass<Vector3>& getWorldVGradient();

  // The outline offsetting with this object's fold repair.
  int offsetFace(const qrArrayClass<Vector2>& loop, double distance, qrArrayClass<Vector2>& out) const;

 private:
  void registerObjectXCommands();
  // The stored settings and mitreFan; the build stamps start again at 0.
  void copySettings(const ObjectX& source);
  // The face and style references of a copy under a mode (0 to 5, or
  // ProfileCopy's codes of operator= and replaceRef).
  NameTag settleFace(const ObjectX& source, int mode);
  NameTag settleStyle(const ObjectX& source, int mode);
  // A copied text character gets a character of its own (same scene) or
  // the source's index (another scene).
  void joinTextBlock(const ObjectX& source);
  void overwriteFrom(ObjectX& source, int mode);
  // The local bounds at preview detail, the transform left exactly as it
  // was (a build moves the pivot).
  Bounds3 previewBoundsKeepingTransform();
  void advanceStamp();
  Vector2 tileSize(bool draft = draftMode) const { return draft ? draftTileResolution : bestTileResolution; }
  double edgeMeshing(bool draft = draftMode) const { return draft ? draftEdgeMeshing : bestEdgeMeshing; }
  // Why the face gave no outline, when it gave none.
  enum class FaceGrab { kOutline, kNoOutline, kBad };
  FaceGrab grabFace(int level, PolyShape2& outline);
  // Samples the paths of a side's bevel profile; *requested is the number of
  // samples they ask for (edge meshing uncapped).
  bool sampleSide(int level, int side, ObjectXStyle& style, double depth, qrArrayClass<BuildPath>& paths,
                  double* requested, bool draft = draftMode);
  void finishBuild(int level, ObjectXStyle& style, bool empty, bool draft = draftMode);

  static int hardShadingAngleCommand(CommandIO& io, CommandEnabler* object);
  static int faceCommand(CommandIO& io, CommandEnabler* object);
  static int styleCommand(CommandIO& io, CommandEnabler* object);
  static int flatPreviewCommand(CommandIO& io, CommandEnabler* object);
  static int flatRenderCommand(CommandIO& io, CommandEnabler* object);
  static int selectedCommand(CommandIO& io, CommandEnabler* object);
  static int meshingOnCommand(CommandIO& io, CommandEnabler* object);
  static int draftTileResolutionCommand(CommandIO& io, CommandEnabler* object);
  static int bestTileResolutionCommand(CommandIO& io, CommandEnabler* object);
  static int draftEdgeMeshingCommand(CommandIO& io, CommandEnabler* object);
  static int bestEdgeMeshingCommand(CommandIO& io, CommandEnabler* object);
  static int endCommand(CommandIO& io, CommandEnabler* object);

  bool meshingOn = false;
  Vector2 draftTileResolution{25, 25};
  Vector2 bestTileResolution{15, 15};
  double draftEdgeMeshing = 10.0;
  double bestEdgeMeshing = 5.0;
  // The world arrays are made at the first request.
  int dirtyFlags = kWorldStale;
  NameTag face;
  NameTag style;
  double flatPreview = 3.0;
  double flatRender = 0.5;
  ObjDB capMesh;
  int mitreFan = 2;
  ObjDB mesh;
  Bounds3 bounds;
  PackedObjDB packedMesh;
  int packedGeomType = 0;
  unsigned packedStamp = 0;
  qrArrayClass<Vector3> worldVertices, worldNormals, worldUGradients, worldVGradients;
  unsigned timeStamp = 1;
  unsigned faceStamp = 0;
  unsigned styleGeomStamp = 0;
  unsigned styleProfileStamp = 0;
  unsigned perimProfileStamp = 0;
  unsigned holeProfileStamp = 0;
};
