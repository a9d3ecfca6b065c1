// Movies and Photoshop files made at test time with the outside tools
// (ffmpeg, ImageMagick's convert). A test that needs a tool skips with a
// message naming it when the tool is not installed.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TestPaths.h"

namespace movietest {

inline bool runTool(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

inline bool haveTool(const char* name) { return runTool(std::string("command -v ") + name); }

#define MOVIETEST_REQUIRE(tool)                                                  \
  do {                                                                           \
    if (!movietest::haveTool(tool)) GTEST_SKIP() << tool << " is not installed"; \
  } while (0)

// A scratch folder of its own for one test program.
inline std::string scratch(const char* name) {
  const std::string dir = std::string(HALVOREN_TEST_TMP) + "/movies";
  std::filesystem::create_directories(dir);
  return dir + "/" + name;
}

// The colour of frame k of the test movies: a different grey-free colour per frame.
inline void frameColour(int k, uint8_t* rgb) {
  rgb[0] = static_cast<uint8_t>(20 + 23 * k);
  rgb[1] = static_cast<uint8_t>(200 - 17 * k);
  rgb[2] = static_cast<uint8_t>((60 + 41 * k) % 256);
}

// A binary PPM (or, with alpha, a PAM) of one colour.
inline void writeSolid(const std::string& path, int w, int h, const uint8_t* rgb, int alpha = -1) {
  std::ofstream out(path, std::ios::binary);
  if (alpha < 0)
    out << "P6\n" << w << " " << h << "\n255\n";
  else
    out << "P7\nWIDTH " << w << "\nHEIGHT " << h << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
  for (int i = 0; i < w * h; ++i) {
    out.write(reinterpret_cast<const char*>(rgb), 3);
    if (alpha >= 0) out.put(static_cast<char>(alpha));
  }
}

// A lossless movie of `frames` solid frames at `fps`, frame k in frameColour(k);
// with alpha, frame k has alpha 10 + 20 k. The codec keeps colours exact.
inline bool makeMovie(const std::string& path, int w, int h, int frames, int fps, bool alpha) {
  const std::string pattern = path + ".frame%03d." + (alpha ? "pam" : "ppm");
  for (int k = 0; k < frames; ++k) {
    uint8_t rgb[3];
    frameColour(k, rgb);
    char name[1024];
    std::snprintf(name, sizeof name, pattern.c_str(), k);
    writeSolid(name, w, h, rgb, alpha ? 10 + 20 * k : -1);
  }
  const std::string command = "ffmpeg -y -v error -framerate " + std::to_string(fps) + " -i '" + pattern +
                              "' -c:v qtrle -pix_fmt " + (alpha ? "argb" : "rgb24") + " '" + path + "'";
  return runTool(command);
}

inline std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace movietest
