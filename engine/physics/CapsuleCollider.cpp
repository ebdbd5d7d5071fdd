/*
 * Passes the capsule's fields to the serializer with their setters, adding a warning for an
 * invalid axis.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace engine {

ENGINE_COMPONENT(CapsuleCollider);

void CapsuleCollider::Serialize(Fields& f) {
  Collider::Serialize(f);
  f("center", center_, [this](Vector3 c) { set_center(c); });
  f("radius", radius_, [this](float r) { set_radius(r); });
  f("height", height_, [this](float h) { set_height(h); });
  f("direction", direction_, [this](int d) {
    if (d < 0 || d > 2)
      Log::Warning("CapsuleCollider '" + name() + "': direction " + std::to_string(d) +
                   " is not 0 (x), 1 (y) or 2 (z); keeping " + std::to_string(direction_));
    // Safe to call with a bad value: given 5, set_direction keeps the current axis, though it
    // still reports a change.
    set_direction(d);
  });
}

}  // namespace engine
