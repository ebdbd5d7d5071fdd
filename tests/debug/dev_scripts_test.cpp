// The development scripts: the mesh check's quad merge and test meshes, the negative-scale
// finder and the material copy.

#include <gtest/gtest.h>

#include "debug/FindNegativeScale.h"
#include "debug/TestCreateMeshes.h"
#include "debug/TestMaterialCopy.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Runner.h"

using Korvane::TestCreateMeshes;
using Quad = TestCreateMeshes::Quad;

namespace {

// Compares the stored fields, so a width that has wrapped is compared as wrapped.
bool Same(const Quad& a, const Quad& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// Two quads merge only when they touch and agree in the other dimension; the result replaces the
// first one. Widths 200 and 100 add up to 300, which wraps to 300 - 256 = 44 in a byte, and the
// pair still counts as merged.
TEST(TestCreateMeshes, NeighbouringQuadsMergeAlongXOrY) {
  struct Case {
    const char* what;
    Quad a, b, merged;
    size_t quadsLeft;
  } cases[] = {
      {"side by side", {0, 0, 2, 1}, {2, 0, 3, 1}, {0, 0, 5, 1}, 1},
      {"stacked", {0, 0, 2, 1}, {0, 1, 2, 4}, {0, 0, 2, 5}, 1},
      {"apart", {0, 0, 2, 1}, {3, 0, 3, 1}, {0, 0, 2, 1}, 2},
      {"other height", {0, 0, 2, 1}, {2, 0, 3, 2}, {0, 0, 2, 1}, 2},
      {"width past a byte", {0, 0, 200, 1}, {200, 0, 100, 1}, {0, 0, 44, 1}, 1},
  };
  for (const Case& c : cases) {
    std::vector<Quad> quads = {c.a, c.b};
    // Fresh for each case, because the merge appends to what the lists already hold.
    std::vector<engine::Vector3> vertices;
    std::vector<std::uint32_t> indices;
    TestCreateMeshes::MergeTriangles(quads, vertices, indices);
    EXPECT_TRUE(Same(quads[0], c.merged)) << c.what;
    // Each quad left over yields four vertices and two triangles, hence six indices.
    EXPECT_EQ(vertices.size(), 4 * c.quadsLeft) << c.what;
    EXPECT_EQ(indices.size(), 6 * c.quadsLeft) << c.what;
  }
  std::vector<Quad> quads = {{1, 2, 3, 4}};
  std::vector<engine::Vector3> vertices;
  // One index and two vertices are already present, so the new quad's corners are numbered from 2,
  // and the 9 in front must survive.
  std::vector<std::uint32_t> indices = {9};
  vertices.resize(2);
  TestCreateMeshes::MergeTriangles(quads, vertices, indices);
  EXPECT_EQ(vertices[2], (engine::Vector3{1, 2, 3}));
  // The quad starts at y 2 and is 4 high, so its far edge is at 6 before the padding.
  EXPECT_EQ(vertices[3], (engine::Vector3{1, 6 + TestCreateMeshes::PADDING2, 3}));
  EXPECT_EQ(vertices[4], (engine::Vector3{1, 2, -TestCreateMeshes::PADDING2}));
  EXPECT_EQ(indices, (std::vector<std::uint32_t>{9, 2, 3, 4, 5, 4, 3}));
}

TEST(TestCreateMeshes, TheTestMeshesQuadsNeverMerge) {
  std::vector<engine::Vector3> vertices;
  std::vector<std::uint32_t> indices;
  TestCreateMeshes::BuildTestMeshData(vertices, indices);
  // 12288 / 4 and 18432 / 6 both give 3072 quads; a single merge would lower both totals.
  EXPECT_EQ(vertices.size(), 12288u);
  EXPECT_EQ(indices.size(), 18432u);
  // The sizes are checked above because the lists are moved from here.
  engine::MeshPtr mesh = TestCreateMeshes::CreateMeshFromData(std::move(vertices), std::move(indices));
  EXPECT_EQ(mesh->colors().size(), 12288u);
  EXPECT_EQ(mesh->triangles().size(), 18432u);
}

TEST(FindNegativeScale, LogsEveryMirroredObjectBelowIt) {
  engine::testing::Runner runner;
  auto* root = engine::GameObject::Create("Root");
  auto* finder = root->AddComponent<Korvane::FindNegativeScale>();
  auto* child = engine::GameObject::Create("Mirrored");
  child->transform().SetParent(&root->transform());
  child->transform().set_localScale({1, -1, 1});
  auto* hidden = engine::GameObject::Create("HiddenFlat");
  hidden->transform().SetParent(&child->transform());
  hidden->transform().set_localScale({1, 1, -0.5f});
  // Inactive objects have to be searched too, or the count below would be 1.
  hidden->SetActive(false);
  // Mirrored but not parented to the root; a search of the whole scene would find three.
  engine::GameObject::Create("Elsewhere")->transform().set_localScale({-1, 1, 1});

  engine::testing::LogCapture log;
  EXPECT_EQ(finder->Find(), 2);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
  EXPECT_EQ(log.Count("Mirrored"), 1);
  EXPECT_EQ(log.Count("HiddenFlat"), 1);
}

TEST(TestMaterialCopy, GivesTheRendererACopyWithTheOtherShader) {
  engine::testing::Runner runner;
  auto* o = engine::GameObject::Create("Box");
  auto* renderer = o->AddComponent<engine::MeshRenderer>();
  // The test keeps its own pointer, so it can still inspect the first material after the renderer
  // has let go of it.
  auto original = std::make_shared<engine::Material>("Standard");
  original->set_color({1, 0, 0, 1});
  renderer->set_sharedMaterial(original);
  auto* copier = o->AddComponent<Korvane::TestMaterialCopy>();
  copier->SrcRenderer = renderer;
  copier->DestShader = "Unlit";
  // The copy is made while the frame runs, not when the fields are assigned.
  runner.Frame();
  // Compares pointers: the renderer must hold another material object, not the same one with its
  // shader changed.
  ASSERT_NE(renderer->sharedMaterial(), original);
  EXPECT_EQ(renderer->sharedMaterial()->shader(), "Unlit");
  EXPECT_EQ(renderer->sharedMaterial()->color(), original->color());
  // Other renderers sharing the first material would otherwise change shader along with this one.
  EXPECT_EQ(original->shader(), "Standard");
}

}  // namespace
