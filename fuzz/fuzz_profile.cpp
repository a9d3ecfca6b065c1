// Outline blocks as scene files hold them ("begin CompositeCurve2" ... with
// "Curve2" blocks) over arbitrary bytes, read through the command stream,
// then everything the profiles do with an outline: cleaning, flags,
// evaluation, anchors, flattening, and the face pipeline over the
// flattened loops.
#include <cstddef>
#include <cstdint>

#include "core/TerminalIO.h"
#include "fuzz/ScratchFile.h"
#include "geometry/InputProfile2.h"
#include "geometry/PolyShape2.h"
#include "geometry/Shape2DB.h"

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
  return 0;
}
