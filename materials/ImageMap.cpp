/*
 * Binds a scene's map to an image file member by name and answers texture lookups through the
 * image cache. Command handlers fill a map from a stream, and saveState writes the matching lines
 * back. Copying or assigning between scenes goes through resolveImageFile, which decides whether
 * the target scene's own file, an updated one or a new copy is used. A lookup runs from tableAt,
 * which gets the cached table for a scene time, through toTexels, which scales texture coordinates
 * to texels, to the table's filter. The inverse extents are stored beside the domain and must be
 * kept in step with it.
 */
#include "materials/ImageMap.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/AFileSpec.h"
#include "core/Color.h"
#include "core/CommandIO.h"
#include "core/Registry.h"
#include "materials/Image.h"
#include "materials/ImageCache.h"
#include "materials/ImageFile.h"
#include "materials/ImageMedia.h"
#include "materials/ImageSAT.h"
#include "scene/MemberFactory.h"
#include "scene/Scene.h"
#include "ui/toolkit/qrPicture.h"

namespace {

SceneMember* makeImageMap(Scene* scene, const char* name) { return new ImageMap(scene, name); }

ImageMap* self(CommandEnabler* object) { return static_cast<ImageMap*>(object); }

// The member kind is checked before the downcast, because a registry name can belong to a member
// of another kind. Null data and a wrong kind both give null.
ImageFile* asImageFile(void* data) {
  auto* member = static_cast<SceneMember*>(data);
  return member && member->memberType() == SceneMember::kImageFile ? static_cast<ImageFile*>(member) : nullptr;
}

// A copy of F in the scene under the scene's next unique name from "ImageFile".
ImageFile* copyUnderUniqueName(Scene* scene, const ImageFile* f) {
  // The buffer is both input and output: it goes in holding the base name and comes back holding
  // the unique one, so it needs the full kNameSize and not just the length of the literal.
  char name[SceneMember::kNameSize] = "ImageFile";
  scene->getNextUniqueName(name);
  return new ImageFile(scene, name, f);
}

// Stops at the first number that is missing, infinite or NaN. Values read before that are already
// in v, so handlers with several numbers read into a local array and touch the map only after
// success.
int readNumbers(CommandIO& io, double* v, int n) {
  for (int i = 0; i < n; ++i)
    if (io.getFloat(&v[i]) != 0 || !std::isfinite(v[i])) return -1;
  return 0;
}

int readFlag(CommandIO& io, bool* flag) {
  int v = 0;
  if (io.getInt(&v) != 0) return -1;
  *flag = v != 0;
  return 0;
}

// The file may be named before it exists in the scene, since only the name is stored here. The
// check that a member really stands behind it waits for mapEndCommand.
int imageFileCommand(CommandIO& io, CommandEnabler* object) {
  char name[SceneMember::kNameSize];
  if (io.getToken(name, sizeof name) != 0) return -1;
  SceneMember::makeNameSafe(name);
  self(object)->setImageFile(name);
  return 0;
}

// Goes through setBounds so that the inverse extents follow the new domain; storing the rectangle
// alone would leave lookups scaling by the old one.
int domainCommand(CommandIO& io, CommandEnabler* object) {
  double v[4];
  if (readNumbers(io, v, 4) != 0) return -1;
  self(object)->setBounds(Bounds2(v[0], v[1], v[2], v[3]));
  return 0;
}

// One handler serves translate, rotate and scale: the setter is a template argument, so each
// instance is a plain function that registerCommand can take.
template <void (Transform::*set)(const Vector3&)>
int transformCommand(CommandIO& io, CommandEnabler* object) {
  double v[3];
  if (readNumbers(io, v, 3) != 0) return -1;
  (self(object)->getTransform().*set)(Vector3(v[0], v[1], v[2]));
  return 0;
}

int startTimeCommand(CommandIO& io, CommandEnabler* object) { return readNumbers(io, &self(object)->startTime, 1); }
int holdFirstFrameCommand(CommandIO& io, CommandEnabler* object) { return readFlag(io, &self(object)->holdFirstFrame); }
int holdLastFrameCommand(CommandIO& io, CommandEnabler* object) { return readFlag(io, &self(object)->holdLastFrame); }
int loopCommand(CommandIO& io, CommandEnabler* object) { return readFlag(io, &self(object)->loop); }

// The older form: the file location itself.
int imageCommand(CommandIO& io, CommandEnabler* object) {
  std::vector<char> text(AFileSpec::kMaxDisplayableName);
  if (io.getToken(text.data(), int(text.size())) != 0) return -1;
  AFileSpec file(text.data(), true);
  self(object)->setFSpec(file);
  return 0;
}

// The new picture is handed over with copy false, so the map's setThumbnail takes charge of it and
// deletes it when no image file is bound.
int thumbnailSizeCommand(CommandIO& io, CommandEnabler* object) {
  int w = 0, h = 0;
  if (io.getInt(&w) != 0 || io.getInt(&h) != 0) return -1;
  self(object)->setThumbnail(new qrPicture(w, h, 24), false);
  return 0;
}

// Without a bound image file this succeeds and reads nothing from the stream.
int thumbnailCommand(CommandIO& io, CommandEnabler* object) {
  ImageFile* f = self(object)->getImageFile();
  return f ? f->readThumbnailBody(io, false, false) : 0;
}

// The closing word must be the class name exactly, or the stack is not popped and the command
// fails.
int mapEndCommand(CommandIO& io, CommandEnabler* object) {
  char word[SceneMember::kNameSize];
  if (io.getToken(word, sizeof word) != 0 || std::strcmp(word, "ImageMap") != 0) return -1;
  io.stackPop();
  // A file the stream named but never made leaves the map unbound.
  if (!self(object)->getImageFile()) self(object)->setImageFile(nullptr);
  return 0;
}

}  // namespace

