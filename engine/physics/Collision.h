#pragma once
// What a component learns about a contact with another collider.

#include <array>

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point;
  Vector3 normal;  // points away from the other collider, towards this one
  float separation = 0;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  static constexpr int kMaxContacts = 4;

  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other collider's body, if any
  Vector3 relativeVelocity;        // the other side's velocity relative to this side
  Vector3 impulse;                 // total impulse the solver applied this step
  int contactCount = 0;
  std::array<ContactPoint, kMaxContacts> contacts{};

  GameObject* gameObject() const;
  Transform* transform() const;
  const ContactPoint& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
};

}  // namespace engine
