/*
 * Each step moves an object towards the world point under a screen position, while turning and
 * scaling it to its end pose. The point is recomputed every time, so it follows the camera.
 */
#include "play/TaskMoveTo.h"

#include <algorithm>
#include <utility>

#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "play/GameLogic.h"

using engine::Vector3;

TaskMoveTo::TaskMoveTo(engine::GameObject* go, engine::Transform* target, Vector3 scale, float time,
                       Finished finished)
    : moveGO(go),
      targetTrans(target),
      targetLocalScale(scale),
      moveTimeCfg(time),
      processOnMoveFinished(std::move(finished)),
      remainTime(time) {
  if (go) {
    srcPos = go->transform().position();
    srcScale = go->transform().localScale();
  }
}

void TaskMoveTo::OnUpdate(float dt) {
  stepped_ = true;
  remainTime -= dt;
  // A zero duration lands at once instead of dividing by zero.
  const float t = moveTimeCfg > 0.0f ? 1.0f - std::min(remainTime / moveTimeCfg, 1.0f) : 1.0f;
  const float clamped = std::clamp(t, 0.0f, 1.0f);
  engine::GameObject* go = moveGO.get();
  engine::Transform* target = targetTrans.get();
  if (go && target) {
    engine::Transform& tr = go->transform();
    GameLogic* logic = GameLogic::Instance();
    engine::Camera* cam = logic ? logic->Main.get() : nullptr;
    if (!cam) cam = engine::Camera::main();
    if (cam) {
      // The target's position is read as screen x and y; the depth is fixed at 0.4 and its own z
      // is not used.
      const Vector3 screen = target->position();
      const Vector3 point = cam->ScreenToWorldPoint({screen.x, screen.y, 0.4f});
      const Vector3 now = tr.position();
      // The blend starts from the current position, not srcPos, so the approach speeds up. With a
      // 1 s duration and 0.25 s steps, 75%, 37.5%, 9.4% and 0% of the way remain.
      tr.set_position(now + (point - now) * clamped);
    }
    tr.set_rotation(engine::Quaternion::Slerp(tr.rotation(), target->rotation(), clamped));
    // The scale blends from the stored start value, so unlike the position it changes linearly
    // with time.
    tr.set_localScale(srcScale + (targetLocalScale - srcScale) * clamped);
  }
  // The object passed here can be null if it was destroyed on the way.
  if (remainTime <= 0.0f && processOnMoveFinished) processOnMoveFinished(moveGO.get());
}
