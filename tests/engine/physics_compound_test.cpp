/*
 * Checks how colliders on child objects attach to a rigidbody on an ancestor, and what happens
 * when that relation changes. The tests build columns of blocks, then add or remove a body, move a
 * block to another parent or shift the root, and run frames to see which blocks move. Attachment
 * and positions are read after at least one frame, except where a value is taken as the baseline
 * for a later comparison.
 */
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/testing/Runner.h"
#include "physics_scene.h"

using engine::BoxCollider;
using engine::GameObject;
using engine::Rigidbody;
using engine::Transform;
using engine::Vector3;
using engine::testing::Runner;
using namespace physics_test;

namespace {
// Frame length in seconds, so 50 frames make one second.
constexpr double kStep = 0.02;

// A static giant: a root with a column of block children and no body.
GameObject* Giant(int blocks) {
  GameObject* giant = GameObject::Create("Giant");
  for (int i = 0; i < blocks; ++i) {
    GameObject* b = GameObject::Create("Block" + std::to_string(i));
    b->transform().SetParent(&giant->transform(), false);
    // Centres lie at 0.5, 1.5, 2.5 and so on, so the column starts at the root's origin and its
    // blocks touch.
    b->transform().set_localPosition({0, 0.5f + i, 0});
    b->AddComponent<BoxCollider>();
  }
  return giant;
}
}  // namespace

TEST(PhysicsCompound, CollidersJoinTheNearestAncestorBody) {
  Runner r;
  GameObject* giant = Giant(3);
  Transform* block0 = giant->transform().GetChild(0);
  EXPECT_EQ(block0->gameObject().GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
  // The blocks exist before the body does, so adding it has to take over colliders that are
  // already there.
  auto* rb = giant->AddComponent<Rigidbody>();
  rb->set_useGravity(false);
  r.Frame(kStep);
  EXPECT_EQ(block0->gameObject().GetComponent<BoxCollider>()->attachedRigidbody(), rb);
  // (0.5 + 1.5 + 2.5) / 3 = 1.5.
  EXPECT_NEAR(rb->centerOfMass().y, 1.5f, 1e-4f) << "centre of the three blocks";
  // One unit per second for 50 frames of 0.02 s is one unit of travel.
  rb->set_velocity({1, 0, 0});
  r.Frames(50, kStep);
  EXPECT_NEAR(block0->position().x, 1.0f, 1e-3f) << "the children move with their body";
}

TEST(PhysicsCompound, BlockReparentedFromStaticGiantOntoFallingPartMovesWithIt) {
  Runner r;
  constexpr int kGiant = 8, kBreak = 9;  // broken blocks pass through standing ones
  // The block taken later stands directly on block 2; if the two layers collided, the column could
  // hold it and the part up.
  engine::Physics::IgnoreLayerCollision(kGiant, kBreak);
  // Far enough down that nothing lands during the test: 30 frames are 0.6 s, a fall of about 1.8
  // units.
  Ground({200, 1, 200}, {0, -20, 0});
  GameObject* giant = Giant(4);
  for (Transform* t : giant->transform().children()) t->gameObject().set_layer(kGiant);
  GameObject* part = GameObject::Create("Arm");
  part->transform().set_position({5, 0, 0});
  for (int i = 0; i < 2; ++i) {
    GameObject* b = GameObject::Create("ArmBlock");
    b->transform().SetParent(&part->transform(), false);
    b->transform().set_localPosition({static_cast<float>(i), 0.5f, 0});
    b->AddComponent<BoxCollider>();
  }
  r.Frames(5, kStep);
  Transform* moved = giant->transform().GetChild(3);
  Vector3 before = moved->position();
  // The part breaks off: it gets a body, and a block of the giant is carried along with it.
  auto* rb = part->AddComponent<Rigidbody>();
  // Keeps the world position, so the block stays at x = 0, five units to the side of the part.
  moved->SetParent(&part->transform(), true);
  moved->gameObject().set_layer(kBreak);
  r.Frames(30, kStep);
  EXPECT_LT(moved->position().y, before.y - 1.5f) << "falls with the part";
  // The offset stays at -5, because gravity alone does not turn a freely falling body.
  EXPECT_NEAR(moved->position().x - part->transform().position().x, before.x - 5, 1e-3f);
  EXPECT_EQ(moved->gameObject().GetComponent<BoxCollider>()->attachedRigidbody(), rb);
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(giant->transform().GetChild(i)->position().y, 0.5f + i, 1e-5f) << "rest stays";
  // Taken back off the part, the block is static again and stops falling.
  moved->SetParent(nullptr, true);
  float y = moved->position().y;
  r.Frames(10, kStep);
  // Exact equality: a static block must not drift at all.
  EXPECT_EQ(moved->position().y, y);
}

TEST(PhysicsCompound, StaticCollidersFollowTheirTransform) {
  Runner r;
  GameObject* giant = Giant(1);
  Rigidbody* box = Box({0, 3, 0});
  r.Frames(60, kStep);
  // The block's top is at 1 and half the box adds 0.5.
  EXPECT_NEAR(box->transform().position().y, 1.5f, 0.05f) << "rests on the block";
  giant->transform().set_position({10, 0, 0});  // a tween moves the giant away
  // The box is already at rest, so moving the collider away must also set it falling again.
  r.Frames(60, kStep);
  EXPECT_LT(box->transform().position().y, 0) << "nothing holds it any more";
}

TEST(PhysicsCompound, RemovingTheBodyLeavesStaticColliders) {
  Runner r;
  GameObject* giant = Giant(2);
  auto* rb = giant->AddComponent<Rigidbody>();
  r.Frames(10, kStep);
  float y = giant->transform().position().y;
  EXPECT_LT(y, 0);
  engine::Destroy(rb);
  r.Frame(kStep);  // the body goes at the end of this frame
  // Read again, since the body can still move the giant during the frame in which it is removed.
  y = giant->transform().position().y;
  r.Frames(10, kStep);
  EXPECT_EQ(giant->transform().position().y, y);
  Rigidbody* box = Box({0, y + 3, 0});
  r.Frames(60, kStep);
  // The two blocks reach up to y + 2, and half the box adds 0.5.
  EXPECT_NEAR(box->transform().position().y, y + 2.5f, 0.05f) << "lands on the now static blocks";
}
