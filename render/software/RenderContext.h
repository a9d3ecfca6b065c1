// RenderContext: what one software render reads while its tiles run.
//
// The frame render makes it on the calling thread before any tile: the
// thread count, the geometry quality, the sampling time of the maps, the
// enabled lights with their placement and shadow maps and, as the
// visibility set-up files each object, the material of every element of it
// with that material's maps resolved to the tables of their images. While
// the tiles run on their threads nothing in it changes, and what they read
// is neither found by name nor taken from a process-wide setting. A render
// writes none of this into the scene's lights.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "core/Matrix4.h"
#include "materials/MaterialX.h"
#include "scene/LightX.h"

class GeometryInterface;
class ObjDB;
class Object;
class Scene;
class ShadowDepthMap;
class SurfaceMaterial;
struct Origins;
struct RenderParams;
struct ShadingInfo;
struct ShadingInterpTriangle;

// A material as the tiles of one render use it.
struct RenderMaterial {
  MaterialX* material = nullptr;
  int style = 0;
  MaterialX::ResolvedMaps maps;
  // The interpolants shading over those maps reads (MaterialX::wantedWith);
  // every one for a material with a fill, whose records its fill shades too.
  int wanted = 0;
  // Whether the material shades its samples through evaluateLit.
  bool lit = false;
  // The fill of a hidden-line material that has one, else none.
  const RenderMaterial* fill = nullptr;
};

class RenderContext {
 public:
  // swatch: maps are sampled at a movie's middle frame, else at the scene's
  // current time as it stands now.
  // The geometry quality is the objects' process-wide setting as it
  // stands now.
  RenderContext(const RenderParams& params, bool swatch);
  ~RenderContext();
  RenderContext(const RenderContext&) = delete;
  RenderContext& operator=(const RenderContext&) = delete;

  // The threads the tiles run on.
  int threads() const { return threadCount; }
  bool isSwatch() const { return swatch; }
  // Whether objects built during the render use their draft detail.
  bool draftGeometry() const { return draft; }

  // Adds an enabled light, after those added before, with its placement as
  // it stands now and its shadow map (none without one), kept until the
  // render ends.
  void addLight(LightX* light, std::unique_ptr<ShadowDepthMap> map);
  // The same in two steps, for maps finished on other threads while the
  // calling thread still answers for them: the light with the map it reads
  // (as it will be, its projection fixed already), then the map kept until
  // the render ends, counted as held from then on.
  void addLight(LightX* light, const ShadowDepthMap* map);
  void holdShadowMap(std::unique_ptr<ShadowDepthMap> map);
  const std::vector<RenderLight>& lights() const { return renderLights; }
  // The shadow maps the renders under way hold, across the process: none
  // once every render has ended.
  static int shadowMapsHeld();

  // Resolves the materials of the object's `elements` elements, filed under
  // its position in the scene's object list, and readies its shading
  // arrays. Again for an object already filed, it is resolved afresh,
  // unless only renders that shade nothing filed it: the frame after its
  // shadow maps takes their entry.
  void addObject(Object* object, int index, int elements);
  // The same for a render that shades nothing (a shadow map): an object
  // already filed with as many elements keeps its entry, and its shading
  // arrays are left as they are.
  void addUnshadedObject(Object* object, int index, int elements);

  // What a set-up asks an object before working out its triangles: its
  // mesh at a detail level, its world matrix and its line materials
  // (Visibility::silhouetteMaterial's answer).
  struct ObjectAnswers {
    GeometryInterface* mesh = nullptr;
    int level = 0;
    Matrix4 world = Matrix4::identity();
    bool lines = false;
    MaterialX* thickening = nullptr;
  };
  // The shadow maps' set-ups of a render keep what they asked of each
  // object, and the next of them and the frame's set-up after them read it:
  // nothing changes an object between the set-ups of one render. A frame's
  // set-up takes the answers and leaves none, so that any set-up after it
  // asks the object afresh. None kept for the object under `index`, or kept
  // at another level (the mesh was rebuilt since): nullptr.
  const ObjectAnswers* keptAnswers(const Object* object, int index, int level) const;
  void keepAnswers(Object* object, int index, const ObjectAnswers& answers);
  void dropAnswers(const Object* object, int index);

