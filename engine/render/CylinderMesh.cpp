/*
 * Builds a cylinder one segment at a time, adding two side triangles and one triangle for each
 * cap. A local helper fixes the winding and appends three unshared vertices per triangle, so 16
 * segments give 192 vertices. The finished arrays are then moved into the mesh, vertices first
 * because SetTriangles checks indices against them.
 */
#include "engine/render/CylinderMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

MeshPtr CreateCylinderMesh(int segments, Color color) {
  // With two segments d0 and d1 would be opposite and their sum zero, leaving no outward direction
  // for the sides.
  segments = std::max(segments, 3);
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Cylinder";
  std::vector<Vector3> verts, norms;
  std::vector<std::uint32_t> tris;
  // Each triangle is wound like the cube's: (b - a) x (c - a) points outwards.
  auto tri = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 outward, Vector3 na, Vector3 nb, Vector3 nc) {
    if (Vector3::Dot(Vector3::Cross(b - a, c - a), outward) < 0) {
      std::swap(b, c);
      // The normals must follow their vertices, or the smooth shading would be swapped along the
      // edge.
      std::swap(nb, nc);
    }
    auto base = static_cast<std::uint32_t>(verts.size());
    verts.insert(verts.end(), {a, b, c});
    norms.insert(norms.end(), {na, nb, nc});
    tris.insert(tris.end(), {base, base + 1, base + 2});
  };
  const float r = 0.5f;
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = 2 * std::numbers::pi_v<float> * static_cast<float>(i + 1) / static_cast<float>(segments);
    const Vector3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
    const Vector3 b0 = d0 * r + Vector3{0, -0.5f, 0}, b1 = d1 * r + Vector3{0, -0.5f, 0};
    const Vector3 t0 = d0 * r + Vector3{0, 0.5f, 0}, t1 = d1 * r + Vector3{0, 0.5f, 0};
    const Vector3 mid = (d0 + d1).Normalized();
    // Side normals are the radial directions d0 and d1, so neighbouring segments shade smoothly;
    // mid serves just the winding test.
    tri(b0, t1, b1, mid, d0, d1, d1);
    tri(b0, t0, t1, mid, d0, d0, d1);
    const Vector3 up = Vector3::up(), down = Vector3::down();
    tri({0, 0.5f, 0}, t0, t1, up, up, up, up);
    tri({0, -0.5f, 0}, b0, b1, down, down, down, down);
  }
  // Taken before the move below, which gives the vertex storage away.
  const size_t n = verts.size();
  mesh->SetVertices(std::move(verts));
  mesh->SetNormals(std::move(norms));
  mesh->SetColors(std::vector<Color>(n, color));
  mesh->SetTriangles(std::move(tris));
  return mesh;
}

}  // namespace engine
