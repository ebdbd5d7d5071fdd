/*
 * Walks a character from joystick input, relative to the camera. Move does the work of one step:
 * it reads the stick, switches the animation when walking starts or stops, eases the speed, turns
 * the body and moves the controller. The heading and turning velocity persist between calls, so
 * each step continues from the last.
 */
#include "screens/SimpleCharacterController.h"

#include <cmath>

#include "core/flow/CameraManager.h"
#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/joystick/VirtualJoystick.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/SmoothDamp.h"
#include "engine/physics/CharacterController.h"
#include "engine/system/RandomSource.h"
#include "play/IngameManager.h"

namespace Korvane {

ENGINE_COMPONENT(SimpleCharacterController);

void SimpleCharacterController::Serialize(engine::Fields& f) {
  f("MoveSpeed", MoveSpeed);
  f("RotationSmoothTime", RotationSmoothTime);
  f("SpeedChangeRate", SpeedChangeRate);
  f("viewCamera", viewCamera);
}

void SimpleCharacterController::Awake() {
  animator_ = GetComponent<engine::Animator>();
  controller_ = GetComponent<engine::CharacterController>();
  AssignAnimationIDs();
}

void SimpleCharacterController::AssignAnimationIDs() { _animID = engine::Animator::StringToHash("id"); }

void SimpleCharacterController::OnAnimationEvent(const engine::AnimationEvent& animationEvent) {
  if (animationEvent.functionName == "OnFootstep") OnFootstep(animationEvent);
}

engine::VirtualJoystick* SimpleCharacterController::Joystick() {
  // The screen's joystick may come up after the walker (the garage scene loads first).
  if (!joystick)
    if (IngameManager* ingame = IngameManager::Instance())
      joystick = dynamic_cast<engine::VirtualJoystick*>(ingame->GetGarageViewJoyStick());
  return joystick.get();
}

// Prefers the assigned view camera, then the main camera. With neither, the stick is read against
// the world axes.
float SimpleCharacterController::CameraYaw() const {
  if (engine::Transform* view = viewCamera.get()) return view->eulerAngles().y;
  if (CameraManager* cameras = CameraManager::instance())
    if (engine::Transform* main = cameras->MainCameraTransform.get()) return main->eulerAngles().y;
  return 0.0f;
}

void SimpleCharacterController::Move() {
  const float dt = engine::Time::deltaTime();
  engine::Vector2 d;
  if (engine::VirtualJoystick* stick = Joystick()) d = stick->Direction();
  // Compares the squared length, so a stick within 0.00001 of centre counts as released.
  const bool input = d.x * d.x + d.y * d.y >= 1e-10f;
  const float targetSpeed = input ? MoveSpeed : 0.0f;

  engine::Animator* animator = animator_.get();
  // The animator is set only when the state changes; otherwise the random idle, 0 or 1, would be
  // picked anew on every resting step.
  if (input && !_moving) {
    _moving = true;
    if (animator) animator->SetInteger(_animID, 2);
  } else if (!input && _moving) {
    _moving = false;
    const int idle = engine::Random::value() <= 0.5f ? 1 : 0;
    if (animator) animator->SetInteger(_animID, idle);
  }

  engine::CharacterController* controller = controller_.get();
  engine::Vector3 velocity = controller ? controller->velocity() : engine::Vector3{};
  const float current = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
  if (current < targetSpeed - 0.1f || current > targetSpeed + 0.1f) {
    // From rest with a target of 4, a dt of 0.02 and a rate of 10, the step is 4 * 0.2 = 0.8. The
    // clamp keeps a long frame from overshooting.
    const float eased = current + (targetSpeed - current) * engine::Mathf::Clamp01(dt * SpeedChangeRate);
    _speed = static_cast<float>(std::nearbyint(static_cast<double>(eased) * 1000.0) / 1000.0);
  } else {
    _speed = targetSpeed;
  }

  if (input) {
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // With x first, atan2 measures from forward: stick right (1, 0) gives 90 degrees, and a camera
    // yaw of 90 makes it 180.
    _targetRotation = std::atan2(d.x / length, d.y / length) * engine::Mathf::Rad2Deg + CameraYaw();
    const float yaw = engine::SmoothDamp::Angle(transform().eulerAngles().y, _targetRotation, _rotationVelocity,
                                                RotationSmoothTime, dt);
    transform().set_rotation(engine::Quaternion::Euler({0.0f, yaw, 0.0f}));
  }

  // Movement follows the target heading, not the smoothed yaw. The heading is kept after release,
  // so the walker slows down along its last direction.
  const engine::Vector3 direction = engine::Quaternion::Euler({0.0f, _targetRotation, 0.0f}) * engine::Vector3{0, 0, 1};
  if (controller) controller->Move(direction * (_speed * dt));
}

}  // namespace Korvane
