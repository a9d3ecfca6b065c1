/*
 * Reads a scene and writes it back four times, each round starting from the text the last one
 * wrote, and prints the text sizes so that changes to long file names show. It asserts nothing.
 */
#include <gtest/gtest.h>
#include "scene/SceneX.h"
#include "tests/scene/SceneTestKinds.h"
using namespace scenetest;
TEST(TmpExplore, LongNames) {
  for (int leaf : {250, 255, 256, 259, 260, 300, 600}) {
    for (int folder : {10, 5000}) {
      // The leaf length includes ".obj", so 250 means 246 letters and the 4.
      std::string path = "/" + std::string(folder, 'd') + "/" + std::string(leaf - 4, 'n') + ".obj";
      std::string text = "begin ObjectP\nname p\nfilename \"" + path +
                         ",0,0\"\nend ObjectP\n"
                         "begin ProfileI\nname q\nfilename \"" +
                         path + ",0,0\"\nend ProfileI\n";
      std::string prev;
      std::vector<size_t> sizes;
      for (int round = 0; round < 4; ++round) {
        SceneX s;
        readScene(s, text);
        s.determineUsedMembers(1);
        text = writeScene(s);
        sizes.push_back(text.size());
      }
      printf("leaf %d folder %d: %zu %zu %zu %zu\n", leaf, folder, sizes[0], sizes[1], sizes[2], sizes[3]);
    }
  }
}
