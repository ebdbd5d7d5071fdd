// The track-side barrier: its push and velocity correction on the remembered car, and the gate
// that keeps barriers only where the configuration wants them.
#include <gtest/gtest.h>

#include "data/GameConfigManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Runner.h"
#include "engine/vehicle/Tolvek_CarControllerV3.h"
#include "play/CollisionProtectorConfig.h"
#include "core/kit/RZUtilities.h"
#include "play/GamePlayLogic.h"
#include "play/Quon_BarrierCollisionProtector.h"

using engine::GameObject;
using engine::Vector3;
using Side = Quon_BarrierCollisionProtector::CollisionSide;

namespace {

constexpr double kStep = 0.02;

struct BarrierScene {
  engine::testing::Runner runner;
  Quon_BarrierCollisionProtector* barrier = nullptr;

  explicit BarrierScene(Side side) {
    engine::Physics::set_gravity({});
    GameObject* o = GameObject::Create(side == Side::Left ? "BarrierL" : "BarrierR");
    o->SetActive(false);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->set_isTrigger(true);
    box->set_size({2, 4, 40});
    barrier = o->AddComponent<Quon_BarrierCollisionProtector>();
    barrier->collisionSide = side;
    o->SetActive(true);
  }

  // A car body inside the barrier's box, yawed by `yaw` degrees, sliding with `velocity`.
  engine::Rigidbody* Car(const char* name, float yaw, Vector3 velocity, Vector3 at = {}) {
    GameObject* car = GameObject::Create(name);
    car->transform().SetPositionAndRotation(at, engine::Quaternion::Euler(0, yaw, 0));
    car->AddComponent<engine::BoxCollider>()->set_size({1, 1, 2});
    auto* body = car->AddComponent<engine::Rigidbody>();
    body->set_useGravity(false);
    body->set_angularDrag(0);
    car->AddComponent<engine::Tolvek_CarControllerV3>()->rigid = body;
    body->set_velocity(velocity);
    return body;
  }

  static float Yaw(const engine::Rigidbody& body) {
    float y = body.transform().eulerAngles().y;
    return y > 180 ? y - 360 : y;
  }
};

TEST(BarrierTest, PushesTheCarBackToTheMiddleAndTakesAwayItsSlideAndYaw) {
  struct Case {
    Side side;
    float yaw;      // turned toward the barrier
    float slideX;   // sliding into it
    float pushSign;
    float turnSign;  // the turn back, when the car faces the barrier
  };
  for (const Case& c : {Case{Side::Left, -30, -3, 1, 1}, Case{Side::Right, 30, 3, -1, -1}}) {
    BarrierScene s(c.side);
    engine::Rigidbody* car = s.Car("Car", c.yaw, {c.slideX, 0, 5});
    car->set_angularVelocity({0.5f, 2, 1});
    s.runner.Frame(kStep);  // the contact begins
    s.runner.Frame(kStep);
    ASSERT_EQ(s.barrier->playerRigid.get(), car);
    EXPECT_EQ(car->velocity().x, 0.0f) << "the slide is gone";
    EXPECT_NEAR(car->velocity().z, 5.0f, 1e-3f);
    EXPECT_EQ(car->angularVelocity().y, 0.0f);
    EXPECT_EQ(car->angularVelocity().z, 0.0f);
    const float x0 = car->transform().position().x, yaw0 = BarrierScene::Yaw(*car);
    s.runner.Frames(10, kStep);
    // Each step the push (50 m/s², 1 m/s over a step) moves it a little before the next stay
    // takes the speed away again; the torque turns it back the same way.
    EXPECT_NEAR((car->transform().position().x - x0) * c.pushSign, 10 * 50 * kStep * kStep, 0.05f);
    EXPECT_GT((BarrierScene::Yaw(*car) - yaw0) * c.turnSign, 1.0f);
  }
}

TEST(BarrierTest, FacingAwayTheCarIsPushedButNotTurned) {
  BarrierScene s(Side::Left);
  engine::Rigidbody* car = s.Car("Car", 20, {0, 0, 5});
  s.runner.Frames(6, kStep);
  EXPECT_NEAR(BarrierScene::Yaw(*car), 20.0f, 0.01f);
  EXPECT_GT(car->transform().position().x, 0.0f);
}

TEST(BarrierTest, OnlyTheRememberedCarIsPushedAndAHandOverForgetsIt) {
  BarrierScene s(Side::Left);
  engine::Rigidbody* first = s.Car("First", 0, {0, 0, 0});
  s.runner.Frames(2, kStep);
  ASSERT_EQ(s.barrier->playerRigid.get(), first);
  // The first car leaves; a loose brick lies in the box: the far car is left alone.
  first->transform().set_position({30, 0, 0});
  s.runner.Frame(kStep);  // the push of the last stay still lands
  first->set_velocity({0, 0, 0});
  const float farX = first->transform().position().x;
  GameObject* brick = GameObject::Create("Brick");
  brick->AddComponent<engine::BoxCollider>();
  brick->AddComponent<engine::Rigidbody>()->set_useGravity(false);
  s.runner.Frames(5, kStep);
  EXPECT_EQ(first->velocity(), Vector3{});
  EXPECT_EQ(first->transform().position().x, farX);

  engine::Rigidbody* next = s.Car("Next", 0, {-1, 0, 0}, {0, 0, 5});
  s.runner.Frames(3, kStep);
  EXPECT_EQ(s.barrier->playerRigid.get(), first) << "until a car is activated, the first is kept";
  EXPECT_NE(next->velocity().x, 0.0f);
  Korvane::RZUtilities::SafeExecute(Korvane::GamePlayLogic::OnActivePlayer, 1);
  EXPECT_EQ(s.barrier->playerRigid.get(), nullptr);
  s.runner.Frames(2, kStep);
  EXPECT_EQ(s.barrier->playerRigid.get(), next);
  EXPECT_EQ(next->velocity().x, 0.0f);

  engine::Destroy(&next->gameObject());
  s.runner.Frames(2, kStep);
  EXPECT_FALSE(s.barrier->playerRigid) << "a destroyed car is not held";
}

TEST(CollisionProtectorConfigTest, KeepsItsBarriersOnlyWhenTheConfigurationAsksForThem) {
  struct Case {
    bool root, protector, hyperCasual, kept;
  };
  for (const Case& c : {Case{false, false, false, false}, Case{true, false, false, false},
                        Case{true, true, false, true}, Case{true, false, true, true}}) {
    engine::testing::Runner runner;
    if (c.root) {
      auto* root = GameObject::Create("Services")->AddComponent<Korvane::KorvaneGameCommercializationManager>();
      root->set_enabled(false);  // its switches, without its start-up
      root->GameConfigMgr->SetEnableCollisionProtector(c.protector);
      root->GameConfigMgr->SetEnableHyperCasualControl(c.hyperCasual);
    }
    GameObject* gate = GameObject::Create("CollisionProtectorConfig");
    gate->AddComponent<CollisionProtectorConfig>();
    GameObject* barrier = GameObject::Create("Barrier");
    barrier->transform().SetParent(&gate->transform(), false);
    runner.Frame(kStep);
    EXPECT_EQ(gate->activeSelf(), c.kept);
    EXPECT_EQ(barrier->activeInHierarchy(), c.kept);
  }
}

}  // namespace
