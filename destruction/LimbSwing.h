#pragma once
// The swing of a giant's limb between two authored poses (a sword, a raised arm).

namespace engine {
class Transform;
}

// 0 -> 1 -> 0 over 2/k seconds of `t`: 1 - |((k t) mod 2) - 1|.
float SwingPhase(float t, float k);

// Places `pivot` at phase p between the poses: rotation by spherical, position by linear
// interpolation, both in world space.
void SwingPivot(engine::Transform& pivot, const engine::Transform& begin, const engine::Transform& end, float p);
