#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Runner.h"
#include "physics_scene.h"

using engine::ForceMode;
using engine::Physics;
using engine::Rigidbody;
using engine::Vector3;
using engine::testing::Runner;
using namespace physics_test;

namespace {
constexpr double kStep = 0.02;
}

TEST(PhysicsBody, FallsUnderGravityLandsAndSleeps) {
  Runner r;
  Ground();
  Rigidbody* box = Box({0, 3, 0});
  r.Frames(10, kStep);
  // Free fall for 0.2 s: about g t² / 2 (semi-implicit Euler falls one step further).
  float fallen = 3 - box->transform().position().y;
  EXPECT_NEAR(fallen, 0.5f * 9.81f * 0.2f * 0.2f, 0.03f);
  EXPECT_LT(box->velocity().y, -1.5f);
  ASSERT_TRUE(r.RunUntil([&] { return box->IsSleeping(); }, 10, kStep));
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(box->velocity().Magnitude(), 0, 1e-4f);
  box->WakeUp();
  EXPECT_FALSE(box->IsSleeping());
}

TEST(PhysicsBody, ZeroSleepThresholdNeverSleeps) {
  Runner r;
  Ground();
  Rigidbody* box = Box({0, 0.5f, 0});
  box->set_sleepThreshold(0);
  r.Frames(300, kStep);
  EXPECT_FALSE(box->IsSleeping());
}

// A debris block's high threshold (4.5 m/s) lets it rest about a second after landing, but
// never in the slow first moments of its fall or at the top of a throw.
TEST(PhysicsBody, AHighSleepThresholdRestsOnTheGroundNotInTheAir) {
  Runner r;
  Ground();
  Physics::set_autoSimulation(false);
  Rigidbody* dropped = Box({0, 30, 0});
  Rigidbody* thrown = Box({5, 30, 0});
  for (Rigidbody* b : {dropped, thrown}) b->set_sleepThreshold(10);
  Physics::Simulate(0.02f);
  thrown->set_velocity({0, 4.4f, 0});
  float peak = 0;
  int steps = 0;
  while (!(dropped->IsSleeping() && thrown->IsSleeping()) && steps < 500) {
    Physics::Simulate(0.02f);
    ++steps;
    peak = std::max(peak, thrown->transform().position().y);
    for (Rigidbody* b : {dropped, thrown})
      if (b->IsSleeping()) EXPECT_NEAR(b->transform().position().y, 0.5f, 0.05f) << "asleep in the air";
  }
  EXPECT_GT(peak, 30.5f);
  EXPECT_TRUE(dropped->IsSleeping());
  EXPECT_TRUE(thrown->IsSleeping());
  // Landing takes about 2.5 s; resting a second more, not the library's two.
  EXPECT_LT(steps, 200);
}

// Calm on the ground, a body rests after half a second; calm in the air (no gravity), after
// the whole second.
TEST(PhysicsBody, ACalmBodySleepsSoonerResting) {
  Runner r;
  Ground();
  Physics::set_autoSimulation(false);
  Rigidbody* resting = Box({0, 0.5f, 0});
  Rigidbody* floating = Box({5, 10, 0});
  floating->set_useGravity(false);
  auto stepsToSleep = [](Rigidbody* b) {
    int steps = 0;
    while (!b->IsSleeping() && steps < 200) {
      Physics::Simulate(0.02f);
      ++steps;
    }
    return steps;
  };
  for (Rigidbody* b : {resting, floating}) b->set_sleepThreshold(10);
  const int rest = stepsToSleep(resting);
  EXPECT_GE(rest, 20);
  EXPECT_LE(rest, 32);
  const int flying = stepsToSleep(floating) + rest;
  EXPECT_GE(flying, 48);
  EXPECT_LE(flying, 56);
}

// A body with thousands of colliders joins whole in one step; the bodies after it wait.
TEST(PhysicsBody, ALargeBodyJoinsWholeAndTheNextOnesWait) {
  Runner r;
  Ground();
  Physics::set_autoSimulation(false);
  engine::GameObject* part = engine::GameObject::Create("Part");
  part->transform().set_position({0, 20, 0});
  for (int i = 0; i < 1200; ++i) {
    engine::GameObject* block = engine::GameObject::Create("Block");
    block->transform().SetParent(&part->transform(), false);
    block->transform().set_localPosition({static_cast<float>(i % 40), static_cast<float>(i / 40), 0});
    block->AddComponent<engine::BoxCollider>();
  }
  Rigidbody* body = part->AddComponent<Rigidbody>();
  Rigidbody* small = Box({-10, 20, 0});
  Physics::Simulate(0.02f);
  EXPECT_LT(body->transform().position().y, 20.0f);
  EXPECT_FLOAT_EQ(small->transform().position().y, 20.0f);
  Physics::Simulate(0.02f);
  EXPECT_LT(small->transform().position().y, 20.0f);
}

