// The profile view: the edited style's perimeter profile (mirrored, left)
// and hole profile (right) with the material editor's feedback.
#include "render/opengl/VeskViewers.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <utility>

#include "geometry/InputProfile2.h"
#include "render/driver/ViewerParams.h"
#include "render/opengl/ProfileManipView.h"
#include "render/opengl/VeskGLDraw.h"
#include "render/opengl/VeskSceneViewer.h"
#include "render/opengl/VeskViewerImages.h"
#include "scene/CameraX.h"
#include "scene/CompCurveProperty.h"
#include "scene/Object.h"
#include "scene/ObjectXStyle.h"
#include "scene/Profile.h"
#include "scene/ProfileGeometry.h"

namespace {

// Mirroring maps x to -33 - x, so a perimeter point at x = 0 is drawn at -33 and one at x = 5 at
// -38. The hole side keeps its x, which leaves the strip from -33 to 0, with its middle at -16.5,
// between the two profiles.
constexpr double kMirrorAxis = -33.0;
const float kMarkerColour[3] = {1.0f, 0.2f, 0.0f};

// x as drawn: the perimeter side is mirrored about the middle of the layout.
double shown(double x, bool mirrored) { return mirrored ? kMirrorAxis - x : x; }

void vertex(const Vector2& p, bool mirrored, double z) { glVertex3d(shown(p.x, mirrored), p.y, z); }

// The raster position is the image's lower-left corner and follows the camera, but the image
// itself keeps its size in pixels. Callers therefore multiply pixel offsets by s, the layout units
// per pixel. If the position is clipped, GL drops the whole image.
void drawImage(const VeskPixelImage& image, double x, double y, double z) {
  glRasterPos3d(x, y, z);
  glDrawPixels(image.width, image.height, GL_RGB, GL_UNSIGNED_BYTE, image.rgb.data());
}

// The material intervals of one outline of a side; null without a list.
CompCurveProperty* intervalsOf(ProfileManipView* manip, bool perimeter, int curve) {
  ObjectXStyle* style = manip ? manip->getStyle() : nullptr;
  if (!style) return nullptr;
  return perimeter ? style->getPerimeterProperty(curve) : style->getHoleProperty(curve);
}

// The comparison is exact, so a split counts as anchored only when its parameter is the very same
// double as an anchor's.
bool isAnchor(const std::vector<double>& anchors, double u) {
  return std::find(anchors.begin(), anchors.end(), u) != anchors.end();
}

// Where a chip of an outline piece from u0 to u1 sits: off the curve's
// middle along its normal, moved so that the 13-pixel image centres there.
Vector2 chipSpot(const CompositeCurve2& outline, double u0, double u1, double s, bool mirrored) {
  Vector2 m;
  // The middle is taken in the curve parameter, not in arc length. The chip's centre ends up 9.5
  // pixels from the curve, which leaves 3 pixels beside its 6.5-pixel radius. The x shift changes
  // sign when mirrored, because drawing negates x while the image still extends to the right.
  const Vector2 q = outline.evaluate(u0 + (u1 - u0) * 0.5, &m);
  return q - 9.5 * s * m + Vector2(mirrored ? 6.5 * s : -6.5 * s, -6.5 * s);
}

// The dragged chip's position: moved by the side it is dragged from.
Vector2 draggedChipSpot(const ProfileManipView* manip, double s) {
  // On the perimeter side, half a chip is added in x, since a mirrored draw turns that into a
  // shift to the left.
  if (manip->trackSide == ProfileManipView::kPerimeterSide) return manip->chipPosition + Vector2(6.5 * s, -6.5 * s);
  if (manip->trackSide == ProfileManipView::kHoleSide) return manip->chipPosition + Vector2(-6.5 * s, -6.5 * s);
  return manip->chipPosition;
}

// A seam marker where a closed outline starts: a kite along the bisector.
void drawSeam(const Vector2& p, const Vector2& w, double s, bool mirrored) {
  // The stem covers the first 10 pixels along w; the kite runs from 10 to 18 and is widest at 14,
  // 4.5 pixels to each side.
  const Vector2 side(-w.y, w.x);
  const Vector2 c10 = p + 10 * s * w, c14 = p + 14 * s * w, c18 = p + 18 * s * w;
  const Vector2 a = c14 + 4.5 * s * side, b = c14 - 4.5 * s * side;
  glColor3fv(kMarkerColour);
  glBegin(GL_LINES);
  for (const auto& [from, to] : {std::pair{p, c10}, {c10, a}, {a, c18}, {c18, b}, {b, c10}}) {
    vertex(from, mirrored, 0.3);
    vertex(to, mirrored, 0.3);
  }
  glEnd();
}

// A wide line in the marker colour at z = 5, the previous width restored.
struct WideMarkerLines {
  // An object of this type keeps a glBegin open for its whole lifetime. Only vertex calls and the
  // like are legal in that scope, and it must close before other GL state is touched.
  GLfloat previous = 1;
  WideMarkerLines() {
    glGetFloatv(GL_LINE_WIDTH, &previous);
    glLineWidth(3);
    glColor3fv(kMarkerColour);
    glBegin(GL_LINES);
  }
  // glEnd has to come first, because GL rejects a change of line width between glBegin and glEnd.
  ~WideMarkerLines() {
    glEnd();
    glLineWidth(previous);
  }
};

void drawControlPoints(const InputProfile2& input, bool mirrored) {
  // The colour is set before the marks because glRasterPos latches the current colour, and
  // glBitmap draws with the latched one.
  glColor3f(0, 0.3f, 1);
  auto mark = [&](const Vector2& p) {
    glRasterPos3d(shown(p.x, mirrored), p.y, 0.1);
    // The origin of 1.5 centres the 3 x 3 bitmap on the point.
    glBitmap(3, 3, 1.5f, 1.5f, 3, 0, glbl_pt_bitmap);
  };
  for (int i = 0; i < input.outlines.count; ++i) {
    const CompositeCurve2& outline = input.outlines.data[i];
    for (int k = 0; k < outline.curves.count; ++k) {
      const Curve2& piece = outline.curves.data[k];
      if (piece.points() == 0) continue;
      // A linear piece shows each of its points, a Bezier piece only its two ends; its inner
      // control points stay hidden.
      if (piece.type == Curve2::kLinear) {
        for (int p = 0; p < piece.points(); ++p) mark(piece.getPoint(p));
      } else if (piece.type == Curve2::kBezier) {
        mark(piece.getPoint(0));
        mark(piece.getPoint(piece.points() - 1));
      }
    }
  }
}

}  // namespace

