// The render kinds of resources: materials, built-in meshes and textures.

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialFile.h"
#include "engine/render/CylinderMesh.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Width and height from a PNG's header chunk; false when the bytes are not a PNG.
bool PngSize(const std::string& bytes, int& width, int& height) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < 24 || bytes.compare(0, 8, reinterpret_cast<const char*>(kSignature), 8) != 0 ||
      bytes.compare(12, 4, "IHDR") != 0)
    return false;
  auto be32 = [&bytes](size_t at) {
    std::uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  std::uint32_t w = be32(16), h = be32(20);
  // PNG limits each side to 2^31 - 1; zero is not a valid size.
  if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// A material "<path>.json" (see MaterialFile).
[[maybe_unused]] const bool kMaterials = Resources::RegisterKind<Material>(
    "material", {".json"},
    [](const Resources::Source& s) { return MaterialFile::Parse(s.bytes, std::string(s.path)); });

// The built-in meshes: "builtin/Cube", "builtin/Quad" and "builtin/Cylinder".
[[maybe_unused]] const bool kMeshes = Resources::RegisterKind<Mesh>(
    "mesh", {}, [](const Resources::Source& s) -> MeshPtr {
      MeshPtr mesh;
      if (s.path == "builtin/Cube")
        mesh = CreateCubeMesh();
      else if (s.path == "builtin/Quad")
        mesh = CreateQuadMesh();
      else if (s.path == "builtin/Cylinder")
        mesh = CreateCylinderMesh();
      if (!mesh) {
        Log::Error("Resources: no mesh '" + std::string(s.path) +
                   "' (meshes are \"builtin/Cube\", \"builtin/Quad\" or \"builtin/Cylinder\")");
        return nullptr;
      }
      mesh->name = s.name();
      return mesh;
    });

// A texture "<path>.png": its size from the file; the window backend loads the pixels.
[[maybe_unused]] const bool kTextures = Resources::RegisterKind<Texture2D>(
    "texture", {".png"}, [](const Resources::Source& s) -> std::shared_ptr<Texture2D> {
      int w = 0, h = 0;
      if (!PngSize(s.bytes, w, h)) {
        Log::Error("Resources: texture '" + std::string(s.path) + "' (" + s.file.string() +
                   ") is not a readable PNG");
        return nullptr;
      }
      auto texture = std::make_shared<Texture2D>();
      texture->width = w;
      texture->height = h;
      texture->name = s.name();
      texture->path = std::string(s.path);
      return texture;
    });

}  // namespace
}  // namespace engine
