/*
 * Sums the held direction keys into one step each frame and hands it to the character controller.
 */
#include "destruction/MyBasicFPC.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace Quillmoor::Global {

ENGINE_COMPONENT(MyBasicFPC);

void MyBasicFPC::Serialize(engine::Fields& f) {
  f("XSpeed", XSpeed);
  f("ZSpeed", ZSpeed);
}

void MyBasicFPC::Start() {
  controller = GetComponent<engine::CharacterController>();
  if (!controller) engine::Log::Warning("MyBasicFPC \"" + name() + "\": no CharacterController on the object; it stands still");
  engine::Cursor::set_lockState(engine::CursorLockMode::Locked);
}

void MyBasicFPC::Update() {
  using engine::Input;
  using engine::KeyCode;
  const engine::Transform& t = transform();
  // Steps add up, so opposite keys cancel, and W with D at the default speeds gives a diagonal of
  // about 0.028. No frame time is applied: at 60 frames a second, 0.02 is 1.2 units a second.
  if (Input::GetKey(KeyCode::A)) MoveVector = MoveVector - t.right() * ZSpeed;
  if (Input::GetKey(KeyCode::D)) MoveVector = MoveVector + t.right() * ZSpeed;
  if (Input::GetKey(KeyCode::W)) MoveVector = MoveVector + t.forward() * XSpeed;
  if (Input::GetKey(KeyCode::S)) MoveVector = MoveVector - t.forward() * XSpeed;
  if (engine::CharacterController* c = controller.get()) c->Move(MoveVector);
  // Without this reset the keys would add to the last frame's step and the object would speed up.
  MoveVector = {};
}

}  // namespace Quillmoor::Global
