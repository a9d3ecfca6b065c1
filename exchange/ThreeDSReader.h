// ThreeDSReader: one 3D Studio file read into a scene. The chunk tree is
// walked in file order; every chunk is held within its parent (a length
// below the header size ends its parent's walk, one past the parent's end is
// cut to it), and every count, index and string is checked against the
// bytes its chunk holds. What cannot be read is reported and left out.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/AFile.h"
#include "core/AFileSpec.h"
#include "core/WaitCursor.h"
#include "core/qrArrayClass.h"
#include "exchange/ModelImport.h"
#include "geometry/ObjDB.h"

class DAGNode;
class SceneMember;

class ThreeDSReader {
 public:
  // Materials beyond this many are left out.
  static constexpr int kMaxMaterials = 20000;
  // Nested editor chunks beyond this depth are skipped.
  static constexpr int kMaxDepth = 16;

  ThreeDSReader(AFile& file, AFileSpec& spec, DAGNode* parent, qrArrayClass<SceneMember*>& created,
                float hardShadingAngle);
  // False (reported, nothing created) when the file is no 3D Studio file:
  // it does not begin with a main or editor chunk, or holds no editor,
  // object or material chunk where a 3D Studio file has them.
  bool read();

 private:
  struct Chunk {
    unsigned id;
    long data;  // where the chunk's data begins
    long end;   // where it ends, within its parent
  };
  // One triangle mesh as read: faces are checked when the mesh is complete.
  struct Frame {
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> textures;
    std::vector<int> corners;     // three per face
    std::vector<int> properties;  // one per face
    bool texturesRead = false;
  };
  struct Material {
    std::string fileName;    // as the file names it, for the face-material chunks
    std::string memberName;  // the member made for it
  };

  // Positioned reads within limit; false (nothing read) when the bytes are
  // not all there.
  bool bytes(void* out, long n, long limit);
  bool skipTo(long position);
  bool u16(unsigned& v, long limit);
  bool u32(unsigned long& v, long limit);
  bool f32(float& v, long limit);
  // A finite float; a value that is not becomes 0 (reported once).
  float finite(float v);
  // A NUL-terminated name within limit, cut to a member name's length;
  // false for a string without a terminator.
  bool string(std::string& out, long limit, const char* what);

  // Walks the chunks between from and end, handing each to visit.
  template <class Visit>
  void walk(long from, long end, Visit visit);

  void editor(const Chunk& c, int depth);
  void material(const Chunk& c);
  void color(const Chunk& c, float rgb[3]);
  void percentage(const Chunk& c, float& value);
  void namedObject(const Chunk& c);
  void mesh(const Chunk& c, Frame& frame);
  void vertices(const Chunk& c, Frame& frame);
  void textureVertices(const Chunk& c, Frame& frame);
  void faces(const Chunk& c, Frame& frame);
  void faceMaterial(const Chunk& c, Frame& frame);
  int materialIndex(const std::string& fileName) const;
  // The frame's mesh with every face whose corners are all vertices it has.
  void buildMesh(const Frame& frame, ObjDB& mesh);
  void makeObjects();
  void spin();

  AFile& m_file;
  ModelImport m_import;
  float m_angle;
  long m_size = 0;
  long m_position = 0;
  bool m_badFloat = false;
  bool m_recognised = false;
  int m_chunks = 0;
  int m_objectCounter = 1;
  std::vector<Material> m_materials;
  std::vector<std::unique_ptr<Frame>> m_frames;
  std::vector<char> m_scratch;
  WaitCursor m_cursor{true};
};
