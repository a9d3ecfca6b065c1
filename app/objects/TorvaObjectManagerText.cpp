// The character objects of text blocks: one extruded object per character,
// its face the character's outline placed where the layout put it. An edit
// keeps each surviving character's object (and so its style, tracks and
// poses); the characters' origin indices say which object each one had.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/TorvaApp.h"
#include "app/objects/TorvaObjectManagerSupport.h"
#include "app/objects/TorvaObjectManager.h"
#include "app/TorvaOptionsWindow.h"
#include "app/objects/TorvaTextDialog.h"
#include "app/objects/TorvaTextLayout.h"
#include "app/api/VeskNames.h"
#include "core/Diagnostics.h"
#include "core/Bounds3.h"
#include "core/Matrix4.h"
#include "scene/ObjectX.h"
#include "scene/ObjectXStyle.h"
#include "scene/ProfileT.h"
#include "scene/SceneX.h"
#include "scene/Transform.h"
#include "scene/TextAttr.h"
#include "scene/TextBlock.h"
#include "scene/TextChar.h"
#include "scene/fonts/Font.h"
#include "scene/unionBounds.h"

namespace {

constexpr unsigned short kReturn = 13;
constexpr const char* kMissingGlyphs =
    "One or more objects cannot be created because their characters are missing in the font file.  Placeholder "
    "objects will be substituted.";

// The advance of character i in its block's font, in ems; 0 without a font.
double glyphWidth(TextBlock& block, int i) {
  halvoren::Font* font = block.fontOfChar(i);
  return font ? font->GetWidth(block.getChar(i)->code) : 0;
}

// The horizontal shift of a block whose every line is centred or right
// aligned: its lines were laid out about the wrap width.
double alignmentShift(const TextBlock& block) {
  switch (block.GetOverallAlignment()) {
    case 1: return block.GetMaxWidth() * 0.5;
    case 2: return block.GetMaxWidth() * -0.5;
    default: return 0;
  }
}

// Character i's outline in the block's space: the glyph, a placeholder box
// as wide as its advance when the font lacks it, or nothing for a white
// space that shows nothing. Answers the white-space origin, the middle of
// the character's cell on its baseline.
Vector3 placeOutline(TextBlock& block, int i, double shift, InputProfile2& outline) {
  const TextChar* c = block.getChar(i);
  const TextAttr* attr = block.GetGenuineAttrOf(i);
  const double size = attr ? attr->size : 0;
  const double w = attr ? attr->widthScale * 0.01 : 1;
  const double h = attr ? attr->heightScale * 0.01 : 1;
  double xFactor = 1;
  outline.reset();
  // A return, a line feed and the placeholder code show nothing; a font
  // has no glyph for them that should stand in.
  if (c->code != 32 && c->IsWhitespace()) {
    // empty
  } else if (glyphWidth(block, i) > 0) {
    if (InputProfile2* glyph = block.fontOfChar(i)->GetProfile(c->code)) outline = *glyph;
  } else {
    std::unique_ptr<InputProfile2> box(InputProfile2::createEmptyBox());
    if (box) outline = *box;
    xFactor = size > 0 ? c->width / size : 0;
  }
  const double baseline = block.GetTopBaseline() - c->y;
  outline.scale(xFactor * size * w, size * h);
  outline.offset(shift + c->x, baseline);
  return Vector3(shift + c->x + c->width * 0.5, baseline, 0);
}

// The object's placement reset: no rotation or scale, its pivot at the
// centre of its own extent (at `whiteOrigin` for a white-space character,
// which has none) and no translation.
void centreOnItself(Object* object, bool whiteSpace, const Vector3& whiteOrigin) {
  object->localTransform() = Transform("trs", "xyz");
  object->rebuildTransform();
  qrArrayClass<Object*> one;
  one.add(object);
  const Vector3 centre = whiteSpace ? whiteOrigin : SceneX::objectCenter(one, nullptr);
  object->localTransform().setOrigin(centre);
  object->localTransform().setTranslation(Vector3::zero());
  object->rebuildTransform();
}

// Gives the face character i's outline and index, and the character its
// baseline; answers its white-space origin.
Vector3 placeCharacter(TextBlock& block, int i, double shift, ProfileT& face) {
  InputProfile2 outline;
  const Vector3 whiteOrigin = placeOutline(block, i, shift, outline);
  face.setProfile(outline);
  face.setCharIndex(i);
  face.forceRebuild();
  TextChar* c = block.getChar(i);
  c->baseY = block.GetTopBaseline() - c->y;
  return whiteOrigin;
}

// Moves the object to position `index` of the scene's object list.
void moveInList(SceneX* scene, Object* object, int index) {
  scene->remove(object, SceneMember::kObject);
  scene->insert(object, SceneMember::kObject, index - 1);
}

ObjectXStyle* styleAt(SceneX* scene, int index) {
  auto* object = dynamic_cast<ObjectX*>(scene->object(index));
  return object ? object->getExtrusionStyle() : nullptr;
}

// The style a new character's object copies when its origin names none:
// the style of the objects it joins in the list, else the saved style of
// the block's first object, else the given one.
ObjectXStyle* neighbourStyle(SceneX* scene, int insertAt, int placedCount, ObjectXStyle* saved, ObjectXStyle* given) {
  ObjectXStyle* fallback = saved ? saved : given;
  if (insertAt < 0) return fallback;
  if ((placedCount == 0 || placedCount < insertAt) && styleAt(scene, insertAt)) return styleAt(scene, insertAt);
  if (placedCount == 0) return fallback;
  ObjectXStyle* previous = styleAt(scene, placedCount - 1);
  return previous ? previous : given;
}

Vector3 centreOf(const Bounds3& box) {
  if (box.isNull()) return Vector3::zero();
  return Vector3((box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2, (box.minZ + box.maxZ) / 2);
}

}  // namespace

int TorvaObjectManager::CreateTextBlockObjects(TextBlock* block, ObjectXStyle* style, bool resetTweaks, bool whiteSpace,
                                               int track, bool) {
  if (!block) return -1;
  auto* scene = dynamic_cast<SceneX*>(block->scene());
  if (!scene) return -1;
  TorvaTrackManager& tracks = app.trackManager;
  block->CalcTopBaseline();
  if (track < 0) track = -1;

  // The existing objects, their styles, and which of them a character keeps.
  qrArrayClass<Object*> existing;
  CollectAllTextBlockObjects(block, existing);
  std::vector<ObjectXStyle*> oldStyles;
  for (int k = 0; k < existing.count; ++k) {
    auto* x = dynamic_cast<ObjectX*>(existing.data[k]);
    oldStyles.push_back(x ? x->getExtrusionStyle() : nullptr);
  }
  std::vector<bool> reused(existing.count, false);
  bool anyReused = false;
  for (int i = 0; i < block->charCount(); ++i) {
    const TextChar* c = block->getChar(i);
    if ((whiteSpace || !c->IsWhitespace()) && c->origIndex >= 0 && c->origIndex < existing.count)
      anyReused = reused[c->origIndex] = true;
  }

  // The track and the place in the object list of the new objects.
  int insertAt = -1;
  if (track == -1) {
    for (int k = 0; k < existing.count && insertAt < 0; ++k) {
      int index = -1;
      if (!reused[k] || !tracks.GetTrackOf(existing.data[k], &index)) continue;
      track = index;
      insertAt = scene->objectIndex(existing.data[k]->name());
    }
  }
  if (!anyReused && existing.count > 0) {
    int index = -1;
    if (tracks.GetTrackOf(existing.data[0], &index)) {
      track = index;
      insertAt = scene->objectIndex(existing.data[0]->name()) - 1;
    }
  }

  ObjectXStyle* saveStyle = nullptr;
  if (existing.count > 0 && oldStyles[0]) saveStyle = new ObjectXStyle(scene, "__SAVE_STYLE", oldStyles[0]);

  qrArrayClass<SceneMember*> dropped;
  for (int k = 0; k < existing.count; ++k)
    if (!reused[k]) dropped.add(existing.data[k]);
  tracks.DeleteObjects(dropped, true);
  if (track < 0) {
    tracks.AddTrack("Object Track", qrArrayClass<SceneMember*>(), 0, true, false, false, false);
    track = tracks.GetNumTracks() - 1;
  }
  for (int k = 0; k < dropped.count; ++k) {
    const int index = scene->objectIndex(dropped.data[k]->name());
    scene->deleteMember(dropped.data[k]);
    if (index < insertAt) --insertAt;
  }

  if (block->charCount() == 0) {
    scene->deleteMember(block);
    delete saveStyle;
    return -1;
  }

  const double shift = alignmentShift(*block);
  double flatPreview = 3.0, flatRender = 0.5;
  int placedCount = 0;
  bool missingGlyph = false;
  std::vector<bool> taken(existing.count, false);
  qrArrayClass<Object*> placed;
  for (int i = 0; i < block->charCount(); ++i) {
    TextChar* c = block->getChar(i);
    const bool white = c->IsWhitespace();
    if (!whiteSpace && white) {
      c->origIndex = -1;
      continue;
    }
    const double width = glyphWidth(*block, i);
    if (c->code >= 32 && c->code <= 126 && width <= 0) missingGlyph = true;

    const int v = c->origIndex;
    ObjectX* object = nullptr;
    ProfileT* face = nullptr;
    // An object is kept by one character only.
    if (v >= 0 && v < existing.count && !taken[v] && width > 0) {
      object = dynamic_cast<ObjectX*>(existing.data[v]);
      face = TextBlock::GlyphOf(object);
    }
    const bool isNew = !object || !face;
    if (isNew) {
      object = nullptr;
      const int source = v >= 0 ? -1 : v >= -99 ? v + 99 : -100 - v;
      ObjectXStyle* base = source >= 0 && source < existing.count ? oldStyles[source] : nullptr;
      if (!base) base = neighbourStyle(scene, insertAt, placedCount, existing.count > 0 ? saveStyle : nullptr, style);
      char name[SceneMember::kNameSize] = "";
      block->CalcObjectName(static_cast<short>(c->code), name);
      object = new ObjectX(scene, name);
      object->setFlatnessPreview(flatPreview);
      object->setFlatnessRender(flatRender);
      char styleBase[SceneMember::kNameSize + 8];
      std::snprintf(styleBase, sizeof styleBase, "%s-style ", object->name());
      char styleName[SceneMember::kNameSize];
      VeskGetUniqueName(scene, styleBase, styleName, nullptr);
      ObjectXStyle* own =
          base ? new ObjectXStyle(scene, styleName, base) : new ObjectXStyle(scene, styleName, ObjectXStyle::kAllParts);
      if (base) own->setDepth(base->getDepth());
      char faceName[SceneMember::kNameSize];
      VeskGetUniqueName(scene, "ProfileT", faceName, nullptr);
      face = new ProfileT(scene, faceName, block, i);
      object->setStyle(own->name());
      object->setFaceProfile(face->name());
    } else {
      taken[v] = true;
    }

    const Vector3 whiteOrigin = placeCharacter(*block, i, shift, *face);

    moveInList(scene, object, placedCount);
    if (insertAt <= placedCount) ++insertAt;
    ++placedCount;
    flatPreview = object->getFlatnessPreview();
    flatRender = object->getFlatnessRender();

    centreOnItself(object, white, whiteOrigin);
    scene->selectAdd(object);
    if (isNew)
      tracks.InsertObjectIntoSystem(object, placedCount - 1, track, insertAt);
    else
      tracks.ResetEditedTextObject(object, object->localTransform(), resetTweaks, false);
    c->origIndex = placed.count;
    placed.add(object);
  }
  if (missingGlyph) objmgr::Alert(app, kMissingGlyphs);
  delete saveStyle;

  // The centres of the first character and of the whole block, before the
  // block is centred on its parent's origin.
  Bounds3 all;
  Vector3 first = Vector3::zero();
  for (int k = 0; k < placed.count; ++k) {
    const Bounds3 box = placed.data[k]->localTransformBounds(0);
    if (k == 0) first = centreOf(box);
    unionBounds(all, box);
  }
  const Vector3 centre = centreOf(all);
  for (int k = 0; k < placed.count; ++k) {
    Object* object = placed.data[k];
    if (block->centerTextBlock) {
      object->localTransform().setMatrix(Matrix4::translation(-centre.x, -centre.y, -centre.z));
      object->rebuildTransform();
    }
    tracks.ResetEditedTextObject(object, object->localTransform(), resetTweaks, false);
  }
  block->firstCharOffset = first;
  block->lastCenterOffset = centre;

  tracks.RemoveEmptyGroups();
  tracks.DeleteTracksWithNoObjects(true);
  tracks.RecalcAllSegments(nullptr);
  if (app.optionsWindow) app.optionsWindow->ReloadObjectList();
  ObjectSelectionChanged();
  return 0;
}

int TorvaObjectManager::ReapplyTextBlockObjects(TextBlock* block, bool reorder) {
  auto* scene = block ? dynamic_cast<SceneX*>(block->scene()) : nullptr;
  if (!scene) return 0;
  TorvaTextLayout::RecalcBlock(block);
  qrArrayClass<Object*> objects;
  block->GetAllObjects(objects);
  if (objects.count == 0) return 0;

  // Temporary names first, so that no new name meets an old one.
  std::vector<Transform> remembered;
  std::vector<std::string> oldNames;
  for (int k = 0; k < objects.count; ++k) {
    char name[SceneMember::kNameSize];
    VeskGetUniqueName(scene, "__TorvaTextObject", name, nullptr);
    oldNames.emplace_back(objects.data[k]->name());
    objects.data[k]->rename(name);
    remembered.push_back(objects.data[k]->localTransform());
  }
  std::vector<bool> claimed(objects.count, false);

  // A block read from a file has no numbering: its objects stand for every
  // character or for every character that is not white space.
  int whiteCount = 0;
  bool numbered = false;
  for (int i = 0; i < block->charCount(); ++i) {
    whiteCount += block->getChar(i)->IsWhitespace() ? 1 : 0;
    numbered = numbered || block->getChar(i)->origIndex >= 0;
  }
  const bool everyChar = objects.count == block->charCount();
  const bool visibleOnly = whiteCount > 0 && objects.count == block->charCount() - whiteCount;
  if (!numbered && (everyChar || visibleOnly)) {
    int next = 0;
    for (int i = 0; i < block->charCount(); ++i) {
      TextChar* c = block->getChar(i);
      c->origIndex = !everyChar && c->IsWhitespace() ? -1 : next++;
    }
  }

  TorvaTextDialog::SetTextAttrFontIndices(block);
  TorvaTextDialog::PrepareTextBlockForTorva(block);
  const double shift = alignmentShift(*block);
  int placedCount = 0;
  for (int i = 0; i < block->charCount(); ++i) {
    TextChar* c = block->getChar(i);
    const int v = c->origIndex;
    if (v < 0 || v >= objects.count) continue;
    Object* object = objects.data[v];
    char name[SceneMember::kNameSize] = "";
    block->CalcObjectName(static_cast<short>(c->code), name);
    object->rename(name);
    claimed[v] = true;
    ProfileT* face = TextBlock::GlyphOf(object);
    if (!face || glyphWidth(*block, i) <= 0) continue;
    const Vector3 whiteOrigin = placeCharacter(*block, i, shift, *face);
    if (reorder) moveInList(scene, object, placedCount);
    ++placedCount;
    if (!app.trackManager.ObjectTrackHasSegments(object)) continue;
    centreOnItself(object, c->IsWhitespace(), whiteOrigin);
    Transform identity = object->localTransform();
    object->localTransform().setRotation(remembered[v].rotation());
    object->localTransform().setScale(remembered[v].scale());
    object->rebuildTransform();
    app.trackManager.ResetEditedTextObject(object, identity, false, true);
  }
  // An object no character claims (a later build deletes it) does not keep
  // its temporary name.
  for (int k = 0; k < objects.count; ++k) {
    if (claimed[k]) continue;
    char name[SceneMember::kNameSize];
    VeskGetUniqueName(scene, oldNames[k].c_str(), name, nullptr);
    objects.data[k]->rename(scene->memberData(oldNames[k].c_str()) ? name : oldNames[k].c_str());
  }
  return 0;
}

int TorvaObjectManager::UpdateTextBlockObjects(bool reorder) {
  SceneX* scene = app.GetScene();
  if (!scene) return 0;
  qrArrayClass<TextBlock*> blocks;
  for (int i = 0; i < scene->textBlockCount(); ++i)
    if (auto* block = dynamic_cast<TextBlock*>(scene->textBlock(i))) blocks.add(block);
  for (int i = 0; i < blocks.count; ++i) ReapplyTextBlockObjects(blocks.data[i], reorder);
  return 0;
}

int TorvaObjectManager::RecalcTextBlocks() {
  SceneX* scene = app.GetScene();
  for (int i = 0; scene && i < scene->textBlockCount(); ++i)
    TorvaTextLayout::RecalcBlock(dynamic_cast<TextBlock*>(scene->textBlock(i)));
  return 0;
}

int TorvaObjectManager::CollectAllTextBlockObjects(TextBlock* block, qrArrayClass<Object*>& list) const {
  SceneX* scene = app.GetScene();
  for (int i = 0; block && scene && i < scene->objectCount(); ++i) {
    auto* object = dynamic_cast<Object*>(scene->object(i));
    const ProfileT* face = TextBlock::GlyphOf(object);
    if (face && face->getTextBlock() == block) list.add(object);
  }
  return 0;
}

qrArrayClass<Object*> TorvaObjectManager::GetObjectListForTextBlock(TextBlock* block) const {
  qrArrayClass<Object*> out;
  SceneX* scene = app.GetScene();
  for (int i = 0; block && scene && i < scene->objectCount(); ++i) {
    SceneMember* member = scene->object(i);
    if (!TextBlock::IsTextObject(member)) continue;
    auto* object = dynamic_cast<Object*>(member);
    const TextBlock* owner = TextBlock::GlyphOf(object) ? TextBlock::GlyphOf(object)->getTextBlock() : nullptr;
    if (owner && std::strcmp(owner->name(), block->name()) == 0) out.add(object);
  }
  return out;
}

int TorvaObjectManager::GetObjectsOf(TextBlock* block, qrArrayClass<Object*>& list) const {
  list = qrArrayClass<Object*>();
  SceneX* scene = app.GetScene();
  if (!scene) return 0;
  qrArrayClass<Object*> all;
  CollectAllTextBlockObjects(block, all);
  for (int k = 0; k < all.count; ++k)
    if (TextBlock::GlyphOf(all.data[k])->getCharIndex() == 0) list.add(all.data[k]);
  return scene->objectCount();
}

bool TorvaObjectManager::SelectRelatedText() {
  SceneX* scene = app.GetScene();
  if (!scene) return false;
  qrArrayClass<TextBlock*> blocks;
  for (int i = 0; i < scene->selectedCount(); ++i) {
    const ProfileT* face = TextBlock::GlyphOf(dynamic_cast<Object*>(scene->selected(i)));
    TextBlock* block = face ? face->getTextBlock() : nullptr;
    bool known = !block;
    for (int k = 0; k < blocks.count && !known; ++k) known = blocks.data[k] == block;
    if (!known) blocks.add(block);
  }
  bool added = false;
  for (int b = 0; b < blocks.count; ++b) {
    qrArrayClass<Object*> objects;
    CollectAllTextBlockObjects(blocks.data[b], objects);
    for (int k = 0; k < objects.count; ++k) {
      bool selected = false;
      for (int i = 0; i < scene->selectedCount() && !selected; ++i) selected = scene->selected(i) == objects.data[k];
      if (selected) continue;
      scene->selectAdd(objects.data[k]);
      added = true;
    }
  }
  return added;
}