int VeskProfileViewer(SceneX* /*scene*/, CameraX* camera, ProfileManipView* manip, ViewerParams* params) {
  // A project may come without the profile view's camera: the view shows
  // its background only.
  if (!camera) {
    VeskFrameStart(2, params, nullptr);
    return -1;
  }
  // Layout units per pixel: an ortho width of 200 in a 400-pixel view gives 0.5. Multiplying by s
  // keeps markers and chips at a constant size on screen at any zoom.
  const double s = camera->getOrthoWidth() / params->viewWidth;
  ObjectXStyle* style = manip ? manip->getStyle() : nullptr;
  VeskFrameStart(2, params, nullptr);
  VeskDrawCamera(camera, params, 1.0, 0, 0, 0, 0, 1.0);
  m_lights.Reset();
  glDisable(GL_LIGHTING);
  VeskDisableGLLightsFrom(0);
  // Unpack settings belong to the context and may hold values from other uploads, so those that
  // the images and the bitmap depend on are set here. Alignment 1 matters for the labels: a row of
  // BACK takes 35 * 3 = 105 bytes, and GL's default of 4 would step 108.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_LSB_FIRST, GL_TRUE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (style) {
    glPushMatrix();
    glColor3f(1, 1, 1);
    // The offsets are in pixels times s. HOLES is 10 wide and starts 14 left of x = 0, leaving a
    // gap of 4; BACK and FRONT move left by half their widths, 17.5 and 23, to centre on -16.5.
    drawImage(glbl_ttlholes(), -14 * s, 50 - 29 * s, -1);
    drawImage(glbl_ttloutside(), 4 * s - 33, 50 - 40 * s, -1);
    drawImage(glbl_ttlback(), -16.5 - 17.5 * s, 100 - 13 * s, -1);
    drawImage(glbl_ttlfront(), -16.5 - 23 * s, 4 * s, -1);
    // The saved state limits the stipple to the two guide lines; the solid lines below follow the
    // pop.
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT);
    glLineStipple(1, 0x0F0F);
    glEnable(GL_LINE_STIPPLE);
    glColor3f(0.72f, 0.72f, 0.72f);
    glBegin(GL_LINES);
    glVertex3d(0, -10, 0), glVertex3d(0, 110, 0);
    glVertex3d(-33, -10, 0), glVertex3d(-33, 110, 0);
    glEnd();
    glPopAttrib();
    glColor3f(0, 0, 0);
    glBegin(GL_LINES);
    glVertex3d(-2, 0, 0), glVertex3d(-31, 0, 0);
    glVertex3d(-2, 100, 0), glVertex3d(-31, 100, 0);
    glEnd();
    glPopMatrix();

    Profile* perimeter = style->getPerimeterProfile();
    const int flags = manip->feedbackFlags;
    // A chip dragged away from a segment is drawn here, unmirrored. Over a segment,
    // VeskDrawProfileFeedback draws it for the tracked side instead, so the two conditions must
    // stay complementary. A non-null style implies a non-null manip, hence no further test.
    if ((flags & ProfileManipView::kShowMaterials) && (flags & ProfileManipView::kDraggingChip) &&
        manip->trackTarget != ProfileManipView::kSegment && perimeter) {
      glPushMatrix();
      VeskDrawChip(perimeter, manip, draggedChipSpot(manip, s), manip->currentChip, manip->trackCurve >= 0 ? 1 : 0, 2);
      glPopMatrix();
    }
    // The last argument is a set of bits: 1 perimeter, 2 unmirrored, 4 full wire colour, 8 dashed.
    // So 5 is the bright, mirrored perimeter, 6 the bright hole side, and 10 a dimmed, dashed hole
    // profile.
    if (perimeter) {
      VeskDrawProfile(perimeter, manip->flatness, 5, params);
      VeskDrawProfileFeedback(perimeter, manip, s, 5);
    }
    if (Profile* hole = style->getHoleProfile()) {
      // With track properties, the hole profile is only shown for reference and gets no feedback.
      if (style->getTrackProperties()) {
        VeskDrawProfile(hole, manip->flatness, 10, params);
      } else {
        VeskDrawProfile(hole, manip->flatness, 6, params);
        VeskDrawProfileFeedback(hole, manip, s, 6);
      }
    }
  }
  VeskFrameEnd(params);
  return 0;
}

