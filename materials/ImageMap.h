// ImageMap: the scene member through which a material or a background uses
// an image. It names an image file member, says which rectangle of texture
// space the image covers, and turns scene time into a movie frame. Its
// lookups are what the material shader calls for every shading sample; the
// image itself comes from the image cache, keyed by the file and this map.
#pragma once

#include "core/Bounds2.h"
#include "core/NameTag.h"
#include "scene/SceneMember.h"
#include "scene/Transform.h"

class AFileSpec;
class ImageFile;
class ImageSAT;
class qrPicture;
struct Color;

class ImageMap : public SceneMember {
 public:
  ImageMap(Scene* scene, const char* name);
  // A copy under a new name in the same scene: the same image file, domain,
  // transform, premultiplied flag and movie timing.
  ImageMap(Scene* scene, const char* name, const ImageMap* source);
  // A copy from another scene under the member copy mode; the image file is
  // found or copied into this scene.
  ImageMap(Scene* scene, const ImageMap* source, int mode);
  ~ImageMap() override;

  static void registerKind();

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "ImageMap"; }
  int memberType() const override { return kImageMap; }
  // Marks the map used and the image file it names.
  void determineUsed() override;
  void registerAllCommands() override;
  SceneMember* copyNamed(Scene* target) const override;

  // Copies domain, transform and timing (not the premultiplied flag) and
  // resolves the image file into this map's scene.
  ImageMap& operator=(const ImageMap& source);
  // Another scene's map of this name takes this one's place: domain and
  // transform only; timing and flags stay.
  void replaceRef(const ImageMap& source);

  // Points the map at a file: an image file of the scene with that file name,
  // else a new one.
  void setFSpec(AFileSpec& file);
  // Names an image file member; no name unbinds the map.
  void setImageFile(const char* name);
  ImageFile* getImageFile() const;
  AFileSpec* getFSpec() const;
  const char* getImageName() const;
  qrPicture* getThumbnail() const;
  void setThumbnail(qrPicture* picture, bool copy);

  const Bounds2& getBounds() const { return domain; }
  // Sets the domain and both inverse extents.
  void setBounds(const Bounds2& bounds);
  // Sets both inverse extents; the domain stays.
  void setMapScale(double s);
  Transform& getTransform() { return transform; }
  const Transform& getTransform() const { return transform; }

  // The filtered colour of the texture-space footprint (ua, va)-(ub, vb) at
  // scene time `time` in seconds. 0 with *used = 1, or -1 with *used = 0 when
  // there is no image to look at.
  int evaluate(double ua, double va, double ub, double vb, double time, int* used, Color* out);
  // The same lookup reduced to one channel: 0 red, 1 green, 2 blue, 3 alpha
  // (luminance for images without alpha).
  int evaluate(double ua, double va, double ub, double vb, int channel, double time, int* used, float* out);
  // The summed-area table of the map's image at scene time `time`, through
  // the image cache; none when there is no image to look at. A render finds
  // it once and then looks up through lookupIn.
  ImageSAT* tableAt(double time);
  // evaluate's lookups in a table that tableAt answered.
  int lookupIn(ImageSAT* table, double ua, double va, double ub, double vb, int* used, Color* out) const;
  int lookupIn(ImageSAT* table, double ua, double va, double ub, double vb, int channel, int* used, float* out) const;
  // The unfiltered pixel at pixel coordinates (x, y) of the current image.
  int evaluateExact(double x, double y, double time, int* used, Color* out);
  // The pixel size of the image at the cache's current time; 0 x 0 without one.
  void getRes(int& width, int& height);

  bool premultiplied = false;  // background maps only
  double startTime = 0.0;      // scene seconds at which media time 0 plays
  bool holdFirstFrame = true;
  bool holdLastFrame = false;
  bool loop = true;

 private:
  // How another map's image file is brought into this map's scene.
  enum class Resolve { kCopy, kAssign, kReplace };
  void resolveImageFile(const ImageMap& source, Resolve how, int mode);
  // The map names that member of its scene.
  void bindTo(const SceneMember* member);
  // Texel coordinates of a texture-space footprint; false when they are not
  // finite (a domain of zero size, or bad coordinates).
  bool toTexels(double ua, double va, double ub, double vb, int width, int height, double* xa, double* ya, double* xb,
                double* yb) const;

  NameTag imageFile;
  Bounds2 domain{0.0, 0.0, 1.0, 1.0};
  double invXExtent = 1.0;
  double invYExtent = 1.0;
  Transform transform{"trs", "xyz"};
};
