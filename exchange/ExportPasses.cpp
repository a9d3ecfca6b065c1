/*
 * Tells a cycling object from a plain one by class names, and gives the pass loop access to
 * ProfileM's shared current frame.
 */
#include "exchange/ExportPasses.h"

#include <cstring>

#include "scene/ObjectX.h"
#include "scene/Profile.h"
#include "scene/ProfileM.h"

int exportPassCount(Object* object, bool* cycling) {
  *cycling = false;
  if (std::strcmp(object->className(), "ObjectX") != 0) return 1;
  const Profile* face = static_cast<ObjectX*>(object)->getFaceProfile();
  if (!face || std::strcmp(face->className(), "ProfileM") != 0) return 1;
  *cycling = true;
  // A cycling object without frames gets 0 passes, not 1.
  return ProfileM::gTotalFrames > 0 ? ProfileM::gTotalFrames : 0;
}

void setExportFrame(int frame) { ProfileM::setCurrentFrame(frame); }

int currentExportFrame() { return ProfileM::gCurrentFrame; }