ImageMap::ImageMap(Scene* scene, const char* name) : SceneMember(scene, kImageMap, name) { registerAllCommands(); }

// The tag is copied as it is, without going through resolveImageFile, so both maps name the same
// image file member.
ImageMap::ImageMap(Scene* scene, const char* name, const ImageMap* source)
    : SceneMember(scene, kImageMap, name),
      premultiplied(source->premultiplied),
      startTime(source->startTime),
      holdFirstFrame(source->holdFirstFrame),
      holdLastFrame(source->holdLastFrame),
      loop(source->loop),
      imageFile(source->imageFile),
      domain(source->domain),
      invXExtent(source->invXExtent),
      invYExtent(source->invYExtent),
      transform(source->transform) {
  registerAllCommands();
}

// imageFile is left out of the initialisers because the source's tag belongs to the source's
// scene. resolveImageFile sets it in the body, once the base class has given this map its own
// scene.
ImageMap::ImageMap(Scene* scene, const ImageMap* source, int mode)
    : SceneMember(scene, kImageMap, source, mode),
      premultiplied(source->premultiplied),
      startTime(source->startTime),
      holdFirstFrame(source->holdFirstFrame),
      holdLastFrame(source->holdLastFrame),
      loop(source->loop),
      domain(source->domain),
      invXExtent(source->invXExtent),
      invYExtent(source->invYExtent),
      transform(source->transform) {
  registerAllCommands();
  resolveImageFile(*source, Resolve::kCopy, mode);
}

ImageMap::~ImageMap() {
  // The cache outlives scenes: its entries must not keep a name of this
  // map's scene once the map is gone.
  icacheForgetOwner(this);
}

void ImageMap::registerKind() { MemberFactory::registerClass("ImageMap", "imageMap", makeImageMap); }