void VeskDrawProfile(Profile* profile, double flatness, int flags, ViewerParams* params) {
  unsigned stamp = 0;
  // Without flattened geometry the function returns before it pushes a matrix or attributes, so
  // the GL stacks stay balanced.
  ProfileGeometry* geometry = profile->flattenGeom(flatness, Object::getDefaultHardShadingAngle(), &stamp);
  if (!geometry) return;
  glPushMatrix();
  // The pushed groups cover the stipple but not the current colour, so the wire colour set below
  // remains in force after the pop.
  glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT);
  if (flags & 8) {
    glLineStipple(1, 0x0F0F);
    glEnable(GL_LINE_STIPPLE);
  }
  const bool mirrored = !(flags & 2);
  const float share = (flags & 4) ? 1.0f : 0.5f;
  glColor3f(params->wireColor.r * share, params->wireColor.g * share, params->wireColor.b * share);
  glBegin(GL_LINES);
  for (int e = 0; e < geometry->elements.count; ++e) {
    const Shape2Element& element = geometry->elements.data[e];
    if (element.type < 0 || element.type > 2) continue;
    const int n = element.vertices.count;
    auto at = [&](int k) { return geometry->getVertex(element.vertices.data[k]); };
    for (int k = 0; k + 1 < n; ++k) {
      vertex(at(k), mirrored, 0);
      vertex(at(k + 1), mirrored, 0);
    }
    // Type 2 stays open; types 0 and 1 get a closing segment from the last vertex to the first.
    // Four vertices give three segments open and four closed. A single vertex draws nothing.
    if (element.type != 2 && n > 1) {
      vertex(at(n - 1), mirrored, 0);
      vertex(at(0), mirrored, 0);
    }
  }
  glEnd();
  glPopAttrib();
  glPopMatrix();
}

