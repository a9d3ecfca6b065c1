/*
 * Turns a class word into a new scene member through one process-wide table of words, name
 * prefixes and maker functions. The table fills itself with the scene graph's own kinds on first
 * access, whether that access registers, asks or makes. Making looks the word up, joins the prefix
 * to the next shared number and hands that name to the maker.
 */
#include "scene/MemberFactory.h"

#include <cstdio>
#include <cstring>

#include "core/qrArrayClass.h"
#include "scene/CameraX.h"
#include "scene/Group.h"
#include "scene/LightX.h"
#include "scene/ObjectP.h"
#include "scene/ObjectX.h"
#include "scene/ObjectXStyle.h"
#include "scene/ProfileI.h"
#include "scene/ProfileL.h"
#include "scene/ProfileM.h"
#include "scene/ProfileT.h"
#include "scene/SceneMember.h"
#include "scene/TextBlock.h"

namespace {

struct FactoryEntry {
  char word[MemberFactory::kMaxWord + 1];
  char prefix[MemberFactory::kMaxWord + 1];
  MemberFactory::Maker maker;
};

SceneMember* makeGroup(Scene* scene, const char* name) { return new Group(scene, name); }

qrArrayClass<FactoryEntry>& table() {
  static qrArrayClass<FactoryEntry> entries;
  static bool seeded = false;
  if (!seeded) {
    // Set before the registrations below, because registerClass comes back here through find; set
    // afterwards, the seeding would call itself without end.
    seeded = true;
    // The kinds the scene graph itself defines; later subsystems add theirs.
    MemberFactory::registerClass("Group", Group::kNamePrefix, makeGroup);
    CameraX::registerKind();
    LightX::registerKind();
    ObjectP::registerKind();
    ObjectX::registerKind();
    ObjectXStyle::registerKind();
    ProfileI::registerKind();
    ProfileL::registerKind();
    ProfileM::registerKind();
    ProfileT::registerKind();
    TextBlock::registerKind();
  }
  return entries;
}

FactoryEntry* find(const char* word) {
  qrArrayClass<FactoryEntry>& t = table();
  for (int i = 0; i < t.count; ++i)
    if (std::strcmp(t.data[i].word, word) == 0) return &t.data[i];
  return nullptr;
}

}  // namespace

int MemberFactory::registerClass(const char* word, const char* prefix, Maker maker) {
  if (!word || !prefix || !maker) return -1;
  // The longest accepted text, 63 bytes, fills its 64-byte field together with the terminator, so
  // the strcpy calls below stay within it.
  if (std::strlen(word) > kMaxWord || std::strlen(prefix) > kMaxWord) return -1;
  FactoryEntry* e = find(word);
  if (!e) {
    qrArrayClass<FactoryEntry>& t = table();
    const int i = t.add(FactoryEntry{});
    e = &t.data[i];
  }
  std::strcpy(e->word, word);
  std::strcpy(e->prefix, prefix);
  e->maker = maker;
  return 0;
}

bool MemberFactory::knows(const char* word) { return word && find(word); }

SceneMember* MemberFactory::make(Scene* scene, const char* word) {
  const FactoryEntry* e = word ? find(word) : nullptr;
  if (!e) return nullptr;
  char name[SceneMember::kNameSize];
  // An unknown word has returned already and uses up no number. Prefix "|TORVA_GROUP" and number 7
  // give "|TORVA_GROUP7", a form Object::getGroupNum reads back.
  std::snprintf(name, sizeof name, "%s%lld", e->prefix, nextNumber());
  return e->maker(scene, name);
}

long long MemberFactory::nextNumber() {
  static long long counter = 0;
  return ++counter;
}
