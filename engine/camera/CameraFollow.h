#pragma once
// The body stage of a virtual camera: keeps it at an offset from the camera's follow target.

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class FollowBinding {
  WorldSpace,   // the offset is in world axes
  TargetLocal,  // the offset turns with the target
};

class CameraFollow : public Component {
 public:
  Vector3 followOffset{0, 5, -10};
  FollowBinding bindingMode = FollowBinding::TargetLocal;
  // About the time to close two thirds of a gap, in seconds; 0 keeps the camera rigid.
  float damping = 0;

  // Where the camera goes this frame from `current`; `snap` skips the damping.
  Vector3 Place(const Transform& target, Vector3 current, float deltaTime, bool snap) const;

  void Serialize(Fields& f) override;
};

}  // namespace engine
