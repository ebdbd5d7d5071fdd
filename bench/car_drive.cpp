// A level with the car driving down a long road and a standing giant of 5,000 blocks: one
// physics step alone (Bullet's step and the contacts it reports), and one whole frame (the
// fixed step with the car controller, the components, the contacts and the render list).
// The whole frame less the step is the game code's own cost.

#include <benchmark/benchmark.h>

#include "data/GameConfigManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/core/Application.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/input/DragTranslate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "play/PlayerLogic.h"
#include "play/Tolvek_CarControllerV3.h"
#include "play/TouchInputManager.h"
#include "tests/destruction/GiantScene.h"

namespace {

// 25 x 20 x 10 blocks, well beyond the car's reach.
struct DrivingLevel {
  giant_test::GiantScene giant;
  PlayerLogic* car = nullptr;

  DrivingLevel() {
    engine::Application::SetResourcesPath(GIANTS_RESOURCES_DIR);
    auto* root = engine::GameObject::Create("Services")->AddComponent<Korvane::KorvaneGameCommercializationManager>();
    root->set_enabled(false);
    root->GameConfigMgr->OnInit();
    root->GameConfigMgr->SetEnableCarOperationAutoMove(true);
    engine::GameObject* touch = engine::GameObject::Create("TouchInput");
    touch->AddComponent<TouchInputManager>()->DragTranslate = touch->AddComponent<engine::DragTranslate>();
    engine::GameObject* road = engine::GameObject::Create("Road");
    road->transform().set_position({0, -0.5f, 1000});
    road->AddComponent<engine::BoxCollider>()->set_size({20, 1, 2200});
    giant.AddPart({.name = "Giant", .sizes = {25, 20, 10}, .position = {30, 0.5f, 1000}});
    giant.Branch(giant.parts[0]);
    giant.Start();
    engine::GameObject* o = engine::Instantiate(engine::Resources::LoadTemplate("Korvane/Vehicle/PlayerCar1"),
                                                engine::Vector3{0, 0.6f, 0}, engine::Quaternion::identity());
    car = o->GetComponent<PlayerLogic>();
    car->ActivePlayer();
    giant.runner.Frames(150, 0.02);  // started and up to speed
  }

  // Back to the start of the road, still driving, once it nears the end.
  void KeepOnTheRoad(benchmark::State& state) {
    if (car->transform().position().z < 1900) return;
    state.PauseTiming();
    engine::Vector3 v = car->rigid->velocity();
    car->transform().set_position({0, 0.6f, 0});
    car->rigid->set_velocity(v);
    state.ResumeTiming();
  }
};

void BM_PhysicsStepCarAndGiant(benchmark::State& state) {
  DrivingLevel level;
  engine::Physics::set_autoSimulation(false);
  for (auto _ : state) {
    engine::Physics::Simulate(0.02f);
    level.KeepOnTheRoad(state);
  }
  state.counters["blocks"] = static_cast<double>(level.giant.host->InitBlockChildCount());
}
BENCHMARK(BM_PhysicsStepCarAndGiant)->Unit(benchmark::kMicrosecond);

void BM_FrameCarAndGiant(benchmark::State& state) {
  DrivingLevel level;
  for (auto _ : state) {
    level.giant.runner.Frame(0.02);
    level.KeepOnTheRoad(state);
  }
  state.counters["kmh"] = level.car->carController->speed;
}
BENCHMARK(BM_FrameCarAndGiant)->Unit(benchmark::kMicrosecond);

}  // namespace
