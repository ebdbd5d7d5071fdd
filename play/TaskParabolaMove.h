#pragma once
// A task that flies an object along a ballistic arc for its whole life time.

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class TaskParabolaMove {
 public:
  using Finished = std::function<void(engine::GameObject*)>;

  // The arc's top is offset2Start above the start (the start itself when offset2Start <= 0).
  TaskParabolaMove(engine::GameObject* moveGO, engine::Vector3 dest, float offset2Start,
                   Finished processOnMoveFinished = {});

  void OnUpdate(float dt);
  bool IsFinished() const { return lifeTime <= durationTime; }

  engine::Ref<engine::GameObject> moveGO;
  float offsetHeight = 0.0f;
  Finished processOnMoveFinished;
  float gravity = -9.81f;
  engine::Vector3 position;
  engine::Vector3 dest;
  engine::Vector3 velocity;
  float lifeTime = 10.0f;
  float durationTime = 0.0f;
};