void ImageMap::registerAllCommands() {
  SceneMember::registerAllCommands();
  registerCommand("imageFile", imageFileCommand);
  registerCommand("domain", domainCommand);
  registerCommand("translate", transformCommand<&Transform::setTranslation>);
  registerCommand("rotate", transformCommand<&Transform::setRotation>);
  registerCommand("scale", transformCommand<&Transform::setScale>);
  registerCommand("startTime", startTimeCommand);
  registerCommand("holdFirstFrame", holdFirstFrameCommand);
  registerCommand("holdLastFrame", holdLastFrameCommand);
  registerCommand("loop", loopCommand);
  registerCommand("image", imageCommand);
  registerCommand("ThumbnailSize", thumbnailSizeCommand);
  registerCommand("Thumbnail", thumbnailCommand);
  registerCommand("end", mapEndCommand);
}

// Each line written here starts with a word bound in registerAllCommands, with its values in the
// order that handler reads them, so the two must change together. The premultiplied flag is not
// written.
int ImageMap::saveState(CommandIO& io) const {
  SceneMember::saveState(io);
  if (ImageFile* f = getImageFile()) {
    char shown[kDisplayableNameSize];
    displayName(f->name(), shown);
    io.writeLine("imageFile \"%s\"\n", shown);
  }
  io.writeLine("domain %f %f %f %f\n", domain.minX, domain.minY, domain.maxX, domain.maxY);
  Transform t = transform;
  const Vector3 move = t.translation(), turn = t.rotation(), size = t.scale();
  io.writeLine("translate %lf %lf %lf\n", move.x, move.y, move.z);
  io.writeLine("rotate %lf %lf %lf\n", turn.x, turn.y, turn.z);
  io.writeLine("scale %lf %lf %lf\n", size.x, size.y, size.z);
  io.writeLine("startTime %lf\n", startTime);
  io.writeLine("holdFirstFrame %d\n", holdFirstFrame ? 1 : 0);
  io.writeLine("holdLastFrame %d\n", holdLastFrame ? 1 : 0);
  io.writeLine("loop %d\n", loop ? 1 : 0);
  return 0;
}

// One registry, created on first use, is shared by all maps. Handlers therefore get the object as
// an argument and must keep no state of a single map.
Registry& ImageMap::commandRegistry() const {
  static Registry commands(64);
  return commands;
}

void ImageMap::determineUsed() {
  used = true;
  if (ImageFile* f = getImageFile()) f->determineUsed();
}

SceneMember* ImageMap::copyNamed(Scene* target) const { return new ImageMap(target, name(), this); }

// An assignment can reach beyond this map: when the scene already has an image file of the source
// file's name, kAssign overwrites that file's contents, and other maps naming it are affected too.
ImageMap& ImageMap::operator=(const ImageMap& source) {
  if (this == &source) return *this;
  domain = source.domain;
  invXExtent = source.invXExtent;
  invYExtent = source.invYExtent;
  transform = source.transform;
  startTime = source.startTime;
  holdFirstFrame = source.holdFirstFrame;
  holdLastFrame = source.holdLastFrame;
  loop = source.loop;
  resolveImageFile(source, Resolve::kAssign, 0);
  return *this;
}

void ImageMap::replaceRef(const ImageMap& source) {
  domain = source.domain;
  invXExtent = source.invXExtent;
  invYExtent = source.invYExtent;
  transform = source.transform;
  resolveImageFile(source, Resolve::kReplace, 1);
}

void ImageMap::bindTo(const SceneMember* member) { imageFile = NameTag(&scene()->memberRegistry(), member->name()); }