TEST(PhysicsBody, EachForceModeChangesVelocityByItsAmountInOneStep) {
  struct Case {
    ForceMode mode;
    float expected;  // Δv for a push of 10 on a body of mass 2 over one 0.02 s step
  } cases[] = {{ForceMode::Force, 10.0f / 2 * 0.02f},
               {ForceMode::Acceleration, 10.0f * 0.02f},
               {ForceMode::Impulse, 10.0f / 2},
               {ForceMode::VelocityChange, 10.0f}};
  for (const Case& c : cases) {
    Runner r;
    Rigidbody* rb = Box({0, 10, 0}, "b", {1, 1, 1}, 2);
    rb->set_useGravity(false);
    r.Frame(kStep);
    rb->AddForce({10, 0, 0}, c.mode);
    EXPECT_FLOAT_EQ(rb->velocity().x, 0) << "forces wait for the step";
    r.Frame(kStep);
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-5f) << static_cast<int>(c.mode);
    r.Frame(kStep);
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-5f) << "a push acts for one step only";
  }
}

TEST(PhysicsBody, AccelerationTorqueIsMassIndependentAndClampedByMaxAngularVelocity) {
  Runner r;
  Rigidbody* light = Box({0, 10, 0}, "light", {1, 1, 1}, 1);
  Rigidbody* heavy = Box({5, 10, 0}, "heavy", {2, 1, 4}, 50);
  for (Rigidbody* rb : {light, heavy}) {
    rb->set_useGravity(false);
    rb->set_angularDrag(0);
  }
  r.Frame(kStep);
  light->AddTorque({0, 100, 0}, ForceMode::Acceleration);
  heavy->AddTorque({0, 100, 0}, ForceMode::Acceleration);
  r.Frame(kStep);
  EXPECT_NEAR(light->angularVelocity().y, 2.0f, 1e-4f);
  EXPECT_NEAR(heavy->angularVelocity().y, 2.0f, 1e-4f);
  for (int i = 0; i < 10; ++i) {
    light->AddTorque({0, 500, 0}, ForceMode::Acceleration);
    r.Frame(kStep);
  }
  EXPECT_NEAR(light->angularVelocity().Magnitude(), 7.0f, 1e-3f);
}

TEST(PhysicsBody, ExplosionPushesAwayInsideItsRadiusOnly) {
  Runner r;
  Rigidbody* near = Box({3, 0, 0}, "near");
  Rigidbody* far = Box({12, 0, 0}, "far");
  Rigidbody* anywhere = Box({0, 0, 50}, "anywhere");
  for (Rigidbody* rb : {near, far, anywhere}) rb->set_useGravity(false);
  r.Frame(kStep);
  near->AddExplosionForce(5, {0, 0, 0}, 10, 0, ForceMode::VelocityChange);
  far->AddExplosionForce(5, {0, 0, 0}, 10, 0, ForceMode::VelocityChange);
  // Radius 0 reaches any distance; the upward modifier lowers the centre, lifting the body.
  anywhere->AddExplosionForce(5, {0, 0, 0}, 0, 50, ForceMode::VelocityChange);
  r.Frame(kStep);
  EXPECT_NEAR(near->velocity().x, 5, 1e-4f);
  EXPECT_NEAR(near->velocity().Magnitude(), 5, 1e-4f);
  EXPECT_EQ(far->velocity().Magnitude(), 0);
  Vector3 v = anywhere->velocity();
  EXPECT_NEAR(v.Magnitude(), 5, 1e-4f);
  EXPECT_NEAR(v.y, v.z, 1e-4f) << "direction from (0,-50,0) to (0,0,50)";
}

