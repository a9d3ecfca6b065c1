/*
 * Binds an object-style swatch to a style of its scene by name and carries the swatch's own
 * settings: a description, the default-scene flag and the needs-update flag. The constructors
 * store the tag of the member they obtain, and GetObjectXStyle looks it up afresh at each call,
 * giving null when it is missing. saveState writes the base lines, these settings and then the
 * style; the commands registered in Initialize take such lines back in, and "end" closes the block
 * and trims an old thumbnail.
 */
#include <cstring>
#include <new>

#include "app/TorvaApp.h"
#include "app/styles/TorvaObjectStyleManager.h"
#include "app/styles/TorvaSwatchRecord.h"
#include "app/styles/TorvaSwatches.h"
#include "core/CommandIO.h"
#include "core/Failure.h"
#include "core/Registry.h"
#include "scene/ObjectXStyle.h"
#include "scene/SceneX.h"
#include "ui/toolkit/qrPicture.h"

namespace {

TorvaStyleList<TorvaObjectStyle>* objectStyleBin() { return swatchrecord::AppBin(&TorvaApp::objectStyleManager); }

// The cast is unchecked. It relies on these commands being registered only in the table of this
// class.
TorvaObjectStyle* asSwatch(CommandEnabler* object) { return static_cast<TorvaObjectStyle*>(object); }

int nameCommand(CommandIO& io, CommandEnabler* object) {
  return swatchrecord::BindAndOffer<TorvaObjectStyle>(
      io, object, [](Scene& s, const char* n) { return swatchrecord::AsSceneX(&s)->objectStyle(n); }, "object style",
      &TorvaApp::objectStyleManager);
}

// A flag line: any number but 0 sets it.
int readFlag(CommandIO& io, bool* on) {
  int value = 0;
  // On failure the caller's value stays untouched, and both flag commands return before they
  // change the swatch. A line "NeedsUpdate 2" reads as true and is saved again as 1.
  if (io.getInt(&value) != 0) {
    io.setErrorMsg("Swatch error: a flag needs a number.");
    return -1;
  }
  *on = value != 0;
  return 0;
}

int useDefaultSceneCommand(CommandIO& io, CommandEnabler* object) {
  bool on = false;
  if (readFlag(io, &on) != 0) return -1;
  asSwatch(object)->SetUseDefaultScene(on);
  return 0;
}

int needsUpdateCommand(CommandIO& io, CommandEnabler* object) {
  bool on = false;
  if (readFlag(io, &on) != 0) return -1;
  asSwatch(object)->SetNeedsUpdate(on);
  return 0;
}

// "end" of a wrapped block; a thumbnail of the old, wider cells keeps its
// middle at the cell's size.
int endCommand(CommandIO& io, CommandEnabler* object) {
  // The block has to end well before its picture is looked at; a failure leaves the thumbnail as
  // it is.
  if (swatchrecord::EndCommand(io, object) != 0) return -1;
  TorvaObjectStyle* self = asSwatch(object);
  qrPicture* old = self->PeekRendering();
  // Only the exact old width is cut. Pictures of any other width, and swatches without one, pass
  // unchanged.
  if (old && old->GetWidth() == TorvaObjectStyle::kOldThumbnailWidth) {
    auto* cut =
        new (std::nothrow) qrPicture(old, TorvaObjectStyle::kThumbnailWidth, TorvaObjectStyle::kThumbnailHeight);
    // The nothrow new returns null when memory runs out, which becomes a Failure here, before the
    // old picture is replaced.
    if (!cut) throw Failure::allocation("swatch thumbnail");
    self->SetRendering(cut);
  }
  return 0;
}

}  // namespace

TorvaObjectStyle::TorvaObjectStyle(Scene* s) : TorvaStyle(s) {
  Initialize();
  tag = swatchrecord::NewSwatchTag(s, "New Object Style.");
}

TorvaObjectStyle::TorvaObjectStyle(Scene* s, TorvaObjectStyle* source, const char* name, int mode) : TorvaStyle(s) {
  Initialize();
  SceneMember* copy =
      swatchrecord::CopyIntoScene(s, source ? source->GetObjectXStyle() : nullptr, name, "New Object Style.", mode);
  tag = copy->getNameTag();
  useDefaultScene = source->useDefaultScene;
  SetDescription(source->description);
  CopyRenderingFrom(*source);
}

TorvaObjectStyle::TorvaObjectStyle(Scene* s, ObjectXStyle* style, bool useDefault, int mode) : TorvaStyle(s) {
  Initialize();
  // Swatches of this name leave the bin before the style is adopted, since lookup by name could
  // not tell them from this one.
  if (style) swatchrecord::RemoveNamedSwatches(objectStyleBin(), style->name());
  tag = swatchrecord::AdoptIntoScene(s, style, mode)->getNameTag();
  useDefaultScene = useDefault;
  // Comes last, once the tag and useDefaultScene are set, so the picture is made for a swatch that
  // can already find its style.
  RecreateRendering(kThumbnailWidth, kThumbnailHeight);
}

TorvaObjectStyle::~TorvaObjectStyle() { LockMember(false); }

void TorvaObjectStyle::Initialize() {
  // The class's own commands are added only when the base registration returns true; the table is
  // a static one shared by its swatches.
  if (!RegisterBaseCommands(*this)) return;
  swatchrecord::RegisterMemberSwatchCommands(*this, nameCommand);
  registerCommand("end", endCommand);
  registerCommand("Description", swatchrecord::DescriptionCommand<TorvaObjectStyle>);
  registerCommand("UseDefaultScene", useDefaultSceneCommand);
  registerCommand("NeedsUpdate", needsUpdateCommand);
}

int TorvaObjectStyle::saveState(CommandIO& io) const {
  ObjectXStyle* style = GetObjectXStyle();
  // Tested before anything is written, so a swatch without a style leaves no partial record in the
  // stream.
  if (!style) return -1;
  TorvaStyle::saveState(io);
  saveKindLines(io);
  return swatchrecord::WritePayload(io, "Object Style Swatch", style);
}

void TorvaObjectStyle::saveKindLines(CommandIO& io) const {
  swatchrecord::WriteDescription(io, description);
  // The words written here must match those registered in Initialize, or a saved record could not
  // be read back.
  io.writeLine("UseDefaultScene %d\n", useDefaultScene ? 1 : 0);
  io.writeLine("NeedsUpdate %d\n", needsUpdate ? 1 : 0);
}

Registry& TorvaObjectStyle::commandRegistry() const {
  static Registry commands(4093);
  return commands;
}

SceneMember* TorvaObjectStyle::GetMember() const {
  // Object styles are asked of a SceneX, so a scene that does not convert to one gives no member,
  // just like an unknown name.
  SceneX* s = swatchrecord::AsSceneX(scene);
  return s ? s->objectStyle(tag.name()) : nullptr;
}

ObjectXStyle* TorvaObjectStyle::GetObjectXStyle() const { return dynamic_cast<ObjectXStyle*>(GetMember()); }

void TorvaObjectStyle::SetDescription(const char* text) { swatchrecord::CopyDescription(description, text); }

bool TorvaObjectStyle::HasMissingComponents() {
  ObjectXStyle* style = GetObjectXStyle();
  return style && style->hasMissingComponents();
}

void TorvaObjectStyle::GetMissingImageFiles(qrArrayClass<SceneMember*>& list) {
  // Clears the caller's list even when the style cannot be found.
  list.count = 0;
  if (ObjectXStyle* style = GetObjectXStyle()) style->getMissingImageFiles(list);
}