// Runs once for each side that gets feedback, with bit 1 of mode for the perimeter and bit 2 for
// the unmirrored hole side. It draws the stored points, splits and chips first, then whatever is
// being dragged. Items that belong to neither side are left to the perimeter pass, so that they
// appear once.
void VeskDrawProfileFeedback(Profile* profile, ProfileManipView* manip, double s, int mode) {
  InputProfile2* input = profile->profileGeom();
  if (!input || !manip) return;
  glPushMatrix();
  const bool perimeter = mode & 1, mirrored = !(mode & 2);
  const bool tracked = (manip->trackSide == ProfileManipView::kPerimeterSide && perimeter) ||
                       (manip->trackSide == ProfileManipView::kHoleSide && (mode & 2));
  const int flags = manip->feedbackFlags;
  const bool draggingSplit = flags & ProfileManipView::kDraggingSplit;

  if (flags & ProfileManipView::kShowPoints) drawControlPoints(*input, mirrored);

  if (flags & ProfileManipView::kShowMaterials)
    for (int i = 0; i < input->outlines.count; ++i) {
      CompCurveProperty* list = intervalsOf(manip, perimeter, i);
      if (!list) continue;
      const CompositeCurve2& outline = input->outlines.data[i];
      const std::vector<double>& anchors = manip->anchors(perimeter, i);
      // While a split is dragged, its stored marker and the chips on both sides of it are left
      // out. Dragging split 2 hides marker 2 and the chips of intervals 1 and 2; further down one
      // chip can stand for the joined span.
      const bool draggedHere = draggingSplit && tracked && i == manip->trackCurve;
      for (int j = 0; j < list->intervals.count; ++j) {
        const MaterialInterval& interval = list->intervals.data[j];
        Vector2 n;
        const Vector2 p = outline.evaluate(interval.start, &n);
        // On a closed outline, interval 0 starts where the outline also ends, so the seam points
        // along the bisector of the normals at both places. On an open outline, interval 0 gets no
        // marker.
        if (j == 0 && (outline.closed & CompositeCurve2::kClosed)) {
          Vector2 n1;
          outline.evaluate(1.0, &n1);
          drawSeam(p, unit(-n - n1), s, mirrored);
        } else if (j >= 1 && !(draggedHere && j == manip->trackSplit)) {
          Vector2 direction = -n;
          int kind = 1;
          // The normal may change at an anchor, so the marker is aimed between the normal there
          // and the one 0.001 further on. Kind 0 draws it as an outline without fill.
          if (isAnchor(anchors, interval.start)) {
            Vector2 after;
            outline.evaluate(interval.start + 0.001, &after);
            direction = unit(-n - after);
            kind = 0;
          }
          Vector2 at = p;
          VeskDrawSplitPoint(at, direction, s, kind, mode);
        }
        if (!(draggedHere && (j == manip->trackSplit || j == manip->trackSplit - 1)))
          VeskDrawChip(profile, manip, chipSpot(outline, interval.start, interval.end, s, mirrored), interval.mtlIdx, 0,
                       mode);
      }
    }

  // The face chips sit in the middle strip, already in layout coordinates, hence mode 2. The front
  // one covers y from -16 s to -3 s and the back one starts at 100 + 3 s, each leaving 3 pixels to
  // its face line.
  if (perimeter && manip->getStyle()) {
    ObjectXStyle* style = manip->getStyle();
    VeskDrawChip(profile, manip, Vector2(-16.5 - 6.5 * s, -16 * s), style->getFrontFaceMtlidx(), 0, 2);
    VeskDrawChip(profile, manip, Vector2(-16.5 - 6.5 * s, 100 + 3 * s), style->getBackFaceMtlidx(), 0, 2);
  }

  if (draggingSplit) {
    Vector2 d = -manip->dragNormal;
    auto drawUnattached = [&] {
      // Both sides' passes can get here, and this test lets one of them draw the marker. Left of
      // -16.5 the direction's x is flipped, because mode 2 will not mirror it.
      if (!perimeter) return;
      Vector2 at = manip->chipPosition;
      if (at.x < -16.5) d.x = -d.x;
      VeskDrawSplitPoint(at, d, s, 2, 2);
    };
    if (manip->trackCurve < 0) {
      drawUnattached();
    } else {
      // Kind 2 means no place on a curve, kind 0 a place exactly on an anchor, and kind 1 anywhere
      // else on the curve.
      const int kind = manip->dragU < 0                                                       ? 2
                       : isAnchor(manip->anchors(perimeter, manip->trackCurve), manip->dragU) ? 0
                                                                                              : 1;
      CompCurveProperty* list = intervalsOf(manip, perimeter, manip->trackCurve);
      const int split = manip->trackSplit;
      // A split joins intervals split - 1 and split, so it must be at least 1 and below the count
      // before either is read.
      if (manip->currentChip > -2 && tracked && list && split >= 1 && split < list->intervals.count &&
          manip->trackCurve < input->outlines.count) {
        const CompositeCurve2& outline = input->outlines.data[manip->trackCurve];
        const Vector2 at =
            chipSpot(outline, list->intervals.data[split - 1].start, list->intervals.data[split].end, s, mirrored);
        VeskDrawChip(profile, manip, at, manip->currentChip, 2, mode);
      }
      if (kind == 2) {
        drawUnattached();
      } else if (tracked) {
        Vector2 at = manip->chipPosition;
        VeskDrawSplitPoint(at, d, s, kind, mode);
      }
    }
  } else if ((flags & ProfileManipView::kDraggingChip) && manip->trackTarget == ProfileManipView::kSegment && tracked) {
    // Passing this side's own mode mirrors the dragged chip and its highlight together with the
    // profile beneath.
    VeskDrawChip(profile, manip, draggedChipSpot(manip, s), manip->currentChip, manip->trackCurve >= 0 ? 1 : 0, mode);
  }
  glPopMatrix();
}

