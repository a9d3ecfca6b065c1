// Outline blocks as scene files hold them ("begin CompositeCurve2" ... with
// "Curve2" blocks) over arbitrary bytes, read through the command stream,
// then everything the profiles do with an outline: cleaning, flags,
// evaluation, anchors, flattening, and the face pipeline over the
// flattened loops: the extruded object's outline offsetting, face
// preparation, caps and a bevel sweep.
#include <cstddef>
#include <cstdint>

#include "core/TerminalIO.h"
#include "fuzz/ScratchFile.h"
#include "geometry/InputProfile2.h"
#include "geometry/PolyShape2.h"
#include "geometry/Shape2DB.h"
#include "scene/BevelSweep.h"
#include "scene/CapBuilder.h"
#include "scene/FaceOutline.h"
#include "scene/OutlineOffset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* path = writeScratchFile(data, size);

  InputProfile2 profile;
  {
    TerminalIO io(&profile);
    if (io.openInput(path) != 0) return 0;
    io.processCommands();
  }
  InputProfile2 copy(profile);
  copy.validateDirection();
  for (int o = 0; o < copy.outlines.count; ++o) {
    CompositeCurve2& outline = copy.outlines.data[o];
    outline.verifyFlags();
    outline.cleanMe();
    if (outline.curves.count == 0) continue;
    Vector2 normal;
    outline.evaluate(0.37, &normal);
    outline.evaluateX(0.5, &normal);
    qrArrayClass<double> anchors;
    outline.anchorUvals(anchors);
    Vector2 p(0.5, 0.5);
    double at = 0;
    outline.SnapToAnchorPnt(&p, 0.1, &at);
  }
  Shape2DB db;
  if (profile.polylineFlatten(0.5, 30, &db) != 0) return 0;
  PolyShape2 shape;
  for (int e = 0; e < db.elementCount(); ++e) {
    const Shape2Element& el = db.elements.data[e];
    qrArrayClass<Vector2> pts, seconds;
    for (int k = 0; k < el.vertices.count; ++k) pts.add(db.getVertex(el.vertices.data[k]));
    if (pts.count >= 3) shape.addLoop(pts, seconds);
  }
  shape.orientHoles();
  shape.findUnionShape();
  qrArrayClass<qrArrayClass<int>> pieces;
  shape.extractConvexPieces(8, pieces);

  // Offsets of each loop in every repair mode, outward and inward.
  for (int e = 0; e < db.elementCount(); ++e) {
    const Shape2Element& el = db.elements.data[e];
    qrArrayClass<Vector2> pts, out;
    for (int k = 0; k < el.vertices.count; ++k) pts.add(db.getVertex(el.vertices.data[k]));
    for (int fan = 0; fan <= 2; ++fan) {
      offsetFace(pts, 2.5, out, fan);
      offsetFace_EdgeOffsetVersion(pts, -1.5, out, fan);
    }
  }
  // The face of an extruded object, its caps and a chamfered bevel.
  PolyShape2 face;
  FaceSettings settings;
  settings.spikeAngle = size % 2 ? 20 : 0;
  if (prepareFaceOutline(db, settings, face) != FaceOutcome::kLoops) return 0;
  ObjDB mesh;
  CapSettings caps;
  caps.meshingOn = size % 3 == 0;
  PolyShape2 capShape(face);
  capShape.weld(0.001, 0.0);
  if (caps.meshingOn) capShape.tile(caps.tileSize, Vector2(0, 0), 0);
  placeFaces(capShape, 20, caps, mesh);
  qrArrayClass<Vector2> chamfer;
  for (Vector2 p : {Vector2(0, 0), Vector2(-5, 10), Vector2(-5, 90), Vector2(0, 100)}) chamfer.add(p);
  PathSampling sampling;
  sampling.depth = 20;
  qrArrayClass<BuildPath> paths;
  paths.expandTo(1);
  samplePath(chamfer, false, nullptr, sampling, paths.data[0]);
  qrArrayClass<OutlineLoop> loops;
  takeLoops(face, loops);
  SweepSettings sweep;
  sweep.depth = 20;
  sweep.method = size % 2;
  for (int k = 0; k < loops.count; ++k) sweepLoop(loops.data[k].points, loops.data[k].depth, paths, sweep, mesh);
  return 0;
}
