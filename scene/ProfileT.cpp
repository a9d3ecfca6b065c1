/*
 * Stores a character outline as nested lists (outline curves, their segments, the points) and
 * converts it to and from text lines. Reading has no cursor: each builder works on the last
 * element added, so a curve line must follow its composite line, and point lines their curve line.
 * The outline lives in the cache shared with the base class, while the text block is held as a
 * name reference and looked up when asked for. Copies therefore have to decide which scene's
 * registry that name belongs to.
 */
#include "scene/ProfileT.h"

#include "core/CommandIO.h"
#include "core/Registry.h"
#include "scene/MemberFactory.h"
#include "scene/Scene.h"
#include "scene/TextBlock.h"

namespace {

ProfileT* asProfile(CommandEnabler* object) { return static_cast<ProfileT*>(object); }

SceneMember* makeProfileT(Scene* scene, const char* name) { return new ProfileT(scene, name, nullptr, 0); }

// Room reserved ahead for the counts a line announces; more grows as read.
constexpr int kMaxReserve = 4096;

// Makes room without adding elements. The cap keeps a huge announced count from claiming memory up
// front, and also keeps the sum small: with 10 elements and 1000000 announced, room is made for
// 4106. Callers have already refused negative counts.
template <typename T>
void reserve(qrArrayClass<T>& list, int more) {
  const int wanted = list.count + (more < kMaxReserve ? more : kMaxReserve);
  if (wanted > list.capacity) list.resize(wanted);
}

// A block reference by the same name in the scene; "unnamed" stays in the
// default registry: it names no block anywhere.
NameTag blockTagIn(Scene* scene, const NameTag& block) {
  return block.registry() == &NameTag::defaultRegistry ? block : NameTag(&scene->memberRegistry(), block.name());
}

}  // namespace

ProfileT::ProfileT(Scene* scene, const char* name, TextBlock* block, int index)
    : CachedProfile(scene, name, ProfileCache::Loops::kKeep, 0), charIndex(index) {
  registerProfileTCommands();
  setTextBlock(block);
}

ProfileT::ProfileT(Scene* scene, const char* name, const ProfileT* source)
    : CachedProfile(scene, name, source), textBlock(source->textBlock), charIndex(source->charIndex) {
  registerProfileTCommands();
}

// Unlike the named copy above, this one looks the block's name up again in the new scene's
// registry, so the reference follows this scene's block of that name.
ProfileT::ProfileT(Scene* scene, const ProfileT* source, int mode)
    : CachedProfile(scene, source, mode),
      textBlock(blockTagIn(scene, source->textBlock)),
      charIndex(source->charIndex) {
  registerProfileTCommands();
}

void ProfileT::registerKind() { MemberFactory::registerClass("ProfileT", "profile", makeProfileT); }

SceneMember* ProfileT::copyNamed(Scene* target) const {
  auto* copy = new ProfileT(target, name(), this);
  // A reference into this scene's registry would not outlive this scene.
  if (target != scene() && textBlock.registry() != &NameTag::defaultRegistry)
    copy->textBlock = NameTag(&target->memberRegistry(), textBlock.name());
  return copy;
}

Registry& ProfileT::commandRegistry() const {
  static Registry commands(64);
  return commands;
}

void ProfileT::registerProfileTCommands() {
  registerAllCommands();
  registerCommand("textBlock", textBlockCommand);
  registerCommand("charIndex", charIndexCommand);
  registerCommand("ip", ipCommand);
  registerCommand("cc", ccCommand);
  registerCommand("c", cCommand);
  registerCommand("p", pCommand);
  registerCommand("end", endCommand);
}

// Block and index are left alone here, so code that needs them as well must call replaceRef.
ProfileT& ProfileT::operator=(const ProfileT& source) {
  if (&source != this) cache.assign(source.cache);
  return *this;
}

void ProfileT::replaceRef(const ProfileT& source) {
  if (&source == this) return;
  *this = source;
  textBlock = blockTagIn(scene(), source.textBlock);
  charIndex = source.charIndex;
}

void ProfileT::setTextBlock(TextBlock* block) {
  if (block)
    textBlock = NameTag(&scene()->memberRegistry(), block->name());
  else
    textBlock = NameTag(&NameTag::defaultRegistry, "unnamed");
}

// The name may lead to a member of another kind, so the type is checked before the cast; such a
// member gives null, as does a name with nothing behind it.
TextBlock* ProfileT::getTextBlock() const {
  auto* member = static_cast<SceneMember*>(textBlock.data());
  if (!member || member->memberType() != kTextBlock) return nullptr;
  return dynamic_cast<TextBlock*>(member);
}

// Only reserves room. The count isn't held against the number of composites that follow, and
// outlines already present stay.
int ProfileT::setInputProf(int n) {
  if (n < 0) return -1;
  InputProfile2& outline = cache.outline();
  reserve(outline.outlines, n);
  return 0;
}

