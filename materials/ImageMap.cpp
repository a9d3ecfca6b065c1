// Stand-in bodies: the defaults and plain accessors of the image map, with
// lookups that find no image. The image cache and file members replace them.
#include "materials/ImageMap.h"

#include "core/Registry.h"

ImageMap::ImageMap(Scene* scene, const char* name) : SceneMember(scene, kImageMap, name) {}

ImageMap::ImageMap(Scene* scene, const char* name, const ImageMap* source)
    : SceneMember(scene, kImageMap, name),
      premultiplied(source->premultiplied),
      startTime(source->startTime),
      holdFirstFrame(source->holdFirstFrame),
      holdLastFrame(source->holdLastFrame),
      loop(source->loop),
      domain(source->domain),
      invXExtent(source->invXExtent),
      invYExtent(source->invYExtent),
      transform(source->transform) {}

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
      transform(source->transform) {}

ImageMap::~ImageMap() = default;

void ImageMap::registerKind() {}

int ImageMap::saveState(CommandIO& io) const { return SceneMember::saveState(io); }

Registry& ImageMap::commandRegistry() const {
  static Registry commands(64);
  return commands;
}

void ImageMap::determineUsed() { used = true; }

SceneMember* ImageMap::copyNamed(Scene* target) const { return new ImageMap(target, name(), this); }

ImageMap& ImageMap::operator=(const ImageMap& source) {
  domain = source.domain;
  invXExtent = source.invXExtent;
  invYExtent = source.invYExtent;
  transform = source.transform;
  startTime = source.startTime;
  holdFirstFrame = source.holdFirstFrame;
  holdLastFrame = source.holdLastFrame;
  loop = source.loop;
  return *this;
}

void ImageMap::replaceRef(const ImageMap& source) {
  domain = source.domain;
  invXExtent = source.invXExtent;
  invYExtent = source.invYExtent;
  transform = source.transform;
}

void ImageMap::setFSpec(AFileSpec&) {}
void ImageMap::setImageFile(const char*) {}
ImageFile* ImageMap::getImageFile() const { return nullptr; }
AFileSpec* ImageMap::getFSpec() const { return nullptr; }
const char* ImageMap::getImageName() const { return nullptr; }
qrPicture* ImageMap::getThumbnail() const { return nullptr; }
void ImageMap::setThumbnail(qrPicture*, bool) {}

void ImageMap::setBounds(const Bounds2& bounds) {
  domain = bounds;
  invXExtent = 1.0 / (bounds.maxX - bounds.minX);
  invYExtent = 1.0 / (bounds.maxY - bounds.minY);
}

void ImageMap::setMapScale(double s) {
  invXExtent = s;
  invYExtent = s;
}

int ImageMap::evaluate(double, double, double, double, double, int* used_, Color*) {
  *used_ = 0;
  return -1;
}

int ImageMap::evaluate(double, double, double, double, int, double, int* used_, float*) {
  *used_ = 0;
  return -1;
}

int ImageMap::evaluateExact(double, double, double, int* used_, Color*) {
  *used_ = 0;
  return -1;
}

void ImageMap::getRes(int& width, int& height) {
  width = 0;
  height = 0;
}
