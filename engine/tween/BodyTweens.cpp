/*
 * Builds tweens that drive a rigid body on the physics clock. Both public functions give BodyTween
 * a read and a write function: the node's begin stores the starting value with the first, and its
 * apply passes that value and the progress to the second.
 */
#include "engine/tween/BodyTweens.h"

#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenNode.h"

namespace engine::tween {
namespace {

// Starts are read from the Transform: a body just placed there has not been synchronised yet.
template <class T, class Read, class Write>
Tween BodyTween(Rigidbody& body, float seconds, bool rebase, Read read, Write write) {
  auto node = std::make_shared<tween_detail::ValueNode>();
  // The negated comparison also catches NaN, which `seconds < 0` would let through.
  if (!(seconds >= 0) || !std::isfinite(seconds)) {
    Log::Warning("tween: bad rigid-body tween length " + std::to_string(seconds) + "; using 0");
    seconds = 0;
  }
  node->duration = seconds;
  node->clock = TweenClock::Physics;
  node->rebaseOnRestart = rebase;
  // Held by both lambdas, so apply starts from the value that begin read.
  auto start = std::make_shared<T>();
  Ref<Rigidbody> b(&body);
  node->begin = [b, start, read] {
    if (b) *start = read(*b);
  };
  node->apply = [b, start, write](float p) {
    if (b) write(*b, *start, p);
  };
  node->Link(&body);
  TweenManager::Get().Add(node);
  return Tween(std::move(node));
}

}  // namespace

Tween BodyMove(Rigidbody& body, Vector3 worldPosition, float seconds) {
  return BodyTween<Vector3>(
      body, seconds, false, [](Rigidbody& r) { return r.transform().position(); },
      [worldPosition](Rigidbody& r, Vector3 s, float p) {
        // Unclamped, so a progress above 1, as a back curve gives, carries the body past the
        // target.
        r.MovePosition(Vector3::LerpUnclamped(s, worldPosition, p));
      });
}

Tween BodyRotateBy(Rigidbody& body, Vector3 localEuler, float seconds) {
  return BodyTween<Quaternion>(
      body, seconds, true, [](Rigidbody& r) { return r.transform().rotation(); },
      [localEuler](Rigidbody& r, Quaternion s, float p) {
        // Scaling the angles before the conversion keeps long turns whole: 360 degrees at p = 0.5
        // is a turn of 180, whereas blending between the two equal end rotations would not move.
        r.MoveRotation((s * Quaternion::Euler(localEuler * p)).Normalized());
      });
}

}  // namespace engine::tween
