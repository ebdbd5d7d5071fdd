#include "engine/physics/CapsuleCollider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace engine {

ENGINE_COMPONENT(CapsuleCollider);

void CapsuleCollider::Serialize(Fields& f) {
  Collider::Serialize(f);
  Vector3 c = center_;
  float r = radius_, h = height_;
  int d = direction_;
  f("center", c);
  f("radius", r);
  f("height", h);
  f("direction", d);
  if (c != center_) set_center(c);
  if (r != radius_) set_radius(r);
  if (h != height_) set_height(h);
  if (d != direction_) {
    if (d < 0 || d > 2)
      Log::Warning("CapsuleCollider '" + name() + "': direction " + std::to_string(d) +
                   " is not 0 (x), 1 (y) or 2 (z); keeping " + std::to_string(direction_));
    set_direction(d);
  }
}

}  // namespace engine
