#pragma once
// GPU copies of meshes, keyed by mesh id: uploaded on first draw, re-uploaded when the mesh
// changes, freed once nothing holds the mesh any more.

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Mesh.h"
#include "engine/render/gl/GlVertexArray.h"

namespace engine {

class GlMeshCache {
 public:
  struct Buffers {
    GlVertexArray array;
    GLsizei indexCount = 0;
  };

  GlMeshCache() = default;
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;

  // Buffers ready to draw (null for a mesh with nothing to draw).
  const Buffers* Get(const MeshPtr& mesh);
  // Frees the buffers of meshes that have been destroyed.
  void Collect();
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<Mesh> mesh;
    std::uint64_t version = 0;
    Buffers buffers;
  };
  static void Upload(const Mesh& mesh, Buffers& b);

  std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace engine
