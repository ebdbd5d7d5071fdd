/*
 * Computes where a camera should stand relative to its target: an offset in world axes or turned
 * with the target, approached gradually when damping is set. Place keeps no state, so the caller
 * passes in the current position each time.
 */
#include "engine/camera/CameraFollow.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace engine {

ENGINE_ENUM_NAMES(FollowBinding, {FollowBinding::WorldSpace, "WorldSpace"},
                  {FollowBinding::TargetLocal, "TargetLocal"})
ENGINE_COMPONENT(CameraFollow);

void CameraFollow::Serialize(Fields& f) {
  f("followOffset", followOffset);
  f("bindingMode", bindingMode);
  f("damping", damping);
}

Vector3 CameraFollow::Place(const Transform& target, Vector3 current, float deltaTime,
                            bool snap) const {
  Vector3 offset = bindingMode == FollowBinding::WorldSpace ? followOffset
                                                             : target.rotation() * followOffset;
  Vector3 desired = target.position() + offset;
  // Written as negated comparisons so that NaN also goes straight to the desired position, and the
  // division below never sees a zero damping.
  if (snap || !(damping > 0) || !(deltaTime > 0)) return desired;
  // Frame-rate independent: the same share of the gap closes per second at any step.
  float keep = std::exp(-deltaTime / damping);
  // keep is the share of the gap left over, so the lerp runs from desired back towards current.
  // With damping 0.5, one step of 0.5 s keeps about 0.37, and two steps of 0.25 s keep 0.61 x
  // 0.61, the same.
  return Vector3::LerpUnclamped(desired, current, keep);
}

}  // namespace engine
