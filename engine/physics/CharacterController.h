#pragma once
// A kinematic upright capsule moved by Move: it slides along the colliders it meets, climbs
// steps up to stepOffset and stays on the ground it walks on. It adds no gravity of its own
// and is no collider itself: give its object a kinematic Rigidbody and a collider when
// triggers must see it (its own object's colliders never block it).

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

enum CollisionFlags : unsigned {
  kCollidedNone = 0,
  kCollidedSides = 1u << 0,
  kCollidedAbove = 1u << 1,
  kCollidedBelow = 1u << 2,
};

class CharacterController : public Component {
 public:
  float height = 2.0f;  // end to end
  float radius = 0.5f;
  Vector3 center;  // of the capsule, in the object's unrotated local space
  float stepOffset = 0.3f;
  float slopeLimit = 45.0f;  // degrees; steeper ground counts as a wall
  float skinWidth = 0.02f;   // the gap kept to what it touches

  // Moves the object by `motion` (world units), as far as the world lets it.
  unsigned Move(Vector3 motion);
  // Standing on walkable ground after the last move.
  bool isGrounded() const { return grounded_; }
  unsigned collisionFlags() const { return flags_; }
  // The last move's displacement over the frame time.
  Vector3 velocity() const { return velocity_; }

  void Serialize(Fields& f) override;

 private:
  unsigned flags_ = kCollidedNone;
  bool grounded_ = false;
  Vector3 velocity_;
};

}  // namespace engine
