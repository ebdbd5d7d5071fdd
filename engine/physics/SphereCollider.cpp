/*
 * Saves and loads the sphere's fields after the base collider's, loading through the setters so
 * that ShapeChanged runs.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace engine {

ENGINE_COMPONENT(SphereCollider);

void SphereCollider::Serialize(Fields& f) {
  Collider::Serialize(f);
  f("center", center_, [this](Vector3 c) { set_center(c); });
  f("radius", radius_, [this](float r) { set_radius(r); });
}

}  // namespace engine
