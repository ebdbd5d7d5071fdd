/*
 * Checks ray casts and overlap queries against hand-placed colliders, with distances and counts
 * that follow from the geometry. Several tests query right after building the scene, with no frame
 * in between, so colliders have to be findable as soon as they are set up. Others step the
 * simulation first, to show that meshes, compound bodies, layers and changed parents give queries
 * and contacts the same picture. The fixed-size arrays passed to the NonAlloc calls double as the
 * limit on how many results come back.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/testing/Runner.h"
#include "physics_scene.h"

using engine::BoxCollider;
using engine::Collider;
using engine::GameObject;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;
using engine::Ref;
using engine::Vector3;
using engine::testing::Runner;
using namespace physics_test;

namespace {

// A unit box without a Rigidbody, centred on pos, so its faces lie 0.5 to either side: one at z =
// 3 is first met by a ray from the origin at 2.5.
GameObject* StaticBox(const char* name, Vector3 pos, int layer = 0, bool trigger = false) {
  GameObject* go = GameObject::Create(name);
  go->transform().set_position(pos);
  go->set_layer(layer);
  go->AddComponent<BoxCollider>()->set_isTrigger(trigger);
  return go;
}

}  // namespace

TEST(PhysicsQueries, RaycastsReportNearestFirstAndHonourMasksAndTriggers) {
  Runner r;
  StaticBox("near", {0, 0, 3}, 0);
  StaticBox("mid", {0, 0, 6}, 8);
  StaticBox("zone", {0, 0, 9}, 0, true);
  StaticBox("far", {0, 0, 12}, 0);
  std::array<RaycastHit, 2> two;
  // Four boxes lie on the ray but the buffer holds two, so the nearest two are kept, in order of
  // distance.
  int n = Physics::RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, two, 100, Physics::AllLayers);
  ASSERT_EQ(n, 2) << "a full buffer stops the copy";
  EXPECT_EQ(two[0].collider->gameObject().name(), "near");
  EXPECT_NEAR(two[0].distance, 2.5f, 1e-3f);
  EXPECT_NEAR(two[0].normal.z, -1, 1e-3f);
  EXPECT_EQ(two[1].collider->gameObject().name(), "mid");

  // Layer 8 holds only "mid"; the other three are on layer 0. The names are compared as a list, so
  // their order along the ray is checked too. UseGlobal is expected to include the trigger "zone".
  struct Case {
    int mask;
    QueryTriggerInteraction triggers;
    std::vector<std::string> names;
  } cases[] = {
      {Physics::AllLayers, QueryTriggerInteraction::Collide, {"near", "mid", "zone", "far"}},
      {Physics::AllLayers, QueryTriggerInteraction::Ignore, {"near", "mid", "far"}},
      {1 << 8, QueryTriggerInteraction::UseGlobal, {"mid"}},
      {1 << 0, QueryTriggerInteraction::UseGlobal, {"near", "zone", "far"}},
  };
  for (const Case& c : cases) {
    auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, c.mask, c.triggers);
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.collider->gameObject().name());
    EXPECT_EQ(names, c.names) << c.mask;
  }
  RaycastHit hit;
  // The nearest face is at 2.5, so a reach of 2.0 stops short of it and 2.6 just gets there.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 2.0f));
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 2.6f));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0})) << "no direction, no hit";
}

TEST(PhysicsQueries, OverlapsFillFixedBuffersWithMaskAndTriggerSwitch) {
  Runner r;
  for (int i = 0; i < 5; ++i) StaticBox("g", {static_cast<float>(i), 0, 0}, 8);
  StaticBox("other", {2, 1, 0}, 0);
  StaticBox("zone", {2, -1, 0}, 8, true);
  StaticBox("away", {20, 0, 0}, 8);
  std::array<Ref<Collider>, 16> buf;
  // The second vector holds half extents: the query spans x from -1 to 5 and y from -0.6 to 0.6.
  // It also touches "other" and "zone", whose edges lie at 0.5 and -0.5, but the mask drops the
  // first and Ignore the second, leaving the row of five.
  EXPECT_EQ(Physics::OverlapBoxNonAlloc({2, 0, 0}, {3, 0.6f, 0.6f}, buf, {}, 1 << 8,
                                        QueryTriggerInteraction::Ignore), 5);
  // With triggers included the zone joins the row, making six.
  EXPECT_EQ(Physics::OverlapBoxNonAlloc({2, 0, 0}, {3, 2, 0.6f}, buf, {}, 1 << 8,
                                        QueryTriggerInteraction::Collide), 6);
  // The default mask and trigger setting add "other" on layer 0 as the seventh; "away" at x = 20
  // stays out of reach.
  EXPECT_EQ(Physics::OverlapBoxNonAlloc({2, 0, 0}, {3, 2, 0.6f}, buf), 7);
  std::array<Ref<Collider>, 3> small;
  // The result is the number written to the buffer, not the seven colliders that overlap.
  EXPECT_EQ(Physics::OverlapBoxNonAlloc({2, 0, 0}, {3, 2, 0.6f}, small), 3);
  // Turned 90° about y, the long box reaches across the row instead of along it.
  EXPECT_EQ(Physics::OverlapBoxNonAlloc({2, 0, 0}, {1.6f, 0.4f, 0.2f}, buf,
                                        engine::Quaternion::Euler(0, 90, 0), 1 << 8), 1);
  // The box at x = 1 begins at 0.5, beyond a radius of 0.4. A radius of 1.2 reaches it but not the
  // next, which begins at 1.5.
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 0.4f, buf, 1 << 8), 1);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.2f, buf, 1 << 8), 2);
}

TEST(PhysicsQueries, MeshColliderIsHitFromTheFrontAndCarriesBodies) {
  Runner r;
  auto mesh = std::make_shared<engine::Mesh>();
  // A 20 x 20 floor facing up (clockwise seen from above, as the renderer winds it).
  mesh->SetVertices({{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}});
  // Both triangles share the diagonal from vertex 0 to vertex 2 and must wind the same way. For
  // the first, the edges (0, 0, 20) and (20, 0, 20) have the cross product (0, 400, 0), which
  // points up; reversed indices would make the floor solid only from below.
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  GameObject* road = GameObject::Create("Road");
  road->AddComponent<engine::MeshCollider>()->set_sharedMesh(mesh);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.distance, 5, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
  EXPECT_FALSE(Physics::Raycast({0, -5, 0}, {0, 1, 0})) << "the back face is not hit";
  engine::Rigidbody* box = Box({0, 2, 0});
  r.Frames(100, 0.02);
  // The floor has no thickness, so the unit box comes to rest with its centre half its height
  // above y = 0.
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f);
}

TEST(PhysicsQueries, CollidersOfACompoundBodyAreFoundOneByOne) {
  Runner r;
  engine::Rigidbody* body = Box({0, 0, 0}, "Part");
  body->set_useGravity(false);
  GameObject* block = GameObject::Create("Block");
  block->transform().SetParent(&body->transform(), false);
  block->transform().set_localPosition({0, 0, 3});
  // The block has no Rigidbody of its own, so its collider belongs to the parent's body.
  block->AddComponent<BoxCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 10}, {0, 0, -1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Block");
  // The collider names the part that was struck, while rigidbody() and transform() lead to the
  // body that owns it.
  EXPECT_EQ(hit.rigidbody(), body);
  EXPECT_EQ(hit.transform(), &body->transform());
  std::array<Ref<Collider>, 4> buf;
  ASSERT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 3}, 0.4f, buf), 1);
  EXPECT_EQ(buf[0]->gameObject().name(), "Block");
}

// A layer that ignores itself (fallen debris) is searched apart from the rest: its bodies still
// land on the ground, carry what falls on them, show in rays and overlap queries, and take part
// like any body again once moved to a layer that collides with itself.
TEST(PhysicsQueries, SelfIgnoringLayerStillMeetsEverythingElse) {
  Runner r;
  constexpr int kDebris = 12;
  Physics::IgnoreLayerCollision(kDebris, kDebris);
  Ground();
  engine::Rigidbody* low = Box({0, 2, 0}, "low");
  engine::Rigidbody* through = Box({0, 4, 0}, "through");
  low->gameObject().set_layer(kDebris);
  through->gameObject().set_layer(kDebris);
  // Long enough for both to land; they end up in the same place on the ground.
  r.Frames(120, 0.02);
  EXPECT_NEAR(low->transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(through->transform().position().y, 0.5f, 0.05f) << "debris falls through debris";

  engine::Rigidbody* crate = Box({0, 3, 0}, "crate");
  r.Frames(120, 0.02);
  // The debris tops are at y = 1, so a unit crate resting there has its centre at 1.5.
  EXPECT_NEAR(crate->transform().position().y, 1.5f, 0.05f) << "other layers land on debris";

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({2, 0.5f, 0}, {-1, 0, 0}, hit, 10, 1 << kDebris));
  // The two boxes fill the same space, so either may be reported as the nearest.
  EXPECT_TRUE(hit.collider->gameObject().name() == "low" || hit.collider->gameObject().name() == "through");
  std::array<Ref<Collider>, 4> found;
  // Unlike the single ray hit, the overlap must list both coinciding bodies.
  EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0.5f, 0}, {0.4f, 0.4f, 0.4f}, found, engine::Quaternion::identity(),
                                        1 << kDebris),
            2);

  through->gameObject().set_layer(0);
  // Lifted clear of the debris it was sharing space with before the simulation runs again. The
  // stack is then "low" at 0.5, the crate at 1.5 and this box at 2.5.
  through->transform().set_position({0, 6, 0});
  r.Frames(150, 0.02);
  EXPECT_NEAR(through->transform().position().y, 2.5f, 0.05f) << "back on a colliding layer, it lands on the crate";
}

// Moved under a parent, a collider keeps its shape unless its world scale changed with the move.
TEST(PhysicsQueries, AReparentedColliderTakesItsNewWorldScale) {
  Runner r;
  GameObject* big = GameObject::Create("Big");
  big->transform().set_localScale({4, 4, 4});
  GameObject* same = GameObject::Create("Same");
  GameObject* box = StaticBox("Box", {0, 0, 0});
  r.Frame(0.02);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, hit, 100));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  // Passing false keeps the local values, and "Same" has scale 1, so the world scale and the hit
  // distance stay as they were.
  box->transform().SetParent(&same->transform(), false);
  r.Frame(0.02);
  ASSERT_TRUE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, hit, 100));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  // The local scale of 1 now becomes a world scale of 4. The near face moves to z = -2, and the
  // ray from -10 travels 8.
  box->transform().SetParent(&big->transform(), false);
  r.Frame(0.02);
  ASSERT_TRUE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, hit, 100));
  EXPECT_NEAR(hit.distance, 8.0f, 1e-3f) << "a unit box under a parent scaled 4 is 4 wide";
}
