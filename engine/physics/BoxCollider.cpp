#include "engine/physics/BoxCollider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace engine {

ENGINE_COMPONENT(BoxCollider);

void BoxCollider::Serialize(Fields& f) {
  Collider::Serialize(f);
  Vector3 c = center_, s = size_;
  f("center", c);
  f("size", s);
  if (c != center_) set_center(c);
  if (s != size_) set_size(s);
}

}  // namespace engine
