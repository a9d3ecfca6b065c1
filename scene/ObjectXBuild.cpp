// The extruded object's lazy build: caps from the prepared face outline,
// bevels swept along the style's bevel profiles, bounds and pivot.
//
// A build works on its own meshes and puts them in place only when it
// succeeds, so a failed build leaves the previous mesh, bounds and time
// stamp exactly as they were.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/Diagnostics.h"
#include "scene/BevelInset.h"
#include "scene/CapBuilder.h"
#include "scene/FaceOutline.h"
#include "scene/ObjectX.h"
#include "scene/ObjectXStyle.h"
#include "scene/PivotMove.h"
#include "scene/Profile.h"
#include "scene/ProfileGeometry.h"

namespace {

constexpr const char* kDefaultStyle = "defaultObjXStyle";
constexpr const char* kDefaultBevel = "Bevel, Medium";
constexpr int kFrontCap = 1, kBackCap = 2, kPerimeter = 4, kHoles = 8;
constexpr int kAllBuiltParts = kFrontCap | kBackCap | kPerimeter | kHoles;

// A build that would make more polygons than this is refused: meshing with
// tiles or an edge meshing length far below the object's size (or a depth far
// beyond it) would otherwise grow the mesh, and the time it takes, without
// limit.
constexpr double kMaxMeshElements = 400000;
// A depth below this share of the face's size (or below the outline engine's
// tolerance) leaves walls that vanish in the arithmetic: only the caps would
// remain.
constexpr double kMinDepthShare = 1e-5;

// Ring points nearer than this share of the object's size are one point: a
// band between them would span nothing.
constexpr double kSamePointShare = 1e-5;

unsigned stampOf(const Profile* p) { return p ? p->getTimeStamp() : 0; }

// Tiles narrower than a few times the clearance the face keeps from the grid
// lines would have no room between them.
bool usableTile(const Vector2& t) {
  return std::isfinite(t.x) && std::isfinite(t.y) && t.x >= 10 * kGridClearance && t.y >= 10 * kGridClearance;
}

Bounds2 outlineBox(const PolyShape2& outline) {
  Bounds2 box;
  for (int i = 0; i < outline.prec.count; ++i)
    if (outline.isLive(i)) box.expand(outline.pointOf(i));
  return box;
}

// Why a depth cannot be built for a face of the given size; none when it can.
bool depthProblem(double depth, double size, char* why, size_t room) {
  if (!(depth > 0) || !std::isfinite(depth)) {
    std::snprintf(why, room, "ObjectX: depth %g cannot be built: it must be above 0.", depth);
    return true;
  }
  if (depth < PolyShape2::kTolerance || depth < kMinDepthShare * size) {
    std::snprintf(why, room, "ObjectX: depth %g is too thin to build for a face %g across.", depth, size);
    return true;
  }
  if (depth > PolyShape2::kMaxCoordinate) {
    std::snprintf(why, room, "ObjectX: depth %g is too deep to build.", depth);
    return true;
  }
  return false;
}

// The points of a side's rings: the loops' own points and, with meshing,
// about one more wherever a grid line crosses an edge.
double ringPoints(const qrArrayClass<OutlineLoop>& loops, bool perimeter, bool meshing, const Vector2& tile) {
  double total = 0;
  for (int k = 0; k < loops.count; ++k) {
    const OutlineLoop& loop = loops.data[k];
    if ((loop.depth == 0) != perimeter) continue;
    total += loop.points.count;
    if (!meshing) continue;
    for (int j = 0; j < loop.points.count; ++j) {
      const Vector2 d = loop.points.data[(j + 1) % loop.points.count] - loop.points.data[j];
      total += std::fabs(d.x) / tile.x + std::fabs(d.y) / tile.y;
    }
  }
  return total;
}

// The farthest sideways moves of a side's rings, inward and outward, in
// model units: the paths' x times the depth and width scale.
BevelReach reachOf(const qrArrayClass<BuildPath>& paths, double scale) {
  BevelReach r;
  for (int p = 0; p < paths.count; ++p)
    for (int i = 0; i < paths.data[p].samples.count; ++i) {
      const double o = paths.data[p].samples.data[i].x * scale;
      r.inward = std::min(r.inward, o);
      r.outward = std::max(r.outward, o);
    }
  return r;
}

// The grid's points in every edge of a loop, as the caps get them.
void gridInserts(const qrArrayClass<Vector2>& loop, const Vector2& tile, EdgeInserts& out) {
  out.edge.count = out.t.count = out.at.count = 0;
  qrArrayClass<GridCrossing> crossings;
  for (int j = 0; j < loop.count; ++j) {
    gridCrossings(loop.data[j], loop.data[(j + 1) % loop.count], tile, crossings);
    for (int k = 0; k < crossings.count; ++k) {
      out.edge.add(j);
      out.t.add(crossings.data[k].t);
      out.at.add(crossings.data[k].at);
    }
  }
}

// Whether two takes of one face's loops pair up loop for loop (the grid's
// clearing moves points but should neither add nor drop any).
bool sameLoops(const qrArrayClass<OutlineLoop>& a, const qrArrayClass<OutlineLoop>& b) {
  if (a.count != b.count) return false;
  for (int k = 0; k < a.count; ++k)
    if (a.data[k].depth != b.data[k].depth || a.data[k].points.count != b.data[k].points.count) return false;
  return true;
}

}  // namespace

