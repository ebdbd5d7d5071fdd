// Accessors of the physics value types that need the component classes.

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Null when the hit has no collider, and also when that collider belongs to no body.
Rigidbody* RaycastHit::rigidbody() const {
  Collider* c = collider.get();
  return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
  Collider* c = collider.get();
  if (!c) return nullptr;
  // The body comes first, so a hit on a child collider yields the transform of the whole moving
  // object.
  if (Rigidbody* rb = c->attachedRigidbody()) return &rb->transform();
  return &c->transform();
}

GameObject* Collision::gameObject() const {
  // Same preference as for a ray hit, but using the body stored in the collision.
  if (rigidbody) return &rigidbody->gameObject();
  return collider ? &collider->gameObject() : nullptr;
}

Transform* Collision::transform() const {
  GameObject* go = gameObject();
  return go ? &go->transform() : nullptr;
}

}  // namespace engine
