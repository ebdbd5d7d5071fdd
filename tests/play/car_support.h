#pragma once
// Shared set-up of the car tests: the game-services root with its switches, the touch input
// object, a car from its template, and a road.

#include <string>

#include "data/GameConfigManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/input/DragTranslate.h"
#include "engine/physics/BoxCollider.h"
#include "play/GameLogic.h"
#include "play/PlayerLogic.h"
#include "play/TaskManager.h"
#include "play/Tolvek_CarControllerV3.h"
#include "play/TouchInputManager.h"

namespace car_test {

struct Switches {
  bool itemMode = false;
  bool autoMove = true;
  bool hyperCasual = false;
};

// The services root with the tables loaded, without its start-up.
inline Korvane::GameConfigManager* Services(Switches s = {}) {
  engine::Application::SetResourcesPath(GIANTS_RESOURCES_DIR);
  auto* root = engine::GameObject::Create("Services")->AddComponent<Korvane::KorvaneGameCommercializationManager>();
  root->set_enabled(false);
  Korvane::GameConfigManager* c = root->GameConfigMgr.get();
  c->OnInit();
  c->SetEnablePlayerAssemble(s.itemMode);
  c->SetEnableCarOperationAutoMove(s.autoMove);
  c->SetEnableHyperCasualControl(s.hyperCasual);
  return c;
}

inline TouchInputManager* Touch() {
  engine::GameObject* o = engine::GameObject::Create("TouchInput");
  auto* drag = o->AddComponent<engine::DragTranslate>();
  drag->Use.ignoreStartedOverGui = false;
  auto* touch = o->AddComponent<TouchInputManager>();
  touch->DragTranslate = drag;
  return touch;
}

// The level's scene services with a task runner.
inline GameLogic* Level() {
  engine::GameObject* o = engine::GameObject::Create("GameLogic");
  auto* logic = o->AddComponent<GameLogic>();
  logic->taskMgr = engine::GameObject::Create("Tasks")->AddComponent<TaskManager>();
  return logic;
}

inline PlayerLogic* Car(engine::Vector3 at = {0, 0.6f, 0}, const std::string& path = "Korvane/Vehicle/PlayerCar1") {
  engine::Application::SetResourcesPath(GIANTS_RESOURCES_DIR);
  engine::Template t = engine::Resources::LoadTemplate(path);
  engine::GameObject* car = engine::Instantiate(t, at, engine::Quaternion::identity());
  return car ? car->GetComponent<PlayerLogic>() : nullptr;
}

// A straight road along +z with its top at y = 0.
inline engine::GameObject* Road(float length = 600, float width = 10) {
  engine::GameObject* g = engine::GameObject::Create("Road");
  g->transform().set_position({0, -0.5f, length / 2 - 20});
  g->AddComponent<engine::BoxCollider>()->set_size({width, 1, length});
  return g;
}

}  // namespace car_test
