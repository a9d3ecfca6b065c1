#include "render/software/RenderContext.h"

#include <atomic>
#include <typeinfo>
#include <utility>

#include "render/software/RenderParams.h"
#include "render/software/ShadowDepthMap.h"
#include "render/software/SurfaceStyle.h"
#include "render/software/TileTriangle.h"
#include "render/software/TileWorkers.h"
#include "scene/Object.h"
#include "scene/ObjectP.h"
#include "scene/ObjectX.h"
#include "scene/Scene.h"
#include "scene/ShadingInfo.h"
#include "scene/ShadingInterpTriangle.h"
#include "scene/SurfaceMaterial.h"

namespace {

// The scene's default material, which shades elements without their own.
constexpr char kDefaultMaterial[] = "defaultMtl";

std::atomic<int> mapsHeld{0};

// The object's own fill of a triangle's positions, normals and texture
// values, which only objects may call.
class TriangleFill : public Object {
 public:
  using Object::fillTriangle;
};

}  // namespace

RenderContext::RenderContext(const RenderParams& params, bool swatch_)
    : threadCount(renderThreadCount(params.threads)),
      swatch(swatch_),
      draft(ObjectX::draftMode),
      time(MaterialX::sampleTime(swatch_)) {}

RenderContext::~RenderContext() { mapsHeld -= static_cast<int>(shadowMaps.size()); }

void RenderContext::addLight(LightX* light, std::unique_ptr<ShadowDepthMap> map) {
  if (!light) return;
  RenderLight entry;
  entry.light = light;
  entry.state = light->renderState();
  entry.state.useShadowMap(map.get());
  // The maps' answers are shares of their kernels' weights, in [0, 1].
  entry.state.shadowsWithinOne = light->factorsWithinOne(map.get(), true);
  // Room for the map first: once the entry is in, keeping the map it
  // points at cannot fail.
  if (map) shadowMaps.reserve(shadowMaps.size() + 1);
  renderLights.push_back(entry);
  if (map) {
    shadowMaps.push_back(std::move(map));
    ++mapsHeld;
  }
}

void RenderContext::addLight(LightX* light, const ShadowDepthMap* map) {
  if (!light) return;
  RenderLight entry;
  entry.light = light;
  entry.state = light->renderState();
  entry.state.useShadowMap(map);
  entry.state.shadowsWithinOne = light->factorsWithinOne(map, true);
  renderLights.push_back(entry);
}

void RenderContext::holdShadowMap(std::unique_ptr<ShadowDepthMap> map) {
  if (!map) return;
  shadowMaps.push_back(std::move(map));
  ++mapsHeld;
}

int RenderContext::shadowMapsHeld() { return mapsHeld.load(); }

const RenderMaterial* RenderContext::resolve(SurfaceMaterial* surface) {
  return resolve(dynamic_cast<MaterialX*>(surface));
}

const RenderMaterial* RenderContext::resolve(MaterialX* material) {
  if (!material) return nullptr;
  if (auto found = byMaterial.find(material); found != byMaterial.end()) return found->second;
  auto entry = std::make_unique<RenderMaterial>();
  RenderMaterial* made = entry.get();
  made->material = material;
  made->style = material->getStyle();
  // A hold-out surface is never shaded: its maps are never looked at.
  if (made->style != MaterialX::MATTE) {
    material->resolveMaps(time, false, &made->maps);
    made->lit = material->shadesLit(made->maps);
  }
  materials.push_back(std::move(entry));
  byMaterial.emplace(material, made);
  // The fill is made now if it must be, not by a tile.
  if (MaterialX* fill = material->getFillMaterial(); fill && fill != material) made->fill = resolve(fill);
  made->wanted = made->fill ? ~0 : MaterialX::wantedWith(made->maps);
  return made;
}

bool RenderContext::filedAlike(const Object* object, int index, int elements) const {
  const ObjectMaterials* entry = objectOf(object, index);
  return entry && entry->elements.size() == static_cast<std::size_t>(elements);
}

