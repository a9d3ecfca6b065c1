// Movie textures through the image cache: makes a 640 x 480 movie of 100
// frames with ffmpeg (MPEG-4, 25 frames a second), then asks an image map's
// cache entry for every frame in order, and for 100 frames in random order,
// and samples each frame once.
//   media_bench [scratch folder]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "core/Color.h"
#include "core/ProgramEntry.h"
#include "materials/ImageCache.h"
#include "materials/ImageMap.h"
#include "materials/ImageMedia.h"
#include "materials/MaterialsSetup.h"
#include "scene/SceneX.h"

namespace {

double seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

static int programMain(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : "/tmp";
  const std::string movie = folder + "/media_bench.mp4";
  const std::string make =
      "ffmpeg -y -v error -f lavfi -i testsrc=size=640x480:rate=25:duration=4 -c:v mpeg4 -q:v 3 '" + movie + "'";
  if (std::system(make.c_str()) != 0) {
    std::fprintf(stderr, "media_bench: ffmpeg could not make the movie\n");
    return 1;
  }
  setUpMaterials();
  ImageMedia::m_AllowMovies = true;
  int failures = 0;
  {
    SceneX scene;
    auto* map = new ImageMap(&scene, "movie");
    AFileSpec file(movie.c_str(), 0, 0);
    map->setFSpec(file);
    auto frame = [&](int k) {
      Color c;
      int used = 0;
      if (map->evaluate(0.25, 0.25, 0.5, 0.5, k / 25.0, &used, &c) != 0) ++failures;
    };
    frame(0);  // opens the movie
    const double inOrder = seconds([&] {
      for (int k = 1; k <= 100; ++k) frame(k % 100);
    });
    std::srand(7);
    const double shuffled = seconds([&] {
      for (int k = 0; k < 100; ++k) frame(std::rand() % 100);
    });
    std::printf("%-44s %8.3f s (%6.2f ms a frame)\n", "100 frames in order, 640x480 MPEG-4", inOrder, inOrder * 10.0);
    std::printf("%-44s %8.3f s (%6.2f ms a frame)\n", "100 frames in random order", shuffled, shuffled * 10.0);
    icacheClear();
  }
  if (failures) std::fprintf(stderr, "media_bench: %d lookups failed\n", failures);
  return failures ? 1 : 0;
}

int main(int argc, char** argv) {
  return runProgram("media_bench", [&] { return programMain(argc, argv); });
}
