// The reader of LightWave object files behind VeskImportLWO. The file is
// held whole and read through bounded streams: every chunk is checked
// against its form, every count against its chunk and every polygon corner
// against its layer's points, so a damaged file loses the damaged part and
// never reads past its data.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/AFileSpec.h"
#include "core/Vector3.h"
#include "core/WaitCursor.h"
#include "core/qrArrayClass.h"
#include "exchange/ModelBytes.h"

class DAGNode;
class Scene;
class SceneMember;

class LWOReader {
 public:
  // One polygon of a layer: where its corners start in the layer's corner
  // list, how many there are and its tag (surface) number.
  struct Polygon {
    uint32_t start;
    uint32_t count;
    int tag;
  };

  // One layer: a LAYR chunk's, or one started by points that have none.
  struct Frame {
    std::string name;
    std::vector<Vector3> points;
    std::vector<Vector3> uvs;  // empty, or one per point once a texture map was read
    std::vector<uint32_t> corners;
    std::vector<Polygon> polygons;
    size_t polygonsOfLastChunk = 0;  // the first polygon of the latest POLS chunk, which PTAG numbers from
    bool lastChunkKept = true;       // whether that POLS chunk held faces
  };

  // What a surface made: the material's name and the smoothing angle in degrees (-1 for none).
  struct Surface {
    std::string material;
    double smoothing = -1;
  };

  LWOReader(AFileSpec& file, DAGNode* parent, qrArrayClass<SceneMember*>& created, float* defaultAngle);

  // Reads the file's bytes; false when they hold no LightWave form.
  bool read(ByteStream& in);

  // The counter behind the names of objects from layers without a name.
  static int gObjectCount;

 private:
  void readForm(ByteStream& form);
  void readChunk(const std::string& id, ByteStream& data);
  Frame& currentLayer();
  void newGroup(const std::string& name);
  void readTAGS(ByteStream& in);
  void readLAYR(ByteStream& in);
  void readPNTS(ByteStream& in);
  void readPOLS(ByteStream& in);
  void readPTAG(ByteStream& in);
  void readVMAP(ByteStream& in);
  void readSURF(ByteStream& in);
  void makeObjects();
  // `local` maps the layer's points to the object's (all -1 in and out).
  void makeObject(const Frame& layer, int tag, const std::vector<uint32_t>& polygons, std::vector<int>& local);

  // A VX index; false (and the stream failed) past the end.
  uint32_t readVX(ByteStream& in);
  // A zero-terminated string padded to an even length; the stream fails
  // when no terminator comes before the end.
  std::string readLWOString(ByteStream& in);
  // A value of a surface: a float (LWO2), or a 16-bit word / 256 (LWOB).
  double readSurfaceValue(ByteStream& in);

  AFileSpec& file;
  DAGNode* parent;
  Scene* scene;
  qrArrayClass<SceneMember*>& created;
  float* defaultAngle;
  std::vector<Frame> layers;
  std::vector<std::string> tags;
  std::map<std::string, Surface> surfaces;  // by the name the file gives them
  bool lwo2 = true;
  bool formSeen = false;
  WaitCursor cursor{true};
};
