/*
 * Keeps member names distinct, within one scene or across two about to be merged, and builds and
 * parses group names. Clashes are found through the scenes' registries and settled by renaming the
 * member to a variant from VeskGetUniqueName. Before a merge only the incoming scene's members are
 * renamed; the existing scene is just consulted.
 */
#include "app/api/VeskNames.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/Registry.h"
#include "scene/Group.h"
#include "scene/ObjectX.h"
#include "scene/ProfileT.h"
#include "scene/SceneX.h"
#include "scene/TextBlock.h"

namespace {

// The block of a character object, or none for any other member.
const TextBlock* textBlockOf(SceneMember* m) {
  // The static cast below relies on this test having passed.
  if (!TextBlock::IsTextObject(m)) return nullptr;
  const auto* glyph = dynamic_cast<const ProfileT*>(static_cast<ObjectX*>(m)->getFaceProfile());
  return glyph ? glyph->getTextBlock() : nullptr;
}

bool borne(SceneX* scene, const char* name) { return scene->memberData(name) != nullptr; }

// A name free in `existing` and held by no other member of `incoming`.
void renameClear(SceneX* incoming, SceneX* existing, SceneMember* m) {
  char name[SceneMember::kNameSize];
  VeskGetUniqueName(existing, m->name(), name, incoming);
  m->rename(name);
}

}  // namespace

bool VeskNameExists(SceneX* scene, const char* name, bool caseSensitive) {
  return scene && name && scene->memberRegistry().isDefined(name, caseSensitive);
}

void RenameToSomethingUnique(SceneX* scene, SceneMember* member, const char* requested) {
  if (!scene || !member || !requested) return;
  if (!borne(scene, requested)) {
    member->rename(requested);
    return;
  }
  const char* own = member->name();
  if (std::strcmp(requested, own) == 0) return;
  // A member already numbered from the requested name keeps its number.
  const char* dot = std::strrchr(own, '.');
  // The number counts only if the name tag leads back to this very member, not to another bearer
  // of the name. A leading dot is excluded because its empty stem would match every request.
  const bool bearsOwn = member->getNameTag().data() == member;
  if (bearsOwn && dot && dot != own) {
    const size_t n = static_cast<size_t>(dot - own);
    // With own name "Box.2" and "Box" requested but taken, n is 3 and the stems agree, so "Box.2"
    // stays rather than gaining a new number on each call.
    if (std::strlen(requested) >= n && std::strncmp(requested, own, n) == 0) return;
  }
  char unique[SceneMember::kNameSize];
  VeskGetUniqueName(scene, requested, unique, nullptr);
  member->rename(unique);
}

void VeskMakeTrackAndTextNamesUnique(SceneX* incoming, SceneX* existing) {
  if (!incoming || !existing) return;
  qrArrayClass<SceneMember*> blocks;
  incoming->collectAllTextBlocksForUniqueRenaming(blocks);
  // Blocks go first, since the character names built below start with their block's final name.
  for (int i = 0; i < blocks.count; ++i)
    if (existing->memberRegistry().getThis(blocks.data[i]->name())) renameClear(incoming, existing, blocks.data[i]);

  qrArrayClass<SceneMember*> list;
  incoming->collectAllMembersForUniqueRenaming(list);
  for (int i = 0; i < list.count; ++i) {
    SceneMember* m = list.data[i];
    const TextBlock* block = textBlockOf(m);
    if (!block) continue;
    const char* space = std::strchr(m->name(), ' ');
    char name[SceneMember::kNameSize];
    // The part from the first space on is kept: "Old A" in a block now called "Title" becomes
    // "Title A". A name without a space gets "?" as its ending.
    std::snprintf(name, sizeof name, "%s%s", block->name(), space ? space : "?");
    // Another incoming member may bear the name already: its own name stays
    // its own, this one takes a variant free in both scenes.
    if (std::strcmp(name, m->name()) != 0 && (borne(incoming, name) || existing->memberRegistry().getThis(name)))
      VeskGetUniqueName(existing, name, name, incoming);
    m->rename(name);
  }
  for (int i = 0; i < list.count; ++i) {
    SceneMember* m = list.data[i];
    // Character objects are passed over, as a numbered variant would break the tie to their
    // block's name.
    if (!TextBlock::IsTextObject(m) && existing->memberRegistry().getThis(m->name()))
      renameClear(incoming, existing, m);
  }
}

void VeskCreateGroupName(int number, char* out) { std::sprintf(out, "%s%d", Group::kNamePrefix, number); }

int VeskGetGroupNumber(const char* name) {
  // Only the length is checked, not the prefix itself, so VeskIsGroup must tell whether the name
  // is a group's. "|TORVA_GROUP7" gives 7; the bare prefix gives 0, the same as a group numbered
  // 0.
  if (!name || std::strlen(name) < kVeskGroupPrefixLength) return 0;
  int n = 0;
  return std::sscanf(name + kVeskGroupPrefixLength, "%d", &n) == 1 ? n : 0;
}

bool VeskIsGroup(const char* name) {
  return name && std::strlen(name) >= kVeskGroupPrefixLength &&
         std::strncmp(name, Group::kNamePrefix, kVeskGroupPrefixLength) == 0;
}

bool VeskAcceptsMaterial(const SceneMember* member) { return member && member->memberType() == SceneMember::kObject; }

bool VeskAcceptsObjectStyle(const SceneMember* member) {
  // The class name must match exactly, so an object reporting any other class name is refused,
  // though VeskAcceptsMaterial takes it.
  return member && member->memberType() == SceneMember::kObject && std::strcmp(member->className(), "ObjectX") == 0;
}
