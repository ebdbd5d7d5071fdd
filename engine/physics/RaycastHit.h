#pragma once
// One hit of a ray query.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Ref<Collider> collider;

  Rigidbody* rigidbody() const;
  Transform* transform() const;
};

}  // namespace engine
