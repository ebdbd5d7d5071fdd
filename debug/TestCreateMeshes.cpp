/*
 * Times the building of many meshes at once. Awake creates one child object per mesh, has
 * BuildTestMeshData fill fresh lists through MergeTriangles, and passes them to
 * CreateMeshFromData, so the logged time covers merging, mesh set-up and component creation. The
 * helpers append to the lists and do not clear them, so the caller decides where a mesh begins.
 */
#include "debug/TestCreateMeshes.h"

#include <cstdlib>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/WallClock.h"
#include "engine/render/Renderer.h"
#include "engine/system/RandomSource.h"

namespace Korvane {

ENGINE_COMPONENT(TestCreateMeshes);

void TestCreateMeshes::Serialize(engine::Fields& f) { engine::Resources::Field(f, "MaterialTemplate", MaterialTemplate); }

// One forward pass per quad: a grows as it absorbs later neighbours and the next j meets the grown
// size, but quads already passed over are not tried again. {0,0,2,1} followed by {2,0,3,1} becomes
// {0,0,5,1}. The mark sits in x itself, so a quad at x = 255 counts as absorbed.
void TestCreateMeshes::MergeTriangles(std::vector<Quad>& qq, std::vector<engine::Vector3>& vertices,
                                      std::vector<std::uint32_t>& indices) {
  for (size_t i = 0; i < qq.size(); ++i) {
    Quad& a = qq[i];
    if (a.x == USED) continue;
    for (size_t j = i + 1; j < qq.size(); ++j) {
      Quad& b = qq[j];
      if (b.x == USED) continue;
      // The sum is an int; the cast brings it back to a byte so that edges also meet across the
      // wrap: 250 + 10 gives 4.
      if (b.y == a.y && b.h == a.h && static_cast<std::uint8_t>(a.x + a.w) == b.x) {
        a.w = static_cast<std::uint8_t>(a.w + b.w);
        b.x = USED;
      } else if (b.x == a.x && b.w == a.w && static_cast<std::uint8_t>(a.y + a.h) == b.y) {
        a.h = static_cast<std::uint8_t>(a.h + b.h);
        b.x = USED;
      }
    }
    const float x = a.x, y = a.y, w = a.w, top = static_cast<float>(a.y + a.h) + PADDING2;
    const auto k = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({x, y, w});
    vertices.push_back({x, top, w});
    vertices.push_back({x, y, -PADDING2});
    vertices.push_back({x, top, -PADDING2});
    for (std::uint32_t d : {0u, 1u, 2u, 3u, 2u, 1u}) indices.push_back(k + d);
  }
}

engine::MeshPtr TestCreateMeshes::CreateMeshFromData(std::vector<engine::Vector3> vertices,
                                                     std::vector<std::uint32_t> indices) {
  auto mesh = std::make_shared<engine::Mesh>();
  // Sized here because the move below gives the vertex list away.
  std::vector<engine::Color> colors(vertices.size(), engine::Color{0, 0, 0, 0});
  mesh->SetVertices(std::move(vertices));
  mesh->SetColors(std::move(colors));
  mesh->SetTriangles(std::move(indices));
  mesh->RecalculateBounds();
  mesh->RecalculateNormals();
  return mesh;
}

engine::MeshPtr TestCreateMeshes::CreateMesh() {
  // A generator of its own: reseeding the shared one would change the game's draws.
  engine::RandomSource random(static_cast<std::uint32_t>(engine::Calendar::UnixTicks()));
  const float s = random.Range(0.1f, 100.0f);
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetVertices({{-s, -s, 0}, {-s, s, 0}, {s, s, 0}, {s, -s, 0}});
  mesh->SetColors({engine::Color{1, 0, 0, 1}, engine::Color{0, 1, 0, 1}, engine::Color{0, 0, 1, 1},
                   engine::Color{1, 1, 1, 1}});
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  mesh->RecalculateBounds();
  mesh->RecalculateNormals();
  return mesh;
}

void TestCreateMeshes::BuildTestMeshData(std::vector<engine::Vector3>& vertices, std::vector<std::uint32_t>& indices) {
  std::vector<Quad> quads;
  for (int d = 0; d < 48; ++d) {
    const auto b = static_cast<std::uint8_t>(d);
    // Refilling drops the marks of the pass before. No quad here starts where its equal ends (d =
    // 0: x 0, width 2), so none merge, and a mesh gets 48 * 64 * 4 = 12288 vertices and 18432
    // indices.
    quads.assign(64, Quad{b, static_cast<std::uint8_t>(b + 1), static_cast<std::uint8_t>(b + 2),
                          static_cast<std::uint8_t>(b + 3)});
    MergeTriangles(quads, vertices, indices);
  }
}

void TestCreateMeshes::Awake() {
  const long long start = engine::Calendar::UnixTicks();
  for (int i = 0; i < MeshCount; ++i) {
    engine::GameObject* o = engine::GameObject::Create(std::to_string(i));
    o->transform().SetParent(&transform(), false);
    std::vector<engine::Vector3> vertices;
    std::vector<std::uint32_t> indices;
    BuildTestMeshData(vertices, indices);
    o->AddComponent<engine::MeshFilter>()->set_mesh(CreateMeshFromData(std::move(vertices), std::move(indices)));
    o->AddComponent<engine::MeshRenderer>()->set_sharedMaterial(MaterialTemplate);
  }
  // The absolute value keeps the time positive if the wall clock is set back during the build.
  const double seconds =
      static_cast<double>(std::llabs(engine::Calendar::UnixTicks() - start)) / engine::Calendar::kTicksPerSecond;
  engine::Log::Info("!!!!!!!!!!!!!!!!!!!!!!!Cost " + std::to_string(seconds) + " Seconds!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
}

}  // namespace Korvane
