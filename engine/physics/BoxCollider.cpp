/*
 * Passes the box's fields to the serializer with their setters, so values applied that way also
 * report a shape change.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace engine {

ENGINE_COMPONENT(BoxCollider);

void BoxCollider::Serialize(Fields& f) {
  Collider::Serialize(f);
  f("center", center_, [this](Vector3 c) { set_center(c); });
  f("size", size_, [this](Vector3 s) { set_size(s); });
}

}  // namespace engine
