#pragma once
// Triangle mesh data: vertices, colours, normals, uvs and 32-bit indices, with bounds.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Bounds {
  Vector3 center;
  Vector3 extents;
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }
  void Encapsulate(Vector3 p);
  bool Contains(Vector3 p) const;
  static Bounds FromMinMax(Vector3 lo, Vector3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
};

// A run of the index list drawn with one material.
struct SubMesh {
  std::uint32_t start = 0;  // first index
  std::uint32_t count = 0;  // indices
};

class Mesh {
 public:
  Mesh();
  std::string name;

  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<Color>& colors() const { return colors_; }
  const std::vector<Vector3>& normals() const { return normals_; }
  const std::vector<Vector2>& uv() const { return uv_; }
  const std::vector<std::uint32_t>& triangles() const { return triangles_; }
  const Bounds& bounds() const { return bounds_; }

  void SetVertices(std::vector<Vector3> v);
  void SetColors(std::vector<Color> c);
  void SetNormals(std::vector<Vector3> n);
  void SetUVs(std::vector<Vector2> uv);
  // Indices beyond the vertex count are rejected (logged) and the index list is left empty.
  // One submesh.
  void SetTriangles(std::vector<std::uint32_t> indices);
  // One index list per submesh, drawn with the renderer's material of the same number.
  void SetSubMeshes(std::vector<std::vector<std::uint32_t>> lists);
  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  // The submesh's run (an empty one for a number out of range).
  SubMesh subMesh(int index) const;
  std::vector<std::uint32_t> GetTriangles(int subMesh) const;
  void Clear();
  void RecalculateBounds();
  // Per-vertex normals from the faces each vertex belongs to (flat for unshared vertices).
  void RecalculateNormals();

  // Unique per mesh; the render backend keys its buffers by it.
  std::uint64_t id() const { return id_; }
  // Bumped by every change, so the backend knows to re-upload.
  std::uint64_t version() const { return version_; }

 private:
  std::vector<Vector3> vertices_;
  std::vector<Color> colors_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_;
  std::vector<std::uint32_t> triangles_;
  std::vector<SubMesh> subMeshes_;
  Bounds bounds_;
  std::uint64_t id_;
  std::uint64_t version_ = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

// Built-in primitive shapes.
MeshPtr CreateCubeMesh(Vector3 size = Vector3::one(), Color color = Color::white());
MeshPtr CreateQuadMesh(Vector2 size = Vector2::one(), Color color = Color::white());

}  // namespace engine
