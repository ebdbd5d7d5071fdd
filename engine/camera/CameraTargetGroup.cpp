/*
 * Averages the positions of weighted targets and moves the group's own object there. Enabling adds
 * the group to the camera director and disabling removes it. Targets that are unset or lack a
 * positive weight count for nothing.
 */
#include "engine/camera/CameraTargetGroup.h"

#include "engine/camera/CameraDirector.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace engine {

ENGINE_COMPONENT(CameraTargetGroup);

void CameraTargetGroup::Target::Serialize(Fields& f) {
  f("target", target);
  f("weight", weight);
  f("radius", radius);
}

void CameraTargetGroup::Serialize(Fields& f) { f("targets", targets); }

bool CameraTargetGroup::IsEmpty() const {
  for (const Target& t : targets)
    if (t.target && t.weight > 0) return false;
  return true;
}

// Weights 1 at x = 0 and 3 at x = 8 give 24 / 4 = 6.
Vector3 CameraTargetGroup::Centre() const {
  Vector3 sum;
  float weights = 0;
  for (const Target& t : targets) {
    if (!t.target || !(t.weight > 0)) continue;
    sum += t.target->position() * t.weight;
    weights += t.weight;
  }
  return weights > 0 ? sum / weights : transform().position();
}

void CameraTargetGroup::Refresh() {
  // With no usable target the object stays where it last was.
  if (!IsEmpty()) transform().set_position(Centre());
}

void CameraTargetGroup::OnEnable() { CameraDirector::Get().Add(*this); }
void CameraTargetGroup::OnDisable() { CameraDirector::Get().Remove(*this); }

}  // namespace engine
