#pragma once
// A closed convex triangle mesh being cut by planes: its surface keeps the original
// material's triangles apart from the cut faces, which draw with the cross-section material.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Mesh;
class RandomSource;

struct SlicePlane {
  Vector3 normal;  // unit; "front" is the side it points to
  Vector3 point;
  float Distance(Vector3 p) const { return Vector3::Dot(normal, p - point); }
};

struct ConvexPiece {
  struct Vertex {
    Vector3 position;
    Vector3 normal;
    Color color = Color::white();
    Vector2 uv;
  };
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> surface;  // triangles of the original surface
  std::vector<std::uint32_t> cut;      // triangles of cut faces

  static ConvexPiece FromMesh(const Mesh& mesh);
  // Submesh 0 the surface, submesh 1 the cut faces.
  std::shared_ptr<Mesh> ToMesh() const;

  // Signed volume: positive for a closed mesh whose faces wind outwards.
  float Volume() const;
  Vector3 Centroid() const;  // of the vertices
  bool empty() const { return surface.empty() && cut.empty(); }
};

// The two closed halves either side of `plane` (front, back); nullopt when the plane misses
// the piece. The new cut face is a fan across the cross-section, which is one convex polygon
// for a convex piece.
std::optional<std::pair<ConvexPiece, ConvexPiece>> SplitConvex(const ConvexPiece& piece,
                                                               const SlicePlane& plane);

// Cuts `whole` into `count` pieces: rounds of cuts, each piece halved by a plane of random
// direction through its centroid, until there are `count` (16 are four rounds).
std::vector<ConvexPiece> SliceConvex(const ConvexPiece& whole, int count, RandomSource& random);

}  // namespace engine
