// Authored fields of the surface material.

#include "engine/core/Fields.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

void PhysicMaterial::Serialize(Fields& f) {
  f("name", name);
  f("dynamicFriction", dynamicFriction);
  f("staticFriction", staticFriction);
  f("bounciness", bounciness);
}

}  // namespace engine
