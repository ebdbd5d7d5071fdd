#pragma once
// Making tweens: values, transforms, empty timers and sequences. Each starts on its own and
// answers a handle; see Tween for the settings and Sequence for timelines.

#include <functional>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {
class Transform;
}

namespace engine::tween {

// `onValue` gets every step's value, the end value last. Lengths below 0 count as 0.
Tween Float(float from, float to, float seconds, std::function<void(float)> onValue);
// Rounded to the nearest integer.
Tween Int(int from, int to, float seconds, std::function<void(int)> onValue);
Tween Vector(Vector3 from, Vector3 to, float seconds, std::function<void(Vector3)> onValue);
Tween Color(engine::Color from, engine::Color to, float seconds,
            std::function<void(engine::Color)> onValue);
// From whatever `get` answers when the tween starts, to `to`.
Tween To(std::function<float()> get, std::function<void(float)> set, float to, float seconds);
// Changes nothing: a timer for OnComplete, or a gap in a sequence.
Tween Delay(float seconds);

// Transform tweens go from where the transform is when they start.
Tween Move(Transform& target, Vector3 worldPosition, float seconds);
Tween LocalMove(Transform& target, Vector3 localPosition, float seconds);
// To a world rotation given as Euler degrees, turning the short way.
Tween Rotate(Transform& target, Vector3 worldEuler, float seconds);
// To an absolute local rotation given as Euler degrees, turning the short way.
Tween LocalRotate(Transform& target, Vector3 localEuler, float seconds);
Tween Scale(Transform& target, Vector3 localScale, float seconds);

Sequence NewSequence();

}  // namespace engine::tween