// Looks up the source file's name in this map's scene. If the name is unknown, the file is copied
// in under it. Within one scene the map simply binds to the source's file. Across scenes kReplace
// keeps whatever already has the name, kAssign overwrites an image file found there, and kCopy
// overwrites it only when the locations match and the mode is not 2. In the cases left over, the
// copy gets a fresh name, so an unrelated member is not disturbed.
void ImageMap::resolveImageFile(const ImageMap& source, Resolve how, int mode) {
  const ImageFile* f = source.getImageFile();
  if (!f) {
    imageFile = NameTag();
    return;
  }
  // Mode 5 records the name only and makes no file, so getImageFile answers null until an image
  // file of that name is in this scene.
  if (how == Resolve::kCopy && mode == 5) {
    imageFile = NameTag(&scene()->memberRegistry(), f->name());
    return;
  }
  RegisteredName* entry = scene()->memberRegistry().getThis(f->name());
  if (!entry) {
    bindTo(new ImageFile(scene(), f, how == Resolve::kReplace ? 1 : 0));
    return;
  }
  if (source.scene() == scene()) {
    bindTo(f);
    return;
  }
  if (how == Resolve::kReplace) {
    imageFile = NameTag(&scene()->memberRegistry(), entry->name);
    return;
  }
  ImageFile* g = asImageFile(entry->data);
  // An entry can exist with no member behind it. The name is then free, and the copy can take it
  // without a new unique name.
  if (!entry->data) {
    bindTo(new ImageFile(scene(), f, 0));
    return;
  }
  // The same file (by its whole location) is brought up to date; anything
  // else of that name gets a copy of its own.
  if (g && (how == Resolve::kAssign || (mode != 2 && g->getFSpec() == f->getFSpec()))) {
    *g = *f;
    bindTo(g);
    return;
  }
  bindTo(copyUnderUniqueName(scene(), f));
}

// Tries the bound file first, then the scene's other image files, and makes a new member only when
// no location matches. Setting the same location twice therefore adds no second member.
void ImageMap::setFSpec(AFileSpec& file) {
  ImageFile* current = getImageFile();
  if (current && current->getFSpec() == file) return;
  // Whole locations are compared: files of the same name in two folders
  // are two files.
  for (int i = 0; i < scene()->imageFileCount(); ++i) {
    ImageFile* f = asImageFile(scene()->imageFile(i));
    if (f && f->getFSpec() == file) {
      f->setMissing(false);
      bindTo(f);
      return;
    }
  }
  char name[kNameSize] = "ImageFile";
  scene()->getNextUniqueName(name);
  auto* made = new ImageFile(scene(), name);
  made->setFSpec(file);
  bindTo(made);
}

void ImageMap::setImageFile(const char* name) {
  imageFile = name && name[0] ? NameTag(&scene()->memberRegistry(), name) : NameTag();
}

// The tag is resolved on every call, so the answer follows the registry. Callers must expect null,
// even after setImageFile was given a name.
ImageFile* ImageMap::getImageFile() const { return asImageFile(imageFile.data()); }

AFileSpec* ImageMap::getFSpec() const {
  ImageFile* f = getImageFile();
  return f ? &f->getFSpec() : nullptr;
}

const char* ImageMap::getImageName() const {
  ImageFile* f = getImageFile();
  return f ? f->getFSpec().name : nullptr;
}

qrPicture* ImageMap::getThumbnail() const {
  ImageFile* f = getImageFile();
  return f ? f->getThumbnail() : nullptr;
}

void ImageMap::setThumbnail(qrPicture* picture, bool copy) {
  if (ImageFile* f = getImageFile())
    f->setThumbnail(picture, copy);
  else if (!copy)
    delete picture;  // adopted, with nowhere to go
}

// A side of zero length makes its inverse infinite. Nothing is refused here: toTexels later finds
// the non-finite result and the lookup reports no image.
void ImageMap::setBounds(const Bounds2& bounds) {
  domain = bounds;
  invXExtent = 1.0 / (bounds.maxX - bounds.minX);
  invYExtent = 1.0 / (bounds.maxY - bounds.minY);
}

// Lookups use only the domain's minimum and these inverses, so the scale takes effect although the
// maximum stays put. With s = 0.5, a point 1.0 beyond minX lands halfway across the image. A later
// setBounds replaces the scale.
void ImageMap::setMapScale(double s) {
  invXExtent = s;
  invYExtent = s;
}

