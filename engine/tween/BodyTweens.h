#pragma once
// Tweens that move a rigid body through the simulation (MovePosition and MoveRotation), so a
// kinematic body pushes what it meets. They run on the physics clock unless told otherwise.

#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {
class Rigidbody;
}

namespace engine::tween {

Tween BodyMove(Rigidbody& body, Vector3 worldPosition, float seconds);
// Adds a turn of `localEuler` degrees about the body's own axes; a restart loop turns on
// from where the last pass ended.
Tween BodyRotateBy(Rigidbody& body, Vector3 localEuler, float seconds);

}  // namespace engine::tween