void RenderContext::addObject(Object* object, int index, int elements) {
  // Nothing changes an object's materials between a frame's shadow maps
  // and the frame: what the maps looked up stands.
  const bool reused = filedAlike(object, index, elements) && !objects[index].shaded;
  if (!reused && !fileMaterials(object, index, elements)) return;
  objects[index].shaded = true;
  // The world arrays that shading reads are brought up to date here, not
  // by whichever tile first needs them: by the kinds whose arrays are kept
  // as they are kept, by any other kind as it makes a record.
  if (keepArrays(objects[index], object)) return;
  ShadingInfo scratch;
  ShadingInterpTriangle record;
  object->getShadingInterpTriangle(&scratch, &record);
}

bool RenderContext::keepArrays(ObjectMaterials& entry, Object* object) {
  // Only these kinds make their records from these arrays alone (a kind
  // derived from them might not); each is read as its own call reads it,
  // after a mesh left stale is rebuilt as making a record rebuilds it.
  const auto keep = [&](auto* kind) {
    kind->getWorldVertex(nullptr, true, true);
    entry.vertices = &kind->getWorldVertex(nullptr, false, false);
    entry.normals = &kind->getWorldNormal();
    entry.uGradients = &kind->getWorldUGradient();
    entry.vGradients = &kind->getWorldVGradient();
    entry.mesh = &std::as_const(*kind).getMesh();
  };
  if (typeid(*object) == typeid(ObjectX))
    keep(static_cast<ObjectX*>(object));
  else if (typeid(*object) == typeid(ObjectP))
    keep(static_cast<ObjectP*>(object));
  else
    return false;
  // Elements the materials were not filed for are the object's to answer.
  if (entry.mesh && static_cast<std::size_t>(entry.mesh->elementCount()) != entry.elements.size()) entry.mesh = nullptr;
  return true;
}

void RenderContext::addUnshadedObject(Object* object, int index, int elements) {
  // A shadow map's tiles read only the materials' line settings, never the
  // shading arrays: the maps of every light share the entry the first made.
  if (filedAlike(object, index, elements)) return;
  if (fileMaterials(object, index, elements)) objects[index].shaded = false;
}

const RenderContext::ObjectAnswers* RenderContext::keptAnswers(const Object* object, int index, int level) const {
  if (!object || index < 0 || static_cast<std::size_t>(index) >= answered.size()) return nullptr;
  const KeptAnswers& kept = answered[static_cast<std::size_t>(index)];
  return kept.object == object && kept.answers.level == level ? &kept.answers : nullptr;
}

void RenderContext::keepAnswers(Object* object, int index, const ObjectAnswers& answers) {
  if (!object || index < 0) return;
  if (static_cast<std::size_t>(index) >= answered.size()) answered.resize(static_cast<std::size_t>(index) + 1);
  answered[static_cast<std::size_t>(index)] = {object, answers};
}

void RenderContext::dropAnswers(const Object* object, int index) {
  if (!object || index < 0 || static_cast<std::size_t>(index) >= answered.size()) return;
  KeptAnswers& kept = answered[static_cast<std::size_t>(index)];
  if (kept.object == object) kept = KeptAnswers();
}

unsigned char RenderContext::surfaceOf(SurfaceMaterial* material) {
  if (!material) return 0;
  const int style = material->materialStyle();
  unsigned char bits = kHasMaterial;
  if (style == kStyleMatte) bits |= kHoldsOut;
  if (material->getTransparency() == 0.0 && !material->getTransparencyMap() && style != kStyleWireframe &&
      style != kStyleInternal)
    bits |= kOpaqueSurface;
  return bits;
}

const std::vector<unsigned char>* RenderContext::filedSurfaces(const Object* object, int index) const {
  const ObjectMaterials* entry = objectOf(object, index);
  return entry ? &entry->surfaces : nullptr;
}

bool RenderContext::fileMaterials(Object* object, int index, int elements) {
  if (!object || index < 0 || elements < 0) return false;
  if (static_cast<std::size_t>(index) >= objects.size()) objects.resize(static_cast<std::size_t>(index) + 1);
  ObjectMaterials& entry = objects[static_cast<std::size_t>(index)];
  entry.object = object;
  entry.mesh = nullptr;  // until addObject brings the arrays up to date
  lookUpElements(entry, object, elements);
  // Each material once, in the order first named.
  bool withoutOwn = false;
  for (ElementMaterial& named : entry.named) {
    named.material = resolve(named.surface);
    named.bits = surfaceOf(named.surface);
    withoutOwn |= named.material == nullptr;
  }
  // Each set-up of the render reads them element by element.
  entry.surfaces.resize(entry.elements.size());
  for (std::size_t e = 0; e < entry.elements.size(); ++e)
    entry.surfaces[e] = entry.named[static_cast<std::size_t>(entry.elements[e])].bits;
  entry.sceneDefault = withoutOwn ? sceneDefaultOf(object->scene()) : nullptr;
  return true;
}

