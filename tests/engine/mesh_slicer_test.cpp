/*
 * Cuts cubes into convex fragments and checks that the result is sound geometry. The first test
 * slices a transformed crate, then verifies that each fragment is a closed mesh with positive
 * volume, carries the crate's layer and the cut material, and that the volumes add up to the
 * whole. It then repeats the cut with the same seed on a second cube. The other test splits a
 * convex piece by single planes and tries inputs that have to be refused with an error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/slicing/ConvexPiece.h"
#include "engine/slicing/MeshSlicer.h"
#include "engine/system/RandomSource.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Runner.h"

using namespace engine;
using engine::testing::LogCapture;
using engine::testing::Runner;

namespace {

// Closed: every edge, taken by its end positions, is walked once each way by the triangles
// of both submeshes together.
bool IsClosed(const Mesh& mesh, std::string& why) {
  using Key = std::tuple<float, float, float, float, float, float>;
  // Keyed by exact coordinates, not by vertex index: faces may have their own copies of a corner,
  // but the copies must be equal to the last bit to match.
  std::map<Key, int> edges;
  const auto& v = mesh.vertices();
  const auto& t = mesh.triangles();
  for (size_t i = 0; i + 2 < t.size(); i += 3)
    for (int k = 0; k < 3; ++k) {
      // The modulo closes the triangle, giving the edges 0-1, 1-2 and 2-0.
      Vector3 a = v[t[i + k]], b = v[t[i + (k + 1) % 3]];
      edges[{a.x, a.y, a.z, b.x, b.y, b.z}] += 1;
    }
  for (const auto& [e, n] : edges) {
    auto [ax, ay, az, bx, by, bz] = e;
    auto back = edges.find({bx, by, bz, ax, ay, az});
    // A count above one means two triangles run along the edge in the same direction; a missing
    // reverse edge means a hole.
    if (n != 1 || back == edges.end() || back->second != 1) {
      why = "edge used " + std::to_string(n) + " times one way and " +
            std::to_string(back == edges.end() ? 0 : back->second) + " the other";
      return false;
    }
  }
  return true;
}

// Goes through ConvexPiece, so it suits convex meshes only, which pieces cut from a cube by planes
// are.
float Volume(const Mesh& mesh) { return ConvexPiece::FromMesh(mesh).Volume(); }

TEST(MeshSlicerTest, ACubeCutsIntoSixteenClosedPiecesThatAddUpToIt) {
  Runner run;
  GameObject* crate = GameObject::Create("crate");
  crate->transform().SetPositionAndRotation({3, 1, 2}, Quaternion::Euler(0, 30, 0));
  crate->transform().set_localScale({2, 2, 2});
  crate->set_layer(9);
  // A unit cube, so the fragments' volumes should sum to 1; the scale of 2 sits on the transform
  // and does not enter the vertices.
  crate->AddComponent<MeshFilter>()->sharedMesh = CreateCubeMesh({1, 1, 1});
  auto* renderer = crate->AddComponent<MeshRenderer>();
  renderer->set_sharedMaterial(std::make_shared<Material>());
  auto cut = std::make_shared<Material>();
  auto* slicer = crate->AddComponent<MeshSlicer>();
  slicer->seed = 1234;

  std::vector<GameObject*> parts = slicer->Slice(16, cut);
  ASSERT_EQ(parts.size(), 16u);
  // Slicing hides the crate but does not remove it; its transform is still needed below.
  EXPECT_FALSE(renderer->enabled());
  float total = 0;
  for (GameObject* p : parts) {
    const Mesh& mesh = *p->GetComponent<MeshFilter>()->sharedMesh;
    std::string why;
    EXPECT_TRUE(IsClosed(mesh, why)) << p->name() << ": " << why;
    float v = Volume(mesh);
    EXPECT_GT(v, 0.0f) << p->name();
    total += v;
    // Submesh 1 holds the cut faces and pairs with the second material, so both lists must keep
    // the same order.
    EXPECT_EQ(mesh.subMeshCount(), 2);
    EXPECT_GT(mesh.subMesh(1).count, 0u) << "every piece has a cut face";
    auto* r = p->GetComponent<MeshRenderer>();
    ASSERT_EQ(r->sharedMaterials().size(), 2u);
    EXPECT_EQ(r->sharedMaterials()[1], cut);
    EXPECT_EQ(p->layer(), 9);
    // Bounds centred on the fragment, which sits inside the crate's box in the world.
    EXPECT_NEAR(mesh.bounds().center.Magnitude(), 0.0f, 1e-4f);
    // In the crate's local space its box runs from -0.5 to 0.5 on each axis, whatever its
    // position, rotation and scale.
    Vector3 local = crate->transform().InverseTransformPoint(p->transform().position());
    for (int k = 0; k < 3; ++k) EXPECT_LE(std::fabs(local[k]), 0.5f + 1e-4f);
  }
  EXPECT_NEAR(total, 1.0f, 1e-4f);  // mesh volumes are in the crate's unscaled space

  // The same seed cuts the same way.
  GameObject* twin = GameObject::Create("twin");
  // The twin keeps the default transform while the crate is moved, turned and scaled, so equal
  // vertices also show that the cuts do not depend on the transform.
  twin->AddComponent<MeshFilter>()->sharedMesh = CreateCubeMesh({1, 1, 1});
  twin->AddComponent<MeshRenderer>();
  auto* again = twin->AddComponent<MeshSlicer>();
  again->seed = 1234;
  auto copies = again->Slice(16, cut);
  ASSERT_EQ(copies.size(), 16u);
  // Compared without tolerance: the random draws and the arithmetic must run in the same order for
  // the same seed.
  EXPECT_EQ(copies[5]->GetComponent<MeshFilter>()->sharedMesh->vertices(),
            parts[5]->GetComponent<MeshFilter>()->sharedMesh->vertices());
}

TEST(MeshSlicerTest, SplitsAlongAFacePlaneAndRefusesWhatItCannotCut) {
  // Side 2 gives volume 8 and faces at -1 and 1. Each plane below is a normal and a point on it.
  ConvexPiece cube = ConvexPiece::FromMesh(*CreateCubeMesh({2, 2, 2}));
  // A plane through the middle, parallel to a face: two boxes of half the volume.
  auto halves = SplitConvex(cube, {{1, 0, 0}, {0, 0, 0}});
  ASSERT_TRUE(halves);
  EXPECT_NEAR(halves->first.Volume(), 4.0f, 1e-4f);
  EXPECT_NEAR(halves->second.Volume(), 4.0f, 1e-4f);
  EXPECT_FALSE(SplitConvex(cube, {{0, 1, 0}, {0, 5, 0}}));   // misses it
  EXPECT_FALSE(SplitConvex(cube, {{0, 1, 0}, {0, 1, 0}}));   // only touches a face

  Runner run;
  LogCapture log;
  GameObject* bare = GameObject::Create("bare");
  EXPECT_TRUE(bare->AddComponent<MeshSlicer>()->Slice(16, nullptr).empty());
  GameObject* flat = GameObject::Create("flat");
  flat->AddComponent<MeshFilter>()->sharedMesh = CreateQuadMesh();
  flat->AddComponent<MeshRenderer>();
  EXPECT_TRUE(flat->AddComponent<MeshSlicer>()->Slice(16, nullptr).empty());
  EXPECT_TRUE(flat->GetComponent<MeshSlicer>()->Slice(0, nullptr).empty());
  // One error for each refusal: no mesh, a flat quad that encloses no volume, and a request for
  // zero pieces.
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
  // A refused slice must leave the object visible, unlike a successful one, which disables the
  // renderer.
  EXPECT_TRUE(flat->GetComponent<MeshRenderer>()->enabled());
}

}  // namespace
