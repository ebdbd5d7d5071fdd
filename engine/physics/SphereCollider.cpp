#include "engine/physics/SphereCollider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace engine {

ENGINE_COMPONENT(SphereCollider);

void SphereCollider::Serialize(Fields& f) {
  Collider::Serialize(f);
  Vector3 c = center_;
  float r = radius_;
  f("center", c);
  f("radius", r);
  if (c != center_) set_center(c);
  if (r != radius_) set_radius(r);
}

}  // namespace engine
