/*
 * Keeps a mesh's vertex arrays, its single index list and the submesh runs that divide that list,
 * and builds the cube and quad primitives. Each setter replaces a whole array and raises the
 * version; setting vertices also refreshes the bounds. Indices are validated against the vertices
 * present at that moment, so vertices must be set before triangles.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Atomic, so meshes constructed on different threads still draw different ids.
std::atomic<std::uint64_t> nextMeshId{1};
}

void Bounds::Encapsulate(Vector3 p) {
  // The present box always takes part in the result: x from 0 to 2 grown by a point at 5 becomes 0
  // to 5, stored as centre 2.5 and extent 2.5.
  Vector3 lo = Vector3::Min(min(), p), hi = Vector3::Max(max(), p);
  *this = FromMinMax(lo, hi);
}

bool Bounds::Contains(Vector3 p) const {
  Vector3 lo = min(), hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

Mesh::Mesh() : id_(nextMeshId++) {}

// The version is raised inside RecalculateBounds. Existing indices are not checked again, so a
// shorter vertex list needs its triangles set anew.
void Mesh::SetVertices(std::vector<Vector3> v) {
  vertices_ = std::move(v);
  RecalculateBounds();
}

void Mesh::SetColors(std::vector<Color> c) {
  colors_ = std::move(c);
  ++version_;
}

void Mesh::SetNormals(std::vector<Vector3> n) {
  normals_ = std::move(n);
  ++version_;
}

void Mesh::SetUVs(std::vector<Vector2> uv) {
  uv_ = std::move(uv);
  ++version_;
}

void Mesh::SetTriangles(std::vector<std::uint32_t> indices) {
  std::vector<std::vector<std::uint32_t>> one;
  one.push_back(std::move(indices));
  SetSubMeshes(std::move(one));
}

void Mesh::SetSubMeshes(std::vector<std::vector<std::uint32_t>> lists) {
  // Raised before validation, because a rejected call also changes the mesh by emptying its index
  // list.
  ++version_;
  triangles_.clear();
  subMeshes_.clear();
  for (size_t s = 0; s < lists.size(); ++s) {
    const auto& indices = lists[s];
    if (indices.size() % 3 != 0) {
      Log::Error("Mesh::SetTriangles: '" + name + "' index count " + std::to_string(indices.size()) +
                 " is not a multiple of 3");
      triangles_.clear();
      subMeshes_.clear();
      return;
    }
    for (std::uint32_t i : indices)
      if (i >= vertices_.size()) {
        Log::Error("Mesh::SetTriangles: '" + name + "' index " + std::to_string(i) +
                   " beyond vertex count " + std::to_string(vertices_.size()));
        triangles_.clear();
        subMeshes_.clear();
        return;
      }
  }
  // Runs once every list has passed, so no partial set of submeshes is kept. Lists of 6 and 3
  // indices become the runs {0, 6} and {6, 3}; an empty list still takes a number, which keeps
  // later submeshes matched to their materials.
  for (const auto& indices : lists) {
    subMeshes_.push_back({static_cast<std::uint32_t>(triangles_.size()),
                          static_cast<std::uint32_t>(indices.size())});
    triangles_.insert(triangles_.end(), indices.begin(), indices.end());
  }
}

SubMesh Mesh::subMesh(int index) const {
  if (index < 0 || index >= subMeshCount()) return {};
  return subMeshes_[static_cast<size_t>(index)];
}

std::vector<std::uint32_t> Mesh::GetTriangles(int index) const {
  // A number out of range gives start 0 and count 0, hence an empty result.
  SubMesh s = subMesh(index);
  return {triangles_.begin() + s.start, triangles_.begin() + s.start + s.count};
}

// The name and id stay, and the version moves on rather than restarting, so the emptied mesh is
// seen as changed.
void Mesh::Clear() {
  vertices_.clear();
  colors_.clear();
  normals_.clear();
  uv_.clear();
  triangles_.clear();
  subMeshes_.clear();
  bounds_ = {};
  ++version_;
}

void Mesh::RecalculateBounds() {
  ++version_;
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  // Starting from the first vertex keeps the origin out of the box of a mesh that lies away from
  // it.
  Vector3 lo = vertices_[0], hi = vertices_[0];
  for (const Vector3& v : vertices_) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> n(vertices_.size());
  for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    Vector3 a = vertices_[triangles_[i]], b = vertices_[triangles_[i + 1]],
            c = vertices_[triangles_[i + 2]];
    // Clockwise front faces in a left-handed frame.
    Vector3 face = Vector3::Cross(b - a, c - a);
    // The cross product is left unnormalized, so larger faces weigh more at shared vertices:
    // right-angled legs of 2 and 2 add length 4, legs of 1 and 1 add length 1.
    for (int k = 0; k < 3; ++k) n[triangles_[i + static_cast<size_t>(k)]] += face;
  }
  for (Vector3& v : n) v = v.Normalized();
  normals_ = std::move(n);
  ++version_;
}

MeshPtr CreateCubeMesh(Vector3 size, Color color) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Cube";
  Vector3 h = size * 0.5f;
  const Vector3 normals[6] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  std::vector<Vector3> verts, norms;
  std::vector<std::uint32_t> tris;
  // Corners are not shared between faces, since each needs its face's own normal; that makes 6 * 4
  // = 24 vertices.
  for (const Vector3& nrm : normals) {
    // Two axes spanning the face, ordered so the winding faces outwards.
    Vector3 u = std::fabs(nrm.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
    // For normal +z, u is +y and v is +x, so corners 0, 2, 1 are (-1,-1,1), (1,1,1), (-1,1,1),
    // whose cross product points to +z, outwards.
    Vector3 v = Vector3::Cross(u, nrm);
    auto base = static_cast<std::uint32_t>(verts.size());
    for (auto [su, sv] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}}) {
      Vector3 p = nrm + u * su + v * sv;
      verts.push_back(Vector3::Scale(p, h));
      norms.push_back(nrm);
    }
    for (std::uint32_t k : {0u, 2u, 1u, 0u, 3u, 2u}) tris.push_back(base + k);
  }
  mesh->SetVertices(std::move(verts));
  mesh->SetNormals(std::move(norms));
  mesh->SetColors(std::vector<Color>(24, color));
  mesh->SetTriangles(std::move(tris));
  return mesh;
}

MeshPtr CreateQuadMesh(Vector2 size, Color color) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Quad";
  float hx = size.x * 0.5f, hy = size.y * 0.5f;
  mesh->SetVertices({{-hx, -hy, 0}, {hx, -hy, 0}, {hx, hy, 0}, {-hx, hy, 0}});
  mesh->SetNormals(std::vector<Vector3>(4, Vector3::back()));
  mesh->SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  mesh->SetColors(std::vector<Color>(4, color));
  // For a 1 x 1 quad the first triangle's cross product is (1,1,0) x (1,0,0) = (0,0,-1), so the
  // winding faces the same way as the normals.
  mesh->SetTriangles({0, 2, 1, 0, 3, 2});
  return mesh;
}

}  // namespace engine