bool ObjectX::needToRebuild(int level) const {
  if (dirtyFlags & kMeshStale) return true;
  const Profile* f = getFaceProfile();
  ObjectXStyle* s = getExtrusionStyle();
  if (!f || !s) return true;
  if (faceStamp != f->getTimeStamp()) return true;
  if (styleGeomStamp != s->getGeometryCounter()) return true;
  if (styleProfileStamp != s->getProfileCounter()) return true;
  if (perimProfileStamp != stampOf(s->getPerimeterProfile())) return true;
  if (holeProfileStamp != stampOf(s->getHoleProfile())) return true;
  if (level == 0) return (dirtyFlags & kRenderDetail) != 0;
  if (level == 1) return (dirtyFlags & kRenderDetail) == 0;
  return false;
}

GeometryInterface* ObjectX::geometry(int level, unsigned* stamp) {
  if (!getFaceProfile() || !getExtrusionStyle()) {
    Diagnostics::report("ObjectX: bad profile input.");
    return nullptr;
  }
  if (needToRebuild(level) && rebuildContents(level) != BuildOutcome::kBuilt) return nullptr;
  if (stamp) *stamp = timeStamp;
  return &mesh;
}

int ObjectX::computeBounds(int level, bool draft) {
  if (needToRebuild(level) && rebuildContents(level, draft) != BuildOutcome::kBuilt) return -1;
  if (!(dirtyFlags & kBoundsStale)) return 0;
  bounds = Bounds3();
  for (int i = 0; i < mesh.vertices.count; ++i) bounds.expand(mesh.vertices.data[i]);
  dirtyFlags &= ~kBoundsStale;
  return 0;
}

Bounds3 ObjectX::localBounds(int level) {
  if (needToRebuild(level) || (dirtyFlags & kBoundsStale)) computeBounds(level);
  return bounds;
}

Bounds3 ObjectX::renderBounds(bool draft) {
  if (needToRebuild(1) || (dirtyFlags & kBoundsStale)) computeBounds(1, draft);
  return bounds;
}

int ObjectX::nbPaths(int side) const {
  ObjectXStyle* s = getExtrusionStyle();
  Profile* p = !s ? nullptr : side ? s->getPerimeterProfile() : s->getHoleProfile();
  InputProfile2* geom = p ? p->profileGeom() : nullptr;
  return geom ? geom->outlines.count : -1;
}

