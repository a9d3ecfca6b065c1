// The artwork's path machine: segments build Curve2 pieces of the current
// outline, painting operators hand outlines to the current profile, and
// the end of a path, group or compound path names the outline set for the
// caller and finishes its profile.
#include <cstdio>
#include <cstring>

#include "core/Registry.h"
#include "exchange/AIParser.h"
#include "geometry/CompositeCurve2.h"
#include "scene/ProfileI.h"
#include "scene/SceneX.h"

namespace {

bool nameTaken(Scene* scene, const char* name) {
  RegisteredName* entry = scene->memberRegistry().getThis(name);
  return entry && entry->data;
}

}  // namespace

// Only remembers the point; a later segment adds it through ExecuteMoveTo. A line's end sets
// lineEnd instead of pending, so a following Bezier can start there while a continuing line does
// not get the point twice.
void AIParser::DoMoveTo(int xEntry, int yEntry, bool atLineEnd) {
  if (atLineEnd)
    lineEnd = true;
  else
    pending = true;
  // Decided afresh by each move: an operand starting with '%' makes the segment functions discard
  // their operands while the flag stands.
  skipSegments = xEntry < stack.curStackItem && stack.entries[xEntry][0] == '%';
  pendingX = entryOrZero(xEntry);
  pendingY = entryOrZero(yEntry);
  clearStack();
}

// A linear curve passes false because a continued line already holds its last point; a Bezier
// passes true because it is a new curve. After a move to (0,0) and a line to (10,0), the line
// holds both points and the next Bezier begins by appending (10,0).
void AIParser::ExecuteMoveTo(bool atLineEnd) {
  if (curCurve < 0) return;
  if (pending || (atLineEnd && lineEnd)) {
    curOutline->curves.data[curCurve].appendPoint(Vector2(pendingX, pendingY));
    pending = false;
  }
}

void AIParser::AllocPath() {
  if (!curProfile) NewProfile();
  if (!curOutline) {
    curOutline = new CompositeCurve2;
    // No curve yet: ExecuteMoveTo and AddStackXY drop points while the index is negative.
    curCurve = -1;
  }
}

void AIParser::AddCurveToPath() {
  curOutline->curves.add(Curve2());
  curCurve = curOutline->curves.count - 1;
}

void AIParser::AddStackXY(int xEntry, int yEntry) {
  if (curCurve < 0) return;
  curOutline->curves.data[curCurve].appendPoint(Vector2(entryOrZero(xEntry), entryOrZero(yEntry)));
}

void AIParser::DoLinearCurve() {
  if (skipSegments) return clearStack();
  AllocPath();
  if (curCurve < 0 || curOutline->curves.data[curCurve].type != Curve2::kLinear) {
    AddCurrentCurve();
    AddCurveToPath();
    curOutline->curves.data[curCurve].type = Curve2::kLinear;
  }
  ExecuteMoveTo(false);
  AddStackXY(0, 1);
  DoMoveTo(0, 1, true);
}

// A Bezier segment from the pending point through the operands' points; its
// end point becomes the pending point that starts the next curve.
void AIParser::bezierSegment(int operandPoints) {
  if (skipSegments) return clearStack();
  AllocPath();
  AddCurrentCurve();
  AddCurveToPath();
  curOutline->curves.data[curCurve].type = Curve2::kBezier;
  ExecuteMoveTo(true);
  for (int i = 0; i < operandPoints; ++i) AddStackXY(2 * i, 2 * i + 1);
  // With 3 operand points, the curve has taken entries 0 to 5, and entries 4 and 5 become the next
  // pending point; with 2, the end is entries 2 and 3.
  DoMoveTo(2 * operandPoints - 2, 2 * operandPoints - 1, false);
  AddCurrentCurve();
}

void AIParser::DoBezierCurve() { bezierSegment(3); }

// "v" and "y" give one control point: both make a three-point curve.
void AIParser::InsertBezierCurve() { bezierSegment(2); }

void AIParser::AppendBezierCurve() { InsertBezierCurve(); }

void AIParser::FinishPath(bool keep) {
  if (!curOutline) return;
  curOutline->verifyFlags();
  curOutline->cleanMe();
  // An outline of which nothing is left is dropped like an unpainted one.
  if (curOutline->curves.count == 0) keep = false;
  if (keep) {
    if (curProfile) curProfile->profileGeom()->outlines.add(*curOutline);
    // FinishedPath reads this count to recognise a group in which nothing was painted.
    if (depth != 0) ++paintedPaths;
  } else if (!singleOutline && !byLayer && depth == 0) {
    // At depth 0 the record opened for this path goes with it; in a group, a layer or a single
    // outline, other paths may share the profile, so it stays.
    dropLastRecord();
  }
  delete curOutline;
  curOutline = nullptr;
  curCurve = -1;
}