int ProfileT::setCompCurve(bool closed, int n) {
  if (n < 0) return -1;
  qrArrayClass<CompositeCurve2>& outlines = cache.outline().outlines;
  outlines.add(CompositeCurve2());
  CompositeCurve2& made = outlines.data[outlines.count - 1];
  made.closed = closed ? CompositeCurve2::kClosed : 0;
  reserve(made.curves, n);
  return 0;
}

int ProfileT::setCurve(int flags, int type, int n) {
  qrArrayClass<CompositeCurve2>& outlines = cache.outline().outlines;
  if (outlines.count == 0 || n < 0 || n > kMaxPoints) return -1;
  // Tested as a full int, before the narrowing to 16 bits below: 65537 is judged as itself and not
  // as the 1 it could become.
  if (type != Curve2::kLinear && type != Curve2::kBezier && type != Curve2::kEmpty) return -1;
  if (type == Curve2::kBezier && n > Curve2::kMaxBezierPoints) return -1;
  Curve2 curve;
  curve.flags = static_cast<int16_t>(flags);
  curve.type = static_cast<int16_t>(type);
  curve.controlPoints.expandTo(n);
  // Every point gets a defined value, since point lines may arrive for only some of them.
  for (int i = 0; i < n; ++i) curve.controlPoints.data[i] = Vector2();
  outlines.data[outlines.count - 1].curves.add(curve);
  return 0;
}

int ProfileT::setPoint(int i, const Vector2& p) {
  qrArrayClass<CompositeCurve2>& outlines = cache.outline().outlines;
  if (outlines.count == 0) return -1;
  qrArrayClass<Curve2>& curves = outlines.data[outlines.count - 1].curves;
  if (curves.count == 0) return -1;
  Curve2& curve = curves.data[curves.count - 1];
  if (i < 0 || i >= curve.points()) return -1;
  curve.replacePoint(p, i);
  // The length needs all points, so it is computed when the last index arrives: for a curve of 4
  // points, at index 3. Points set after that don't update it, hence the ascending order in
  // saveState.
  if (i == curve.points() - 1) curve.computeLength();
  return 0;
}

// Each count goes out before the elements it covers, and parents before children, which is the
// order the builders rely on.
int ProfileT::saveState(CommandIO& io) const {
  Profile::saveState(io);
  char shown[kDisplayableNameSize];
  displayName(textBlock.name(), shown);
  io.writeLine("textBlock \"%s\"\n", shown);
  io.writeLine("charIndex %d\n", charIndex);
  const qrArrayClass<CompositeCurve2>& outlines = cache.outline().outlines;
  io.writeLine("ip %d\n", outlines.count);
  for (int k = 0; k < outlines.count; ++k) {
    const CompositeCurve2& composite = outlines.data[k];
    // Only the closed bit is stored, as 0 or 1; setCompCurve turns it back into the flag.
    io.writeLine("cc %d %d\n", composite.closed & CompositeCurve2::kClosed ? 1 : 0, composite.curves.count);
    for (int c = 0; c < composite.curves.count; ++c) {
      const Curve2& curve = composite.curves.data[c];
      io.writeLine("c %d %d %d\n", curve.flags, curve.type, curve.points());
      for (int i = 0; i < curve.points(); ++i)
        io.writeLine("p %d %f %f\n", i, curve.getPoint(i).x, curve.getPoint(i).y);
    }
  }
  return 0;
}

int ProfileT::textBlockCommand(CommandIO& io, CommandEnabler* object) {
  char name[kNameSize];
  if (io.getToken(name, sizeof name) != 0) return -1;
  ProfileT* self = asProfile(object);
  // If the lookup yields no text block, the cast gives null and the reference becomes "unnamed";
  // the line still counts as read.
  self->setTextBlock(dynamic_cast<TextBlock*>(self->scene()->textBlock(name)));
  return 0;
}

int ProfileT::charIndexCommand(CommandIO& io, CommandEnabler* object) {
  int index = 0;
  if (io.getInt(&index) != 0) return -1;
  asProfile(object)->setCharIndex(index);
  return 0;
}

int ProfileT::ipCommand(CommandIO& io, CommandEnabler* object) {
  int n = 0;
  if (io.getInt(&n) != 0) return -1;
  return asProfile(object)->setInputProf(n);
}

int ProfileT::ccCommand(CommandIO& io, CommandEnabler* object) {
  int closed = 0, n = 0;
  if (io.getInt(&closed) != 0 || io.getInt(&n) != 0) return -1;
  return asProfile(object)->setCompCurve(closed != 0, n);
}

int ProfileT::cCommand(CommandIO& io, CommandEnabler* object) {
  int flags = 0, type = 0, n = 0;
  if (io.getInt(&flags) != 0 || io.getInt(&type) != 0 || io.getInt(&n) != 0) return -1;
  return asProfile(object)->setCurve(flags, type, n);
}

int ProfileT::pCommand(CommandIO& io, CommandEnabler* object) {
  int i = 0;
  Vector2 p;
  if (io.getInt(&i) != 0 || io.getVector2(&p) != 0) return -1;
  return asProfile(object)->setPoint(i, p);
}
