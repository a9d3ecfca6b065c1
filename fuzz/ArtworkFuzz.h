#pragma once

// The artwork reader over arbitrary bytes (written to a scratch file, since
// it reads files), per object and by layer with a wanted layer, each into a
// scene of its own.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/AFileSpec.h"
#include "exchange/AIParser.h"
#include "fuzz/ScratchFile.h"
#include "scene/SceneX.h"

inline void fuzzArtwork(const std::string& bytes) {
  const char* path = writeScratchFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  AFileSpec spec(path, 0, 0);
  for (int mode = 0; mode < 2; ++mode) {
    SceneX scene("fuzz");
    AIParser parser(&scene);
    parser.setFile(&spec);
    parser.processAIFile(mode == 1, mode == 1 ? "Layer 1" : nullptr, false, false);
  }
}