ObjectX::FaceGrab ObjectX::grabFace(int level, PolyShape2& outline) {
  SceneMember* member = static_cast<SceneMember*>(face.data());
  if (!member) {
    Diagnostics::report("profile '%s' not found.", face.name());
    return FaceGrab::kBad;
  }
  Profile* profile = member->memberType() == SceneMember::kProfile ? dynamic_cast<Profile*>(member) : nullptr;
  if (!profile) {
    Diagnostics::report("'%s' is not a profile.", member->name());
    return FaceGrab::kBad;
  }
  // A face without any outline (a space of a text block) builds empty.
  const InputProfile2* shape = profile->profileGeom();
  if (!shape || shape->outlines.count == 0) return FaceGrab::kNoOutline;
  const double flatness = level == 1 ? flatRender : flatPreview;
  ProfileGeometry* flat = profile->flattenGeom(flatness * 0.5, hardShadingAngle, &faceStamp);
  if (!flat) {
    Diagnostics::report("'%s' has no geometry.", member->name());
    return FaceGrab::kBad;
  }
  ObjectXStyle* s = getExtrusionStyle();
  FaceSettings settings;
  settings.frontFaceOffset = s->getFrontFaceOffset();
  settings.spikeAngle = s->getSpikeAngle();
  settings.pullBackDistance = s->getPullBackDistance();
  settings.hardShadingAngle = hardShadingAngle;
  settings.mitreFan = mitreFan;
  if (prepareFaceOutline(*flat, settings, outline) != FaceOutcome::kLoops) {
    Diagnostics::report("'%s' has no usable outline.", member->name());
    return FaceGrab::kBad;
  }
  return FaceGrab::kOutline;
}

bool ObjectX::sampleSide(int level, int side, ObjectXStyle& s, double depth, qrArrayClass<BuildPath>& paths,
                         double* requested, bool draft) {
  paths.count = 0;
  *requested = 0;
  Profile* profile = side ? s.getPerimeterProfile() : s.getHoleProfile();
  if (!profile) return true;  // no bevel on this side
  const double flatness = level == 1 ? flatRender : flatPreview;
  ProfileGeometry* flat =
      side ? s.getPerimeterFlattened(flatness, hardShadingAngle) : s.getHoleFlattened(flatness, hardShadingAngle);
  if (!flat) {
    Diagnostics::report("bad sweep profile (1)!");
    return false;
  }
  PathSampling sampling;
  sampling.depth = depth;
  sampling.widthScale = side ? s.getPerimeterXScale() : s.getHoleXScale();
  sampling.meshingOn = meshingOn;
  sampling.edgeMeshing = edgeMeshing(draft);
  if (InputProfile2* geom = profile->profileGeom()) findFlatEnds(*geom, &sampling.flatStart, &sampling.flatEnd);
  const int count = nbPaths(side);
  qrArrayClass<Vector2> points;
  for (int i = 0; i < count; ++i) {
    BuildPath path;
    PathOutcome outcome = PathOutcome::kNoElement;
    if (i < flat->elements.count) {
      const Shape2Element& el = flat->elements.data[i];
      points.count = 0;
      for (int k = 0; k < el.vertices.count; ++k)
        if (el.vertices.data[k] >= 0 && el.vertices.data[k] < flat->vertices.count)
          points.add(flat->vertices.data[el.vertices.data[k]]);
      CompCurveProperty* intervals = side ? s.getPerimeterProperty(i) : s.getHoleProperty(i);
      *requested += edgeMeshingRequest(points, sampling);
      outcome = samplePath(points, el.type == 0, intervals, sampling, path);
    }
    if (outcome != PathOutcome::kSampled) {
      if (!side) Diagnostics::report("bad hole path.");
      Diagnostics::report("bevel path %d of '%s' cannot be swept.", i, profile->name());
      return false;
    }
    paths.add(path);
  }
  return true;
}

