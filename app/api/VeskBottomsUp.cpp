#include "app/api/VeskBottomsUp.h"

#include <cstring>

#include "app/api/VeskNames.h"
#include "app/api/VeskPutMember.h"
#include "scene/ObjectX.h"
#include "scene/ProfileT.h"
#include "scene/SceneX.h"
#include "scene/TextBlock.h"
#include "scene/TimingMember.h"

namespace {

bool alwaysKept(const SceneMember* m) {
  return std::strcmp(m->className(), "ProfileL") == 0 || std::strcmp(m->name(), "defaultMtl") == 0 ||
         std::strcmp(m->name(), "defaultObjXStyle") == 0;
}

// Deletes, last first, the destination's character objects of a block of
// that name, so that the incoming block brings its characters anew.
void deleteTextObjectsOf(SceneX* destination, const char* blockName) {
  for (int i = destination->objectCount() - 1; i >= 0; --i) {
    SceneMember* m = destination->object(i);
    if (!TextBlock::IsTextObject(m)) continue;
    const auto* glyph = dynamic_cast<const ProfileT*>(static_cast<ObjectX*>(m)->getFaceProfile());
    if (glyph && std::strcmp(glyph->textBlockTag().name(), blockName) == 0) destination->deleteMember(m);
  }
}

// Whether an outline comes with its object: an object new to the
// destination is copied with its face outline, so copying the outline on
// its own as well would leave the object a second, renamed outline.
bool comesWithItsObject(const SceneX* source, const SceneX* destination, const SceneMember* m) {
  if (m->memberType() != SceneMember::kProfile) return false;
  for (int i = 0; i < source->objectCount(); ++i) {
    const auto* object = dynamic_cast<const ObjectX*>(source->object(i));
    const Profile* face = object ? object->getFaceProfile() : nullptr;
    if (face && std::strcmp(face->name(), m->name()) == 0 && !destination->memberData(object->name())) return true;
  }
  return false;
}

using Count = int (SceneX::*)() const;
using At = SceneMember* (SceneX::*)(int) const;

struct KindList {
  Count count;
  At at;
};

}  // namespace

int CopyCallback(SceneMember*, SceneMember*) { return eConflictRename; }

int TopLevelOnlyCallback(SceneMember*, SceneMember*) { return eConflictReplace; }

int ReplaceCallback(SceneMember*, SceneMember*) { return eConflictReplace; }

int BottomsUpForAMember(SceneX* destination, SceneX*, SceneX*, VeskTransferCallback callback, SceneMember* member,
                        int answer, bool altCopy) {
  const int copyMode = altCopy ? ePutNewCopyAlt : ePutNewCopy;
  if (alwaysKept(member)) {
    VeskPutMember(destination, member, ePutKeepExisting, nullptr);
    return answer;
  }
  SceneMember* existing = destination->memberData(member->name());
  if (!existing) {
    VeskPutMember(destination, member, copyMode, nullptr);
    return answer;
  }
  int now = (answer & eConflictForAll) ? answer : eConflictRename;
  if (!(answer & eConflictForAll) && callback && std::strcmp(existing->className(), member->className()) == 0)
    now = callback(existing, member);
  switch (now & ~eConflictForAll) {
    case eConflictRename: {
      // Renamed where it lives, so that the members there that refer to it
      // follow and their copies carry the new name.
      char name[SceneMember::kNameSize];
      VeskGetUniqueName(destination, member->name(), name, member->scene());
      member->rename(name);
      VeskPutMember(destination, member, copyMode, nullptr);
      break;
    }
    case eConflictReplace: VeskPutMember(destination, member, ePutReplace, nullptr); break;
    default: break;
  }
  return (now & eConflictForAll) || (now & ~eConflictForAll) == eConflictEndKind ? now : answer;
}

int VeskApiBottomsUp(SceneX* destination, SceneX* source, VeskTransferCallback callback, SceneX* lookup, bool altCopy) {
  if (!destination || !source) return 0;
  auto pick = [lookup](SceneMember* m) -> SceneMember* {
    SceneMember* there = lookup && m ? lookup->memberData(m->name()) : nullptr;
    return there ? there : m;
  };
  TimingMember* timing = source->getAnimGlobals();
  if (timing && timing->getAreValuesSet())
    BottomsUpForAMember(destination, source, lookup, callback, pick(timing), eConflictReplace | eConflictForAll,
                        altCopy);

  static const KindList kinds[] = {
      {&SceneX::textBlockCount, &SceneX::textBlock}, {&SceneX::cameraCount, &SceneX::camera},
      {&SceneX::lightCount, &SceneX::light},         {&SceneX::imageFileCount, &SceneX::imageFile},
      {&SceneX::imageMapCount, &SceneX::imageMap},   {&SceneX::materialCount, &SceneX::material},
      {&SceneX::profileCount, &SceneX::profile},     {&SceneX::objectStyleCount, &SceneX::objectStyle},
      {&SceneX::objectCount, &SceneX::object},       {&SceneX::animTrackCount, &SceneX::animTrack},
  };
  int answer = 0;
  for (const KindList& kind : kinds) {
    for (int i = 0; i < (source->*kind.count)(); ++i) {
      SceneMember* m = pick((source->*kind.at)(i));
      if (!m || comesWithItsObject(source, destination, m)) continue;
      if (m->memberType() == SceneMember::kTextBlock) {
        destination->deselectAll();
        if (!callback || callback(nullptr, nullptr) != eConflictRename) deleteTextObjectsOf(destination, m->name());
      }
      // Only a conflict answered with 8 ends the pass: the 8 carried on as
      // the answer would otherwise end every later kind's pass at its first
      // member, conflict or not.
      const bool conflict = !alwaysKept(m) && destination->memberData(m->name());
      answer = BottomsUpForAMember(destination, source, lookup, callback, m, answer, altCopy);
      if (conflict && (answer & ~eConflictForAll) == eConflictEndKind) break;
    }
  }
  return answer;
}
