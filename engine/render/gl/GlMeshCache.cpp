/*
 * Keeps one vertex array per mesh: Get uploads when the mesh is new or its version has moved,
 * Upload packs the vertices, and Collect drops the entries of dead meshes.
 */
#include "engine/render/gl/GlMeshCache.h"

#include <cstddef>
#include <vector>

#include "engine/render/gl/GlVertex.h"

namespace engine {
namespace {

// Lighting needs normals; meshes built without them get face normals here.
std::vector<Vector3> NormalsFor(const Mesh& mesh) {
  if (mesh.normals().size() == mesh.vertices().size()) return mesh.normals();
  std::vector<Vector3> n(mesh.vertices().size());
  const auto& v = mesh.vertices();
  const auto& t = mesh.triangles();
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    // The cross product's length is twice the triangle's area, so larger faces pull a shared
    // vertex's normal further their way.
    Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
    for (size_t k = 0; k < 3; ++k) n[t[i + k]] += face;
  }
  for (Vector3& x : n) x = x.Normalized();
  return n;
}

}  // namespace

const GlMeshCache::Buffers* GlMeshCache::Get(const MeshPtr& mesh) {
  if (!mesh || mesh->triangles().empty()) return nullptr;
  auto [it, added] = entries_.try_emplace(mesh->id());
  Entry& e = it->second;
  // The expired test covers an entry whose mesh died before Collect ran, should its id turn up
  // again.
  if (added || e.version != mesh->version() || e.mesh.expired()) {
    e.mesh = mesh;
    e.version = mesh->version();
    Upload(*mesh, e.buffers);
  }
  // Map elements stay put when others are added, so this pointer holds until Collect erases the
  // entry.
  return &e.buffers;
}

void GlMeshCache::Collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.mesh.expired()) {
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlMeshCache::Upload(const Mesh& mesh, Buffers& b) {
  const auto& pos = mesh.vertices();
  const auto& col = mesh.colors();
  std::vector<Vector3> normals = NormalsFor(mesh);
  std::vector<GlVertex> vertices(pos.size());
  for (size_t i = 0; i < pos.size(); ++i) {
    // Vertices beyond the colour list are white: with 4 vertices and 2 colours, the last two.
    Color c = i < col.size() ? col[i] : Color::white();
    vertices[i] = GlVertex::Make(pos[i], c, normals[i]);
  }
  if (!b.array) b.array = GlVertexArray(&GlVertex::BindLayout, true);
  b.array.Bind();
  b.array.SetVertices(vertices.data(), vertices.size() * sizeof(GlVertex), GL_STATIC_DRAW);
  const auto& tris = mesh.triangles();
  b.array.SetIndices(tris.data(), tris.size(), GL_STATIC_DRAW);
  GlVertexArray::Unbind();
  b.indexCount = static_cast<GLsizei>(tris.size());
}

}  // namespace engine
