#pragma once
// A task that carries an object to an on-screen point, turning and scaling it on the way.

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

class TaskMoveTo {
 public:
  using Finished = std::function<void(engine::GameObject*)>;

  // targetTrans: its x and y position are screen coordinates, its rotation the end rotation.
  TaskMoveTo(engine::GameObject* moveGO, engine::Transform* targetTrans, engine::Vector3 targetLocalScale,
             float moveTimeCfg, Finished processOnMoveFinished);

  void OnUpdate(float dt);
  // Only after a step: a task made with no time still lands and calls back once.
  bool IsFinished() const { return stepped_ && remainTime <= 0.0f; }

  engine::Ref<engine::GameObject> moveGO;
  engine::Vector3 srcPos;
  engine::Vector3 srcScale;
  engine::Ref<engine::Transform> targetTrans;
  engine::Vector3 targetLocalScale;
  float moveTimeCfg = 0.0f;
  Finished processOnMoveFinished;
  float remainTime = 0.0f;

 private:
  bool stepped_ = false;
};
