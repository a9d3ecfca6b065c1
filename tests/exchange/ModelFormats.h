// The model formats as the tests drive them: write a list of objects, read a
// file into a scene, and what a round trip keeps.
#pragma once

#include "exchange/VeskC4D.h"
#include "exchange/VeskLWO.h"
#include "scene/DAGNode.h"
#include "tests/exchange/ModelTestSupport.h"

namespace modeltest {

struct ModelFormat {
  const char* name;
  int (*write)(AFileSpec&, qrArrayClass<Object*>);
  int (*read)(AFileSpec&, SceneX&, qrArrayClass<SceneMember*>&);
  int largestFace;         // faces are split to at most this many corners (0: kept whole)
  bool worldPlacement;     // the file keeps the object's placement; else its points stand in object space
  bool keepsTransparency;  // the materials keep transparency and reflectivity
};

inline const ModelFormat kModelFormats[] = {
    {"c4d", [](AFileSpec& f, qrArrayClass<Object*> o) { return VeskWriteC4D(f, o, 40, 1); },
     [](AFileSpec& f, SceneX& s, qrArrayClass<SceneMember*>& c) { return VeskReadC4D(f, s.DAGRoot(), c); }, 4, true,
     false},
    {"lwo", [](AFileSpec& f, qrArrayClass<Object*> o) { return VeskWriteLWO(f, o, 40, false, 1); },
     [](AFileSpec& f, SceneX& s, qrArrayClass<SceneMember*>& c) { return VeskImportLWO(f, s.DAGRoot(), c, nullptr); },
     0, false, true},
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
