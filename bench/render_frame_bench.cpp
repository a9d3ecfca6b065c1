// The software frame render end to end: a floor, a ball, a box, a ring and
// a cylinder lit by a shadow-casting sun, a shadow-casting spot light and
// some ambient light, rendered at 640 x 480 with 3 x 3 samples and at
// 1920 x 1080 with 4 x 4 samples. Times are the thread's processor time
// per frame on one thread (shadow maps included) and the wall time per
// frame with the tiles on every core; the peak memory is the process's.
//
// usage: render_frame_bench [frames per size] [file.tga]
// (default 3 frames; with a file name the last 640 x 480 frame is written
// there, to look at)
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "core/ProgramEntry.h"
#include "materials/Image.h"
#include "materials/MaterialX.h"
#include "materials/MaterialsSetup.h"
#include "render/software/RenderParams.h"
#include "render/software/TileWorkers.h"
#include "render/software/VeskSceneRender.h"
#include "scene/CameraX.h"
#include "scene/LightX.h"
#include "scene/ObjectP.h"
#include "scene/SceneX.h"

namespace {

// Sees the calling thread alone, so it measures a whole frame only when the render stays on that
// thread.
double threadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

// What the three sizes mean depends on the kind: the box passes three equal edges, while the ring
// passes 1.2, 1.2 and 0.35. The material is given by name and should match one that buildScene has
// made.
void primitive(SceneX& scene, const char* name, int kind, const Vector3& sizes, const char* material, const Vector3& at,
               const Vector3& rotation = Vector3::zero()) {
  auto* p = new ObjectP(&scene, name);
  p->setPrimitiveType(kind);
  p->setPrimVal1(sizes.x);
  p->setPrimVal2(sizes.y);
  p->setPrimVal3(sizes.z);
  // Every slot gets the same material, so the object has one look whichever slot its faces use.
  for (int slot = 0; slot < ObjectP::kSlots; ++slot) p->setMtlListName(slot, material, true);
  p->localTransform().setTranslation(at);
  p->localTransform().setRotation(rotation);
  // The transform was edited in place through localTransform, so the bounds and the world
  // placement are marked stale here together with the mesh.
  p->makeDirty(Object::kMeshStale | Object::kBoundsStale | Object::kWorldStale);
}

// Every light looks from its eye to the origin, so for the sun the eye matters as a direction. The
// light is returned so that the caller can add what only one type needs, as the spot's angles.
LightX* light(SceneX& scene, const char* name, int type, const Vector3& eye, double intensity, bool shadows) {
  auto* l = new LightX(&scene, name);
  l->setLightType(type);
  l->setCameraMode(Camera::LOOKAT);
  l->setEye(eye);
  l->setTarget(Vector3::zero());
  l->setIntensity(intensity);
  l->setCastsShadows(shadows);
  l->setShadowSoftness(2);
  return l;
}

void buildScene(SceneX& scene) {
  new MaterialX(&scene, "defaultMtl");
  const struct {
    const char* name;
    Color colour;
  } materials[] = {{"floor", Color(0.8f, 0.8f, 0.75f)},
                   {"red", Color(0.85f, 0.25f, 0.2f)},
                   {"blue", Color(0.25f, 0.4f, 0.85f)},
                   {"gold", Color(0.9f, 0.7f, 0.25f)}};
  for (const auto& m : materials) (new MaterialX(&scene, m.name))->setDiffuse(m.colour);
  // The quarter turn about x lays the plane flat, at y = -1, where the ball of size 1 centred at y
  // = 0 rests on it.
  primitive(scene, "floor", ObjectP::kPlane, Vector3(20, 20, 0), "floor", Vector3(0, -1, 0), Vector3(-90, 0, 0));
  primitive(scene, "ball", ObjectP::kSphere, Vector3(1, 1, 1), "red", Vector3(-2, 0, 0));
  primitive(scene, "box", ObjectP::kCube, Vector3(1.6, 1.6, 1.6), "blue", Vector3(1.5, -0.2, -1), Vector3(0, 30, 0));
  primitive(scene, "ring", ObjectP::kTorus, Vector3(1.2, 1.2, 0.35), "gold", Vector3(0.2, 0.5, 1.8), Vector3(60, 0, 0));
  primitive(scene, "post", ObjectP::kCylinder, Vector3(0.4, 3, 0.4), "gold", Vector3(3.5, 0.5, 1.5));
  // programMain finds the camera again by this name, so the two strings must stay the same.
  auto* camera = new CameraX(&scene, "dflt_cam");
  camera->setCameraMode(Camera::LOOKAT);
  camera->setEye(Vector3(0, 4, 11));
  camera->setTarget(Vector3(0, 0, 0));
  camera->setFieldOfView(50);
  light(scene, "sun", LightX::DIRECTIONAL, Vector3(-6, 8, 3), 0.8, true);
  LightX* spot = light(scene, "spot", LightX::SPOT, Vector3(5, 7, 6), 0.6, true);
  spot->setSpotAngles(0, 25, 35);
  light(scene, "ambient", LightX::AMBIENT, Vector3(0, 1, 0), 0.2, false);
}

// A high-water mark in kilobytes on Linux. It never falls, so the line for the second size
// includes whatever the first size needed.
long peakKilobytes() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

static int programMain(int argc, char** argv) {
  // Text that is not a number becomes 0 here, so a file name given first ends in the range message
  // below.
  const int frames = argc > 1 ? std::atoi(argv[1]) : 3;
  if (frames < 1 || frames > 100) {
    std::fprintf(stderr, "frames per size from 1 to 100\n");
    return 1;
  }
  setUpMaterials();
  const char* output = argc > 2 ? argv[2] : nullptr;
  SceneX scene;
  buildScene(scene);
  // The samples are per side of a pixel: 640 * 480 * 9 is about 2.8 million samples a frame and
  // 1920 * 1080 * 16 about 33.2 million, twelve times as many.
  const struct { int width, height, samples; } sizes[] = {{640, 480, 3}, {1920, 1080, 4}};
  for (const auto& size : sizes) {
    RenderParams params;
    params.width = size.width;
    params.height = size.height;
    params.samplesPerSide = static_cast<uint8_t>(size.samples);
    // Added to the flags that RenderParams starts with, not put in their place.
    params.flags |= RenderParams::kShadows;
    params.threads = 1;  // the thread's time is the whole frame's
    auto* camera = dynamic_cast<CameraX*>(scene.camera("dflt_cam"));
    camera->setAspectRatio(params.width / params.height);
    double total = 0;
    long covered = 0;
    for (int f = 0; f < frames; ++f) {
      const double start = threadSeconds();
      std::unique_ptr<Image> image(VeskSceneRender(&scene, &params, false, false));
      // Taken before the pixels are counted and the image is freed, so neither adds to the
      // processor time.
      total += threadSeconds() - start;
      if (!image) {
        std::fprintf(stderr, "the render failed\n");
        return 1;
      }
      // Reset for each frame, so the printed count is that of the last frame and not a sum.
      covered = 0;
      for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
          Color c;
          image->getPixel(x, y, &c);
          // The comparison adds 1 for each pixel with alpha above zero, however faint its
          // coverage.
          covered += c.a > 0;
        }
    }
    // Zero asks for the default number of threads, the one renderThreadCount(0) reports below. The
    // wall clock takes over because this thread's processor time would miss the work of the
    // others.
    params.threads = 0;
    const auto wallStart = std::chrono::steady_clock::now();
    // Each temporary pointer frees its image at once, so only one is held at a time; the freeing
    // is part of the wall time.
    for (int f = 0; f < frames; ++f) std::unique_ptr<Image>(VeskSceneRender(&scene, &params, false, false));
    const double wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count() / frames;
    // An extra frame, rendered after both measurements so that writing it disturbs neither. A
    // failed write is reported but leaves the exit status at 0.
    if (output && size.width == 640) {
      std::unique_ptr<Image> image(VeskSceneRender(&scene, &params, false, false));
      if (!image || image->writeTGA(AFileSpec(output, 0, 0), 0.0) != 0)
        std::fprintf(stderr, "cannot write %s\n", output);
    }
    std::printf(
        "%dx%d, %dx%d samples: %.1f ms per frame (%d frames, %ld covered pixels), %.1f ms wall on %d threads, peak "
        "memory %ld KiB\n",
        size.width, size.height, size.samples, size.samples, 1000 * total / frames, frames, covered, wallMs,
        renderThreadCount(0), peakKilobytes());
  }
  return 0;
}

int main(int argc, char** argv) {
  return runProgram("render_frame_bench", [&] { return programMain(argc, argv); });
}
