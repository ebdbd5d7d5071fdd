/*
 * Adds each frame's mouse movement, scaled per axis, to the object's local rotation, then removes
 * the roll.
 */
#include "destruction/CameraMoveWithMouse.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace Quillmoor::Global {

ENGINE_COMPONENT(CameraMoveWithMouse);

void CameraMoveWithMouse::Serialize(engine::Fields& f) {
  f("XSensitivity", XSensitivity);
  f("YSensitivity", YSensitivity);
}

void CameraMoveWithMouse::Update() {
  engine::Transform& t = transform();
  t.Rotate({-XSensitivity * engine::Input::GetAxis("Mouse Y"), YSensitivity * engine::Input::GetAxis("Mouse X"), 0});
  const engine::Vector3 e = t.localEulerAngles();  // each in [0, 360)
  // Combined pitch and yaw turns build up roll, so z is zeroed after every turn.
  t.set_localEulerAngles({e.x, e.y, 0});
}

}  // namespace Quillmoor::Global
