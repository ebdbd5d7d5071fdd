// One physics step with 2,000 boxes resting (asleep on the ground) and 2,000 falling (a
// giant collapsing).

#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Runner.h"

namespace {

constexpr int kBoxes = 2000;

// Each box is created at its final height, so the flag alone decides whether the scene starts in
// contact with the ground or in the air.
void Scene(bool resting) {
  engine::GameObject* ground = engine::GameObject::Create("Ground");
  // A height of 1 centred at -0.5 puts the ground's top face at y = 0, the level the box heights
  // below are measured from.
  ground->transform().set_position({0, -0.5f, 0});
  ground->AddComponent<engine::BoxCollider>()->set_size({400, 1, 400});
  for (int i = 0; i < kBoxes; ++i) {
    engine::GameObject* b = engine::GameObject::Create("Block");
    // Fills rows of 45 at a 1.5 pitch: box 100 is column 10, row 2, so x = 15 and z = 3. The last
    // box stays within 66 on both axes, well inside the ground's 200 half-width.
    float x = static_cast<float>(i % 45) * 1.5f, z = static_cast<float>(i / 45) * 1.5f;
    // Falling boxes start at heights 5 to 11, by i % 7.
    b->transform().set_position({x, resting ? 0.5f : 5.0f + static_cast<float>(i % 7), z});
    b->AddComponent<engine::BoxCollider>();
    b->AddComponent<engine::Rigidbody>()->set_mass(10);
  }
}

void BM_StepResting(benchmark::State& state) {
  engine::testing::Runner r;
  Scene(true);
  engine::Physics::set_autoSimulation(false);
  for (int i = 0; i < 200; ++i) engine::Physics::Simulate(0.02f);  // settle and sleep
  for (auto _ : state) engine::Physics::Simulate(0.02f);
}
BENCHMARK(BM_StepResting)->Unit(benchmark::kMicrosecond);

void BM_StepFalling(benchmark::State& state) {
  engine::testing::Runner r;
  Scene(false);
  engine::Physics::set_autoSimulation(false);
  engine::Physics::Simulate(0.02f);  // first step builds the bodies
  for (auto _ : state) {
    // Runs inside the timed loop, so its cost is part of the result.
    engine::Physics::set_gravity({0, -9.81f, 0});  // wakes every body, keeps them falling
    engine::Physics::Simulate(0.02f);
  }
}
BENCHMARK(BM_StepFalling)->Unit(benchmark::kMicrosecond);

}  // namespace