void RenderContext::lookUpElements(ObjectMaterials& entry, Object* object, int elements) {
  elementMaterials.assign(static_cast<std::size_t>(elements), nullptr);
  object->getElementMtls(true, elementMaterials.data(), elements);
  entry.elements.assign(static_cast<std::size_t>(elements), 0);
  entry.named.clear();
  // Neighbouring elements mostly name the same material.
  int last = -1;
  for (std::size_t e = 0; e < elementMaterials.size(); ++e) {
    SurfaceMaterial* surface = elementMaterials[e];
    if (last < 0 || entry.named[static_cast<std::size_t>(last)].surface != surface) {
      last = 0;
      while (static_cast<std::size_t>(last) < entry.named.size() &&
             entry.named[static_cast<std::size_t>(last)].surface != surface)
        ++last;
      if (static_cast<std::size_t>(last) == entry.named.size()) entry.named.push_back({surface, nullptr, 0});
    }
    entry.elements[e] = last;
  }
}

const RenderMaterial* RenderContext::sceneDefaultOf(Scene* scene) {
  if (!scene) return nullptr;
  if (scene != defaultOf) {
    defaultOf = scene;
    defaultMaterial = resolve(dynamic_cast<MaterialX*>(scene->material(kDefaultMaterial)));
  }
  return defaultMaterial;
}

const RenderContext::ObjectMaterials* RenderContext::objectOf(const Object* object, int index) const {
  if (!object || index < 0 || static_cast<std::size_t>(index) >= objects.size()) return nullptr;
  const ObjectMaterials& entry = objects[static_cast<std::size_t>(index)];
  return entry.object == object ? &entry : nullptr;
}

const RenderContext::ObjectMaterials* RenderContext::objectOf(const Origins& origins) const {
  return objectOf(origins.object, origins.objectIndex);
}

const RenderMaterial* RenderContext::ownMaterial(const Origins& origins) const {
  const ObjectMaterials* entry = objectOf(origins);
  if (!entry || origins.element < 0 || static_cast<std::size_t>(origins.element) >= entry->elements.size())
    return nullptr;
  return entry->named[static_cast<std::size_t>(entry->elements[origins.element])].material;
}

const RenderMaterial* RenderContext::shadingMaterial(const Origins& origins) const {
  if (const RenderMaterial* own = ownMaterial(origins)) return own;
  const ObjectMaterials* entry = objectOf(origins);
  return entry ? entry->sceneDefault : nullptr;
}

bool RenderContext::fillShadingRecord(const Origins& origins, ShadingInfo* sample,
                                      ShadingInterpTriangle* record) const {
  const ObjectMaterials* entry = objectOf(origins);
  if (!entry || !entry->shaded || !entry->mesh) return false;
  // As Object::fillInterpTriangle makes it.
  *record = ShadingInterpTriangle();
  record->object = entry->object;
  record->backFacing = sample->backFacing != 0;
  const int elements = static_cast<int>(entry->elements.size());
  if (sample->element >= elements) sample->element = elements - 1;
  if (sample->element < 0) return true;
  // The front material whichever way the triangle faces.
  SurfaceMaterial* material = entry->named[static_cast<std::size_t>(entry->elements[sample->element])].surface;
  record->material = material;
  if (material) material->optimizeShadingInfo(sample);
  record->wanted = sample->wanted;
  TriangleFill::fillTriangle(*entry->mesh, *entry->vertices, *entry->normals, *entry->uGradients, *entry->vGradients,
                             sample->element, sample->subTriangle, record);
  if (sample->backFacing) {
    record->normEdge0 = -record->normEdge0;
    record->normEdge1 = -record->normEdge1;
    record->normBase = -record->normBase;
  }
  return true;
}