// Null covers three cases: no image file, no cache entry, and an entry whose file gave no table.
ImageSAT* ImageMap::tableAt(double time) {
  ImageFile* f = getImageFile();
  if (!f) return nullptr;
  ImageMedia* entry = icacheGet(f->getFSpec(), this, time, false);
  return entry ? entry->table() : nullptr;
}

// Scales by width - 1, so the domain's edges fall on the first and last texels. For a domain from
// 0 to 2 and an image 101 wide, u = 1 gives 1 * 0.5 * 100 = 50. Coordinates outside the domain are
// not clamped or wrapped here.
inline bool ImageMap::toTexels(double ua, double va, double ub, double vb, int width, int height, double* xa,
                               double* ya, double* xb, double* yb) const {
  *xa = (ua - domain.minX) * invXExtent * (width - 1);
  *xb = (ub - domain.minX) * invXExtent * (width - 1);
  *ya = (va - domain.minY) * invYExtent * (height - 1);
  *yb = (vb - domain.minY) * invYExtent * (height - 1);
  return std::isfinite(*xa) && std::isfinite(*xb) && std::isfinite(*ya) && std::isfinite(*yb);
}

int ImageMap::evaluate(double ua, double va, double ub, double vb, double time, int* used_, Color* out) {
  return lookupIn(tableAt(time), ua, va, ub, vb, used_, out);
}

int ImageMap::evaluate(double ua, double va, double ub, double vb, int channel, double time, int* used_, float* out) {
  return lookupIn(tableAt(time), ua, va, ub, vb, channel, used_, out);
}

// used_ is cleared before any test, so each early return leaves it 0. It becomes 1 once the
// footprint has valid texel coordinates, before the table is read.
int ImageMap::lookupIn(ImageSAT* table, double ua, double va, double ub, double vb, int* used_, Color* out) const {
  *used_ = 0;
  int width = 0, height = 0;
  if (!table || table->getResolution(&width, &height) != 0 || width < 1 || height < 1) return -1;
  double xa, ya, xb, yb;
  // A domain of zero size covers nothing: the map is left out.
  if (!toTexels(ua, va, ub, vb, width, height, &xa, &ya, &xb, &yb)) return -1;
  *used_ = 1;
  return table->getFloatPixel(xa, ya, xb, yb, out);
}

int ImageMap::lookupIn(ImageSAT* table, double ua, double va, double ub, double vb, int channel, int* used_,
                       float* out) const {
  // The full colour is filtered first and reduced to a channel afterwards. A null table is caught
  // by the inner lookup, so getChan is not reached with one.
  Color c;
  if (lookupIn(table, ua, va, ub, vb, used_, &c) != 0) return -1;
  return table->getChan(c, channel, out);
}

int ImageMap::evaluateExact(double x, double y, double time, int* used_, Color* out) {
  *used_ = 0;
  ImageSAT* table = tableAt(time);
  if (!table) return -1;
  Image* image = table->remakeImageFromSAT(Color(0.0f, 0.0f, 0.0f, 0.0f), true);
  if (!image) return evaluate(x, y, x, y, time, used_, out);
  // Written as a negated range test so that NaN is refused as well. It must come before the casts
  // to int, which are undefined for values that do not fit.
  if (!(x >= 0.0 && x < image->width && y >= 0.0 && y < image->height)) return -1;
  Color c;
  if (image->getPixel(static_cast<int>(x), static_cast<int>(y), &c) != 0) return -1;
  *out = c;
  *used_ = 1;
  return 0;
}

void ImageMap::getRes(int& width, int& height) {
  width = height = 0;
  ImageSAT* table = tableAt(ImageMedia::m_CurrentTime);
  // getResolution may have filled in one side before the test fails, so both are cleared again:
  // callers see a full size or 0 x 0.
  if (!table || table->getResolution(&width, &height) != 0 || width < 1 || height < 1) width = height = 0;
}
