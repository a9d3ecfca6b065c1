/*
 * Runs one import through AIParser in a scene of its own and turns the records into text that a
 * test can compare whole. Scene, parser and file spec last only for the call, so what the caller
 * needs is put into the ReadResult before they go.
 */
#include "tests/exchange/ArtworkRead.h"

#include <cstdio>

#include "core/AFileSpec.h"
#include "exchange/AIParser.h"
#include "geometry/InputProfile2.h"
#include "scene/ProfileI.h"
#include "scene/SceneX.h"

namespace artwork_test {

namespace {

std::string colorText(bool unset, const Color& c) {
  if (unset) return "-";
  char text[64];
  // %g drops trailing zeros, so a half prints as 0.5 and a full channel as 1, as the expected
  // texts have them.
  std::snprintf(text, sizeof text, "%g,%g,%g", c.r, c.g, c.b);
  return text;
}

}  // namespace

ReadResult readArtwork(const std::string& path, const ReadMode& mode) {
  SceneX scene("artwork");
  AIParser parser(&scene);
  AFileSpec spec(path.c_str(), 0, 0);
  parser.setFile(&spec);
  ReadResult result;
  result.ok = parser.processAIFile(mode.byLayer, mode.layer, mode.singleOutline, mode.ignoreGroups);
  result.errCode = parser.getErrCode();
  result.message = parser.getErrMessage();
  for (const profileInfo* r : parser.getProfileList()) {
    char line[1024];
    std::snprintf(line, sizeof line, "%s n=%d paint=%d fill=%s stroke=%s [%s]\n", r->name,
                  r->profile->profileGeom()->outlines.count, r->profile->getPathType(),
                  colorText(r->fillUnset, r->fill).c_str(), colorText(r->strokeUnset, r->stroke).c_str(),
                  r->profile->getLayer());
    result.records += line;
  }
  result.profilesInScene = scene.profileCount();
  return result;
}

}  // namespace artwork_test
