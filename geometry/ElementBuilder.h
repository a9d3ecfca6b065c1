#pragma once

#include <type_traits>

#include "core/qrArrayClass.h"

class GeometryInterface;

// The common body of the element builders of 3D meshes (GI_Element) and 2D
// outline geometry (Geo2Element): the index lists of one element, handed to
// the target's addElement by end(). Per element: begin, setProperty when there
// is one, the corners, then end. 3D elements built this way carry smoothing
// group -1.
template <class Target>
class ElementBuilder {
 public:
  ElementBuilder(Target* target, int type) : m_target(target), m_type(type) {}

  void setType(int type) { m_type = type; }
  void setProperty(int property) { m_property = property; }

  // Property back to -1 and the three lists emptied (their buffers kept).
  void begin() {
    m_property = -1;
    m_vertices.count = 0;
    m_textures.count = 0;
    m_normals.count = 0;
  }
  void addVertex(int i) { m_vertices.add(i); }
  void addTextureVertex(int i) { m_textures.add(i); }
  void addNormal(int i) { m_normals.add(i); }

  // Hands the element to the target and answers its result; the lists stay.
  int end() {
    if (!m_target) return -1;
    if constexpr (std::is_same_v<Target, GeometryInterface>)
      return m_target->addElement(m_type, m_property, m_vertices.count, m_vertices.data, m_textures.count,
                                  m_textures.data, m_normals.count, m_normals.data, -1);
    else
      return m_target->addElement(m_type, m_property, m_vertices.count, m_vertices.data, m_textures.count,
                                  m_textures.data, m_normals.count, m_normals.data);
  }

  int type() const { return m_type; }
  int property() const { return m_property; }
  const qrArrayClass<int>& vertices() const { return m_vertices; }
  const qrArrayClass<int>& textureVertices() const { return m_textures; }
  const qrArrayClass<int>& normals() const { return m_normals; }

 private:
  Target* m_target;
  int m_type;
  int m_property = -1;
  qrArrayClass<int> m_vertices;
  qrArrayClass<int> m_textures;
  qrArrayClass<int> m_normals;
};