  // What the set-ups make of an element's material, bit by bit: it has one,
  // it holds out (casts no shadow), it is an opaque surface.
  enum : unsigned char { kHasMaterial = 1, kHoldsOut = 2, kOpaqueSurface = 4 };
  static unsigned char surfaceOf(SurfaceMaterial* material);
  // Per element of a filed object, its surfaceOf, found when it was filed
  // and kept in the context; none for an object not filed under that index.
  const std::vector<unsigned char>* filedSurfaces(const Object* object, int index) const;

  // The material a filed triangle's element names (the lines of line
  // styles come from it), and the one that shades it: its own, else the
  // scene's default. None when there is none, or the triangle's object was
  // never filed here.
  const RenderMaterial* ownMaterial(const Origins& origins) const;
  const RenderMaterial* shadingMaterial(const Origins& origins) const;

  // The interpolation record of a filed triangle's element and sub-triangle
  // (the sample's), to the bit what its object's getShadingInterpTriangle
  // gives, from the arrays addObject brought up to date and the materials
  // filed: without asking the object whether its mesh is stale and what its
  // element's material is, for every triangle of every tile. False, nothing
  // changed, when the object must be asked: a kind whose arrays are not
  // kept, or one not filed by a render that shades it.
  bool fillShadingRecord(const Origins& origins, ShadingInfo* sample, ShadingInterpTriangle* record) const;

 private:
  // A material an object's elements name, as filed.
  struct ElementMaterial {
    SurfaceMaterial* surface = nullptr;
    const RenderMaterial* material = nullptr;
    unsigned char bits = 0;  // its surfaceOf
  };
  struct ObjectMaterials {
    Object* object = nullptr;
    // Per element, the place of its material among `named`, which holds
    // each material the elements name once, in the order first named.
    std::vector<int> elements;
    std::vector<ElementMaterial> named;
    std::vector<unsigned char> surfaces;  // per element, its material's bits
    const RenderMaterial* sceneDefault = nullptr;
    bool shaded = false;  // filed by a render that shades it
    // The object's mesh and its world and gradient arrays, as addObject
    // left them, for the kinds whose records come from them; none else.
    const ObjDB* mesh = nullptr;
    const qrArrayClass<Vector3>* vertices = nullptr;
    const qrArrayClass<Vector3>* normals = nullptr;
    const qrArrayClass<Vector3>* uGradients = nullptr;
    const qrArrayClass<Vector3>* vGradients = nullptr;
  };
  // Keeps the arrays of an extruded or primitive object, once they are up
  // to date; false for any other kind.
  static bool keepArrays(ObjectMaterials& entry, Object* object);
  const ObjectMaterials* objectOf(const Origins& origins) const;
  const ObjectMaterials* objectOf(const Object* object, int index) const;
  // Whether the object is filed under `index` with `elements` elements.
  bool filedAlike(const Object* object, int index, int elements) const;
  // Files the object's materials; false for arguments that file nothing.
  bool fileMaterials(Object* object, int index, int elements);
  // Every element's material looked up, each material named once.
  void lookUpElements(ObjectMaterials& entry, Object* object, int elements);
  // The entry of a material, made on first use; none for anything that is
  // not a MaterialX.
  const RenderMaterial* resolve(SurfaceMaterial* surface);
  const RenderMaterial* resolve(MaterialX* material);
  // The entry of the scene's default material, looked up once.
  const RenderMaterial* sceneDefaultOf(Scene* scene);

  int threadCount;
  bool swatch;
  bool draft;
  double time;
  std::vector<RenderLight> renderLights;
  std::vector<std::unique_ptr<ShadowDepthMap>> shadowMaps;
  std::vector<std::unique_ptr<RenderMaterial>> materials;
  std::unordered_map<const MaterialX*, const RenderMaterial*> byMaterial;
  std::vector<ObjectMaterials> objects;  // by position in the scene's object list
  // By position in the scene's object list; an entry without its object
  // holds nothing.
  struct KeptAnswers {
    const Object* object = nullptr;
    ObjectAnswers answers;
  };
  std::vector<KeptAnswers> answered;
  std::vector<SurfaceMaterial*> elementMaterials;  // scratch of lookUpElements
  Scene* defaultOf = nullptr;
  const RenderMaterial* defaultMaterial = nullptr;
};