BuildOutcome ObjectX::rebuildContents(int level, bool draft) {
  for (qrArrayClass<Vector3>* list : {&worldVertices, &worldNormals, &worldUGradients, &worldVGradients})
    list->step = 100;
  ObjectXStyle* s = getExtrusionStyle();
  if (!s) {
    setStyle(kDefaultStyle);
    s = getExtrusionStyle();
  }
  if (!s || !getFaceProfile()) {
    Diagnostics::report("ObjectX: bad profile input.");
    return BuildOutcome::kFailed;
  }
  if (!s->getPerimeterProfile()) s->setPerimProfile(kDefaultBevel);
  if (!s->getHoleProfile()) s->setHoleProfile(kDefaultBevel);
  const bool renderDetail = (dirtyFlags & kRenderDetail) != 0;
  const bool newCaps = (dirtyFlags & kMeshStale) || faceStamp != getFaceProfile()->getTimeStamp() ||
                       styleGeomStamp != s->getGeometryCounter() || (level == 0 && renderDetail) ||
                       (level == 1 && !renderDetail) || capMesh.vertices.count == 0;
  const unsigned keepFaceStamp = faceStamp;
  // Every way out without a mesh leaves the face's stamp as the last build had it.
  auto fail = [&](const char* why) {
    if (why) Diagnostics::report("%s", why);
    faceStamp = keepFaceStamp;
    return BuildOutcome::kFailed;
  };
  PolyShape2 outline;
  switch (grabFace(level, outline)) {
    case FaceGrab::kBad: return fail(nullptr);
    case FaceGrab::kNoOutline: finishBuild(level, *s, true, draft); return BuildOutcome::kBuilt;
    case FaceGrab::kOutline: break;
  }
  const int parts = s->getParts();
  const double depth = s->getDepth();
  const Bounds2 box = outlineBox(outline);
  const double size = std::max(box.maxX - box.minX, box.maxY - box.minY);
  char why[200];
  if ((parts & kAllBuiltParts) && depthProblem(depth, size, why, sizeof why)) return fail(why);
  if (meshingOn && !usableTile(tileSize(draft))) {
    std::snprintf(why, sizeof why, "ObjectX: tile size %g x %g is not usable.", tileSize(draft).x, tileSize(draft).y);
    return fail(why);
  }
  // The bevels' widths are judged on the face as drawn: the hair by which
  // clearing the grid moves points can make a loop look unable to hold a
  // bevel that it holds (and meshing would then change the solid's shape).
  const bool bevels = parts & (kPerimeter | kHoles);
  PolyShape2 drawn;
  if (bevels && meshingOn) drawn = outline;
  // The grid goes into the face once, so that the caps and the bevel put
  // it in alike.
  if (meshingOn && clearOfGrid(outline, tileSize(draft)) != 0) {
    std::snprintf(why, sizeof why, "ObjectX: tile size %g x %g is too small for a face %g across.", tileSize(draft).x,
                  tileSize(draft).y, size);
    return fail(why);
  }
  qrArrayClass<OutlineLoop> loops;
  qrArrayClass<BuildPath> sides[2];
  double estimate = 0;
  if (parts & (kFrontCap | kBackCap)) {
    const double cells = meshingOn ? (box.maxX - box.minX) / tileSize(draft).x + 2 : 1;
    estimate += 2 * (cells * (meshingOn ? (box.maxY - box.minY) / tileSize(draft).y + 2 : 1) + outline.prec.count);
  }
  if (bevels) {
    PolyShape2 copy(outline);
    takeLoops(copy, loops);
    for (int side : {1, 0}) {
      double requested = 0;
      if (!sampleSide(level, side, *s, depth, sides[side], &requested, draft)) return fail(nullptr);
      if (parts & (side ? kPerimeter : kHoles))
        estimate += ringPoints(loops, side == 1, meshingOn, tileSize(draft)) * requested;
    }
  }
  if (!(estimate <= kMaxMeshElements)) {
    std::snprintf(why, sizeof why,
                  "ObjectX: the mesh would have about %.3g polygons, more than the %.0f an object may have; "
                  "use larger tiles or edge meshing, or a smaller depth.",
                  estimate, kMaxMeshElements);
    return fail(why);
  }
  ObjDB built, caps;
  if (parts & (kFrontCap | kBackCap)) {
    if (newCaps) {
      PolyShape2 copy(outline);
      copy.weld(0.001, 0.0);
      if (meshingOn && tileCaps(copy, tileSize(draft)) != 0)
        return fail("ObjectX: the caps could not be cut into tiles.");
      CapSettings cap;
      cap.parts = parts;
      cap.frontMtlidx = s->getFrontFaceMtlidx();
      cap.backMtlidx = s->getBackFaceMtlidx();
      cap.meshingOn = meshingOn;
      cap.tileSize = tileSize(draft);
      placeFaces(copy, depth, cap, caps);
      built = caps;
    } else {
      built = capMesh;
    }
  }
  if (bevels) {
    // The bevels are narrowed where a loop cannot hold its rings' moves.
    BevelReach reach[2];
    for (int side : {1, 0})
      if (parts & (side ? kPerimeter : kHoles))
        reach[side] = reachOf(sides[side], depth * (side ? s->getPerimeterXScale() : s->getHoleXScale()));
    qrArrayClass<OutlineLoop> drawnLoops;
    if (meshingOn) takeLoops(drawn, drawnLoops);
    qrArrayClass<double> shares;
    bevelWidthShares(sameLoops(drawnLoops, loops) ? drawnLoops : loops, reach[1], reach[0], s->getMitreMethod(),
                     mitreFan, shares);
    EdgeInserts inserts;
    for (int side : {1, 0}) {
      SweepSettings sweep;
      sweep.depth = depth;
      sweep.method = s->getMitreMethod();
      sweep.perimeter = side != 0;
      sweep.mitreFan = mitreFan;
      sweep.samePoint = kSamePointShare * std::max(size, depth);
      for (int k = 0; k < loops.count; ++k) {
        const OutlineLoop& loop = loops.data[k];
        if ((loop.depth == 0) != (side == 1)) continue;
        if (!(parts & (side ? kPerimeter : kHoles))) continue;
        sweep.widthScale = shares.data[k] * (side ? s->getPerimeterXScale() : s->getHoleXScale());
        if (shares.data[k] < 1)
          Diagnostics::debug("ObjectX: a bevel narrowed to %.0f%% of its width: its loop cannot hold it.",
                             100 * shares.data[k]);
        if (meshingOn) gridInserts(loop.points, tileSize(draft), inserts);
        sweepLoop(loop.points, loop.depth, sides[side], sweep, built, meshingOn ? &inserts : nullptr);
      }
    }
  }
  if ((parts & (kFrontCap | kBackCap)) && newCaps) capMesh = caps;
  mesh = built;
  finishBuild(level, *s, false, draft);
  return BuildOutcome::kBuilt;
}

