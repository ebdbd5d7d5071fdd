#pragma once
// Spreads a scene's preparation over frames within a per-frame budget, and holds up the game
// manager's start-up until it is done.

#include <vector>

#include "core/flow/GameManager.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Korvane {

class Prewarm : public engine::Component, public GameManager::IDependency {
 public:
  int skipSteps = 2;
  float timeAllotted = 50;  // milliseconds per frame
  std::vector<engine::Ref<engine::GameObject>> roots;
  std::vector<engine::Ref<engine::Component>> preAwake;  // each an IPreAwake
  int preAwakeCallcount = 0;

  static constexpr int MaxCallCount = 1000;

  bool IsReady() override { return false; }
  bool Step() { return StepPreAwake() || StepActivate(); }
  bool StepPreAwake();
  bool StepActivate();

  void Serialize(engine::Fields& f) override;
  void OnEnable() override { GameManager::SubscribeDependency(this); }
  void OnDisable() override { GameManager::UnsubscribeDependency(this); }
  void OnDestroy() override { GameManager::UnsubscribeDependency(this); }
  void Update() override;
};

}  // namespace Korvane
