#pragma once
// Switching and aiming the giants' hazard objects (laser beams, the missile launcher).

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// Turns `laser` so that its forward axis points from its position to `point`. A point on the
// laser itself gives no direction: the laser keeps its rotation and false is answered.
bool AimAt(engine::Transform& laser, engine::Vector3 point);

// Turns `object` to look along `direction`; a zero direction leaves it as it is (false).
bool LookAlong(engine::Transform& object, engine::Vector3 direction);

// Moves `target` to world x = `x` (its y and z stay) and aims `laser` at it; either may be unset.
void SweepAlongWorldX(const engine::Ref<engine::Transform>& target, const engine::Ref<engine::GameObject>& laser,
                      float x);

// Shows or hides a hazard object; an unset one is skipped.
void SetHazardActive(const engine::Ref<engine::GameObject>& hazard, bool active);