TEST(PhysicsBody, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
  Runner r;
  Rigidbody* pusher = Box({0, 0.5f, 0}, "pusher", {1, 1, 1}, 1);
  pusher->set_isKinematic(true);
  Rigidbody* box = Box({1.2f, 0.5f, 0}, "box");
  box->set_useGravity(false);
  r.Frame(kStep);
  for (int i = 0; i < 20; ++i) {
    pusher->MovePosition(pusher->transform().position() + Vector3{0.05f, 0, 0});
    r.Frame(kStep);
  }
  EXPECT_NEAR(pusher->transform().position().x, 1.0f, 1e-4f);
  EXPECT_GT(box->transform().position().x, 1.9f) << "pushed ahead of the kinematic body";
  EXPECT_GT(box->velocity().x, 0.5f);
  pusher->transform().set_position({0, 0.5f, 0});
  r.Frame(kStep);
  EXPECT_NEAR(pusher->position().x, 0, 1e-5f) << "moving the Transform moves the body";
}

TEST(PhysicsBody, TimeScaleSlowsTheSimulation) {
  auto fall = [](float scale) {
    Runner r;
    engine::Time::set_timeScale(scale);
    Rigidbody* rb = Box({0, 100, 0});
    r.Frames(50, kStep);  // one real second
    return 100 - rb->transform().position().y;
  };
  float full = fall(1.0f), half = fall(0.5f), none = fall(0.0f);
  EXPECT_NEAR(full, 4.9f, 0.15f);
  EXPECT_NEAR(half, full / 4, 0.1f) << "half the game time, a quarter of the fall";
  EXPECT_EQ(none, 0);
}

TEST(PhysicsBody, AutoSimulationOffWaitsForSimulate) {
  Runner r;
  Physics::set_autoSimulation(false);
  Rigidbody* rb = Box({0, 10, 0});
  r.Frames(10, kStep);
  EXPECT_EQ(rb->transform().position().y, 10);
  Physics::Simulate(0.1f);
  EXPECT_NEAR(rb->velocity().y, -0.981f, 1e-4f);
  EXPECT_LT(rb->transform().position().y, 10);
  engine::testing::LogCapture cap;
  Physics::Simulate(0);
  EXPECT_TRUE(cap.Contains("must be positive"));
}

TEST(PhysicsBody, SameInputsGiveTheSamePosesRunToRun) {
  auto run = [] {
    Runner r;
    Ground();
    std::vector<Rigidbody*> boxes;
    for (int i = 0; i < 20; ++i)
      boxes.push_back(Box({(i % 4) * 0.3f, 1.0f + i * 1.1f, (i % 3) * 0.25f}, "b"));
    r.Frames(150, kStep);
    boxes[0]->AddExplosionForce(8, {0, 0, 0}, 0, 1, ForceMode::VelocityChange);
    r.Frames(50, kStep);
    std::vector<float> poses;
    for (Rigidbody* b : boxes) {
      Vector3 p = b->transform().position();
      engine::Quaternion q = b->transform().rotation();
      poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return poses;
  };
  EXPECT_EQ(run(), run());
}

// A collapse of thousands of blocks joins the simulation over a few steps (a bounded number
// per step), in the order the bodies came; until then a block hangs where it stood.
TEST(PhysicsBody, ManyNewBodiesJoinOverTheNextSteps) {
  Runner r;
  Ground();
  Physics::set_autoSimulation(false);
  std::vector<Rigidbody*> boxes;
  for (int i = 0; i < 1500; ++i) boxes.push_back(Box({static_cast<float>(i % 50) * 2, 20, static_cast<float>(i / 50) * 2}));
  auto falling = [&] {
    int n = 0;
    for (Rigidbody* b : boxes) n += b->transform().position().y < 20 ? 1 : 0;
    return n;
  };
  // The step right after the burst builds none of them, so the frame that made them stays cheap.
  Physics::Simulate(0.02f);
  EXPECT_EQ(falling(), 0);
  Physics::Simulate(0.02f);
  EXPECT_EQ(falling(), 512);
  EXPECT_LT(boxes.back()->transform().position().y, 20.0001f);
  EXPECT_FALSE(boxes.back()->IsSleeping()) << "not simulated yet, so not asleep either";
  Physics::Simulate(0.02f);
  EXPECT_EQ(falling(), 1024);
  Physics::Simulate(0.02f);
  EXPECT_EQ(falling(), 1500);
  // A few new bodies join in the step after them, as before.
  Rigidbody* late = Box({0, 40, 0});
  Physics::Simulate(0.02f);
  EXPECT_LT(late->transform().position().y, 40.0f);
}