void AIParser::dropLastRecord() {
  if (!records.empty()) {
    profileInfo* last = records.back();
    records.pop_back();
    if (last == curRecord) curRecord = nullptr;
    delete last;
  }
  // Cleared even when records is empty, so that the next AllocPath opens a new profile.
  curProfile = nullptr;
  curRecord = nullptr;
}

void AIParser::FinishedPath(ePathType kind, bool force) {
  // With byLayer only a forced call gets through, while skipLayer or a nonzero depth stops even a
  // forced one.
  if ((byLayer && !force) || skipLayer || depth != 0) return;
  if (!curProfile) return;
  char name[SceneMember::kNameSize];
  const bool emptyGroup = kind == kPathEndGroup && paintedPaths == 0;
  if (byLayer && !layerName[0]) {
    // Paths outside any named layer: the caller still needs a name.
    std::snprintf(name, sizeof name, "%s%ld", "Object ", objectCounter++);
  } else if (byLayer) {
    // Copies a fixed number of bytes, so layerName must be at least that long; the next line
    // terminates the text.
    std::memcpy(name, layerName, sizeof name - 1);
    name[sizeof name - 1] = 0;
    SceneX* named = dynamic_cast<SceneX*>(scene);
    if (named && named->getNameHighestInstance(layerName) > 0 && std::strlen(name) < SceneMember::kMaxName)
      std::strcat(name, "1");
  } else if (emptyGroup) {
    name[0] = 0;
  } else if (kind == kPathEndGroup) {
    std::snprintf(name, sizeof name, "%s%ld", "Group ", groupCounter++);
  } else {
    std::snprintf(name, sizeof name, "%s%ld", "Object ", objectCounter++);
  }
  if (name[0] && nameTaken(scene, name)) scene->getNextUniqueName(name);
  // With singleOutline the profile is left open here, so later paths add their outlines to it.
  if (!singleOutline) {
    if (curRecord) std::snprintf(curRecord->name, sizeof curRecord->name, "%s", name);
    ePathType paint = kind;
    if (kind == kPathEndGroup || kind == kPathEndCompound)
      paint = paintFS(Paint::kGroup) ? kPathFilledStroked : paintF(Paint::kGroup) ? kPathFilled : kPathStroked;
    if (emptyGroup) {
      dropLastRecord();
      return;
    }
    FinishProfile(paint);
  }
}

void AIParser::FinishProfile(ePathType kind) {
  if (!curProfile) return;
  if (curRecord) {
    curRecord->fillUnset = !fillSet;
    if (fillSet) curRecord->fill = fillColor;
    curRecord->strokeUnset = !strokeSet;
    if (strokeSet) curRecord->stroke = strokeColor;
  }
  // Without this reset the next profile would record these colours even if it set none itself.
  fillSet = strokeSet = false;
  // Paint type: 0 stroked or unpainted, 1 filled, 2 filled and stroked.
  curProfile->setPathType(kind == kPathFilledStroked ? 2 : kind == kPathFilled ? 1 : 0);
  curProfile->computeLengths();
  LogRawData("Finish profile");
  curProfile = nullptr;
  curRecord = nullptr;
  curCurve = -1;
  delete curOutline;  // an outline still open is abandoned
  curOutline = nullptr;
}

void AIParser::NewProfile() {
  LogRawData("New profile");
  // Chooses whose paint flags count: the group's inside a group, the layer's with byLayer, the
  // ever-set ones with singleOutline. At depth 0 with neither mode it is true for any flag, so a
  // profile still open is finished as filled and stroked.
  auto holds = [this](bool (AIParser::*flag)(Paint) const) {
    return (depth != 0 && (this->*flag)(Paint::kGroup)) || (depth == 0 && !byLayer && !singleOutline) ||
           (byLayer && (this->*flag)(Paint::kLayer)) || (singleOutline && (this->*flag)(Paint::kEver));
  };
  if (curProfile)
    FinishProfile(holds(&AIParser::paintFS)  ? kPathFilledStroked
                  : holds(&AIParser::paintF) ? kPathFilled
                                             : kPathStroked);
  profileInfo* record = new profileInfo;
  // Until push_back succeeds nothing else holds the record, so a throw must free it here.
  try {
    records.push_back(record);
  } catch (...) {
    delete record;
    throw;
  }
  char name[SceneMember::kNameSize];
  std::snprintf(name, sizeof name, "%s%ld", "Input ", inputCounter++);
  ProfileI* profile = new ProfileI(scene, name);
  profile->setFileSpec(&fileSpec);
  profile->setLayer(byLayer ? layerName : "");
  record->profile = profile;
  std::snprintf(record->name, sizeof record->name, "%s", name);
  curProfile = profile;
  curRecord = record;
}
