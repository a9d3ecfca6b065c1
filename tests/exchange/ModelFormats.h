// The model formats as the tests drive them: write a list of objects, read a
// file into a scene, and what a round trip keeps.
#pragma once

#include "exchange/VeskC4D.h"
#include "exchange/VeskDXF.h"
#include "exchange/VeskFACT.h"
#include "exchange/VeskLWO.h"
#include "scene/DAGNode.h"
#include "tests/exchange/ModelTestSupport.h"

namespace modeltest {

// What a format keeps of a section's material.
enum class MaterialKept {
  kNamed,              // the material under its own name
  kPaletteColour,      // a material of the palette colour nearest to the diffuse colour
  kColoursByteForByte  // the diffuse colour and specular numbers to a byte, under the section's name
};

struct ModelFormat {
  const char* name;
  int (*write)(AFileSpec&, qrArrayClass<Object*>);
  int (*read)(AFileSpec&, SceneX&, qrArrayClass<SceneMember*>&);
  int largestFace;              // faces are split to at most this many corners (0: kept whole)
  bool worldPlacement;          // the file keeps the object's placement; else its points stand in object space
  bool keepsTransparency;       // the materials keep transparency and reflectivity
  int fileType;                 // the imported objects' file type
  const char* sectionNames[2];  // the objects read for the first two sections of "box"
  MaterialKept materials;
  bool keepsTextures;
};

inline const ModelFormat kModelFormats[] = {
    {"c4d",
     [](AFileSpec& f, qrArrayClass<Object*> o) { return VeskWriteC4D(f, o, 40, 1); },
     [](AFileSpec& f, SceneX& s, qrArrayClass<SceneMember*>& c) { return VeskReadC4D(f, s.DAGRoot(), c); },
     4,
     true,
     false,
     ObjectP::kC4D,
     {"box-Section 1", "box-Section 3"},
     MaterialKept::kNamed,
     true},
    {"lwo",
     [](AFileSpec& f, qrArrayClass<Object*> o) { return VeskWriteLWO(f, o, 40, false, 1); },
     [](AFileSpec& f, SceneX& s, qrArrayClass<SceneMember*>& c) { return VeskImportLWO(f, s.DAGRoot(), c, nullptr); },
     0,
     false,
     true,
     ObjectP::kLWO,
     {"box-Section 1", "box-Section 3"},
     MaterialKept::kNamed,
     true},
    {"dxf",
     [](AFileSpec& f, qrArrayClass<Object*> o) { return VeskWriteDXF(f, o, true, 1, "\r\n"); },
     [](AFileSpec& f, SceneX& s, qrArrayClass<SceneMember*>& c) { return VeskReadDXF(f, s.DAGRoot(), c); },
     4,
     true,
     false,
     ObjectP::kDXF,
     {"box-Sec_1", "box-Sec_3"},
     MaterialKept::kPaletteColour,
     false},
    {"fact",
     [](AFileSpec& f, qrArrayClass<Object*> o) { return VeskWriteFACT(f, o, 1); },
     [](AFileSpec& f, SceneX& s, qrArrayClass<SceneMember*>& c) { return VeskReadFACT(f, s.DAGRoot(), c); },
     4,
     true,
     false,
     ObjectP::kFACT,
     {"box-Section 1", "box-Section 3"},
     MaterialKept::kColoursByteForByte,
     true},
};

inline int exportTo(const ModelFormat& format, const std::string& path, std::initializer_list<Object*> list) {
  qrArrayClass<Object*> objects;
  for (Object* o : list) objects.add(o);
  AFileSpec spec(path.c_str(), 0, 0);
  return format.write(spec, objects);
}

inline int importFrom(const ModelFormat& format, const std::string& path, SceneX& scene,
                      qrArrayClass<SceneMember*>& created) {
  AFileSpec spec(path.c_str(), 0, 0);
  return format.read(spec, scene, created);
}

}  // namespace modeltest
