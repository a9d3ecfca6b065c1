// Image files and filters at size: reads and writes a 4096 x 4096 JPEG and
// Targa file, times djpeg and cjpeg on the same files when they are
// installed, reads a Photoshop file of the picture beside ImageMagick when
// convert is installed, and blurs a 2048 x 2048 image. Each figure is the fastest of
// three runs, so that a busy machine disturbs it less.
//   images_bench [scratch folder]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "bench/FastestRun.h"
#include "core/ProgramEntry.h"
#include "materials/Image.h"
#include "platform/movies/PhotoshopFile.h"

namespace {

double seconds(const std::function<void()>& work) { return benchtiming::fastestOfThree(work); }

std::unique_ptr<Image> pattern(int side, Image::eImgFormat f) {
  auto image = std::make_unique<Image>(side, side, f, nullptr, 0);
  auto* bytes = static_cast<unsigned char*>(image->getPixelBuffer());
  const int bpp = Image::bytesPerPixel(f);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      for (int c = 0; c < bpp; ++c)
        bytes[(static_cast<size_t>(y) * side + x) * bpp + c] =
            static_cast<unsigned char>(c == 3 ? 255 : (x * (c + 1) + y * (3 - c) + ((x * y) >> 7)) & 0xFF);
  return image;
}

void report(const char* what, double s) { std::printf("%-40s %8.3f s\n", what, s); }

}  // namespace

static int programMain(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : "/tmp";
  const std::string jpg = folder + "/images_bench.jpg", tga = folder + "/images_bench.tga";
  const std::string ppm = folder + "/images_bench.ppm", psd = folder + "/images_bench.psd";
  auto big = pattern(4096, Image::kRGB8Bit);

  report("writeJPG 4096x4096 quality 90", seconds([&] { big->writeJPG(AFileSpec(jpg.c_str(), 0, 0), 90); }));
  report("readJPG 4096x4096", seconds([&] {
           AFileSpec spec(jpg.c_str(), 0, 0);
           Image read(spec);
         }));
  report("writeTGA 4096x4096 24 bits", seconds([&] { big->writeTGA(AFileSpec(tga.c_str(), 0, 0), 0.0); }));
  report("readTGA 4096x4096", seconds([&] {
           AFileSpec spec(tga.c_str(), 0, 0);
           Image read(spec);
         }));
  if (std::system("command -v djpeg > /dev/null && command -v cjpeg > /dev/null") == 0) {
    report("djpeg of the same file", seconds([&] { std::system(("djpeg -ppm " + jpg + " > " + ppm).c_str()); }));
    report("cjpeg -quality 90 of the same picture",
           seconds([&] { std::system(("cjpeg -quality 90 " + ppm + " > " + jpg + ".cjpeg").c_str()); }));
    // Photoshop files as ImageMagick writes them, raw and RLE, and read by it.
    for (const char* compression : {"None", "RLE"}) {
      if (std::system("command -v convert > /dev/null") != 0 ||
          std::system(("convert " + ppm + " -compress " + compression + " " + psd).c_str()) != 0)
        break;
      report((std::string("read Photoshop 4096x4096, compression ") + compression).c_str(), seconds([&] {
               PhotoshopImage image;
               std::string error;
               ReadPhotoshopFile(psd, &image, &error);
             }));
      report("convert reading the same file", seconds([&] { std::system(("convert " + psd + " null:").c_str()); }));
    }
  }
  auto blur = pattern(2048, Image::kRGBA8Bit);
  report("blurGauss 2048x2048 radius 2", seconds([&] { blur->blurGauss(false, 2.0f, 0.0f, 0); }));
  report("blurBoxGauss 2048x2048 size 8, colour and alpha",
         seconds([&] { blur->blurBoxGauss(8.0f, nullptr, 1 + 2 + 4 + 8, nullptr, 1.0); }));
  std::remove(jpg.c_str());
  std::remove((jpg + ".cjpeg").c_str());
  std::remove(tga.c_str());
  std::remove(ppm.c_str());
  std::remove(psd.c_str());
  return 0;
}

int main(int argc, char** argv) {
  return runProgram("images_bench", [&] { return programMain(argc, argv); });
}
