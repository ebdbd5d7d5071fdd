#pragma once
// Development check: at creation builds 1600 meshes of merged quads under its object and logs
// how long that took. Placed in a scene by hand; nothing in the game uses it.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Korvane {

class TestCreateMeshes : public engine::Component {
 public:
  static constexpr int MeshCount = 1600;
  static constexpr float PADDING2 = 0.004f;
  static constexpr std::uint8_t USED = 255;

  // Position and size on a byte grid; sizes wrap at 256 as they grow.
  struct Quad {
    std::uint8_t x = 0, y = 0, w = 0, h = 0;
  };

  engine::MaterialPtr MaterialTemplate;

  // Merges neighbouring quads of the list (marking the absorbed ones USED), then appends each
  // remaining quad's four vertices and six indices.
  static void MergeTriangles(std::vector<Quad>& qq, std::vector<engine::Vector3>& vertices,
                             std::vector<std::uint32_t>& indices);
  static engine::MeshPtr CreateMeshFromData(std::vector<engine::Vector3> vertices, std::vector<std::uint32_t> indices);
  // One square about the origin in the z = 0 plane, a colour per corner, of random half-size.
  static engine::MeshPtr CreateMesh();
  // The 48 passes of 64 quads that every test mesh is made of.
  static void BuildTestMeshData(std::vector<engine::Vector3>& vertices, std::vector<std::uint32_t>& indices);

  void Serialize(engine::Fields& f) override;
  void Awake() override;
};

}  // namespace Korvane
