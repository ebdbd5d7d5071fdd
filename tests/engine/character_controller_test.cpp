#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Runner.h"

using namespace engine;
using engine::testing::Runner;

namespace {

GameObject* Box(const char* name, Vector3 at, Vector3 size, bool trigger = false) {
  GameObject* go = GameObject::Create(name);
  go->transform().set_position(at);
  auto* box = go->AddComponent<BoxCollider>();
  box->set_size(size);
  box->set_isTrigger(trigger);
  return go;
}

struct Walker {
  GameObject* go;
  CharacterController* cc;
  explicit Walker(Vector3 at) {
    go = GameObject::Create("walker");
    go->transform().set_position(at);
    cc = go->AddComponent<CharacterController>();
    // Its own body and collider (for triggers) never block it.
    go->AddComponent<CapsuleCollider>();
    go->AddComponent<Rigidbody>()->set_isKinematic(true);
  }
};

TEST(CharacterControllerTest, WalksIntoAWallAndStopsAtItOnTheGround) {
  Runner run;
  Box("floor", {0, -0.5f, 0}, {40, 1, 40});
  Box("wall", {5, 1, 0}, {1, 4, 10});
  Box("pad", {2, 0.5f, 0}, {1, 1, 1}, true);  // triggers do not block
  Walker w({0, 1, 0});
  run.Frame(0.02);
  unsigned flags = 0;
  for (int i = 0; i < 100; ++i) {
    flags = w.cc->Move({0.1f, 0, 0});
    EXPECT_LE(w.go->transform().position().x, 4.0f) << "step " << i;
    run.Frame(0.02);
  }
  Vector3 p = w.go->transform().position();
  EXPECT_NEAR(p.x, 4.0f - w.cc->skinWidth, 0.02f);
  EXPECT_NEAR(p.y, 1.0f, 0.05f);  // neither sank nor climbed the wall
  EXPECT_TRUE(flags & kCollidedSides);
  EXPECT_TRUE(w.cc->isGrounded());

  // Along the wall it slides on: a diagonal push keeps its z part.
  w.cc->Move({0.1f, 0, 0.1f});
  EXPECT_NEAR(w.go->transform().position().z, 0.1f, 0.01f);
  EXPECT_LE(w.go->transform().position().x, 4.0f);
}

TEST(CharacterControllerTest, ClimbsAStepButNotAWallAndHoldingStillStays) {
  Runner run;
  Box("floor", {0, -0.5f, 0}, {40, 1, 40});
  Box("step", {2, 0.1f, 0}, {2, 0.2f, 4});  // 0.2 high, under the 0.3 step offset
  Box("ledge", {-3, 0.5f, 0}, {2, 1, 4});   // 1.0 high
  Walker w({0, 1, 0});
  run.Frame(0.02);
  for (int i = 0; i < 20; ++i) w.cc->Move({0.1f, 0, 0});
  EXPECT_NEAR(w.go->transform().position().x, 2.0f, 0.01f);
  EXPECT_NEAR(w.go->transform().position().y, 1.2f, 0.05f);  // on top of the step
  EXPECT_TRUE(w.cc->isGrounded());

  for (int i = 0; i < 60; ++i) w.cc->Move({-0.1f, 0, 0});
  EXPECT_NEAR(w.go->transform().position().x, -1.5f, 0.05f);  // stopped at the ledge's face
  EXPECT_NEAR(w.go->transform().position().y, 1.0f, 0.05f);   // and back down on the floor

  Vector3 before = w.go->transform().position();
  w.cc->Move({0, 0, 0});
  EXPECT_EQ(w.go->transform().position(), before);
}

}  // namespace