void VeskDrawSplitPoint(Vector2& p, Vector2& d, double s, int kind, int mode) {
  const bool mirrored = !(mode & 2);
  const Vector2 side(-d.y, d.x);
  const Vector2 c10 = p + 10 * s * d, c14 = p + 14 * s * d;
  // Together with p and c10 these corners form an arrowhead: the tip touches the curve, the barbs
  // lie 14 pixels out, and the notch is at 10.
  const Vector2 a = c14 + 4.5 * s * side, b = c14 - 4.5 * s * side;
  if (kind == 2)
    glColor3f(0.953125f, 0.6875f, 0.6875f);
  else
    glColor3fv(kMarkerColour);
  if (kind == 1 || kind == 2) {
    glBegin(GL_TRIANGLES);
    // The notch makes the shape concave, so it is filled as two triangles. Mirroring would reverse
    // their winding; taking the corners backwards restores it.
    for (const auto& t : {std::array<Vector2, 3>{p, c10, a}, std::array<Vector2, 3>{p, b, c10}})
      for (int k = 0; k < 3; ++k) vertex(t[mirrored ? 2 - k : k], mirrored, 0.2);
    glEnd();
  }
  glBegin(GL_LINES);
  for (const auto& [from, to] : {std::pair{p, a}, {a, c10}, {c10, b}, {b, p}}) {
    vertex(from, mirrored, 0.3);
    vertex(to, mirrored, 0.3);
  }
  glEnd();
}

void VeskDrawChip(Profile* profile, ProfileManipView* manip, const Vector2& position, int slot, int highlight,
                  int mode) {
  const bool mirrored = !(mode & 2);
  if (highlight > 0 && manip && manip->trackTarget == ProfileManipView::kSegment) {
    const bool perimeter = mode & 1;
    CompCurveProperty* list = intervalsOf(manip, perimeter, manip->trackCurve);
    const int split = manip->trackSplit;
    InputProfile2* input = profile->profileGeom();
    unsigned stamp = 0;
    ProfileGeometry* geometry = profile->flattenGeom(manip->flatness, Object::getDefaultHardShadingAngle(), &stamp);
    // Highlight 1 marks the tracked interval alone, highlight 2 the span that a dragged split
    // joins. With split = 2 that is interval 2, or intervals 1 and 2.
    const int first = highlight == 1 ? split : split - 1;
    if (list && geometry && input && split < list->intervals.count && first >= 0 && manip->trackCurve >= 0 &&
        manip->trackCurve < input->outlines.count) {
      const double u0 = list->intervals.data[first].start, u1 = list->intervals.data[split].end;
      qrArrayClass<Vector2> span;
      if (geometry->elemSpan(manip->trackCurve, u0, u1, span) == 0 && span.count > 0) {
        const CompositeCurve2& outline = input->outlines.data[manip->trackCurve];
        // The ends of the span are replaced by points evaluated at u0 and u1, so the highlight
        // stops exactly at the interval's bounds rather than at a flattened vertex.
        span.data[0] = outline.evaluate(u0, nullptr);
        span.data[span.count - 1] = outline.evaluate(u1, nullptr);
        WideMarkerLines lines;
        for (int k = 0; k + 1 < span.count; ++k) {
          vertex(span.data[k], mirrored, 5);
          vertex(span.data[k + 1], mirrored, 5);
        }
      }
    }
  } else if (highlight > 0 && manip &&
             (manip->trackTarget == ProfileManipView::kFrontFace ||
              manip->trackTarget == ProfileManipView::kBackFace)) {
    // The face lines lie at y = 0 and y = 100 between the two profiles, in layout coordinates, so
    // they bypass the mirroring.
    const double y = manip->trackTarget == ProfileManipView::kFrontFace ? 0 : 100;
    WideMarkerLines lines;
    glVertex3d(0, y, 5);
    glVertex3d(-33, y, 5);
  }
  glColor3f(1, 1, 1);
  // Only the position is mirrored; the image is not, so its digit stays readable on both sides.
  drawImage(VeskChipImage(slot), shown(position.x, mirrored), position.y, highlight > 0 ? 1 : 0);
}