void ObjectX::finishBuild(int level, ObjectXStyle& s, bool empty, bool draft) {
  dirtyFlags &= ~(kMeshStale | kRenderDetail);
  dirtyFlags |= kBoundsStale | kWorldStale | (level != 0 ? kRenderDetail : 0);
  styleGeomStamp = s.getGeometryCounter();
  styleProfileStamp = s.getProfileCounter();
  if (Profile* f = getFaceProfile()) faceStamp = f->getTimeStamp();
  if (empty) {
    mesh.reset();
    bounds = Bounds3(Vector3(0, 0, 0), Vector3(0, 0, 0));
    dirtyFlags &= ~kBoundsStale;
    perimProfileStamp = stampOf(s.getPerimeterProfile());
    holeProfileStamp = stampOf(s.getHoleProfile());
    advanceStamp();
    return;
  }
  calcGradients();
  perimProfileStamp = stampOf(s.getPerimeterProfile());
  holeProfileStamp = stampOf(s.getHoleProfile());
  computeBounds(level, draft);
  // Text characters keep their pivot: the layout placed them by it.
  const Profile* f = getFaceProfile();
  movePivotKeepingPlace(transform, bounds, f && std::strcmp(f->className(), "ProfileT") == 0);
  advanceStamp();
  for (ObjDB* m : {&mesh, &capMesh}) {
    m->vertices.resize(m->vertices.count);
    m->textureVertices.resize(m->textureVertices.count);
    m->normals.resize(m->normals.count);
    m->elements.resize(m->elements.count);
  }
  for (qrArrayClass<Vector3>* list : {&worldVertices, &worldNormals, &worldUGradients, &worldVGradients})
    list->resize(list->count);
}
