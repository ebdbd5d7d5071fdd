#pragma once
// The garage walker: the garage screen's joystick turns and walks it through its character
// controller, and its animator switches between the walk and two idle poses.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/animation/AnimationEvent.h"

namespace engine {
class Animator;
class CharacterController;
class Transform;
class VirtualJoystick;
}  // namespace engine

namespace Korvane {

class SimpleCharacterController : public engine::Component, public engine::IAnimationEventReceiver {
 public:
  float MoveSpeed = 2.0f;            // units per second
  float RotationSmoothTime = 0.12f;  // seconds
  float SpeedChangeRate = 10.0f;
  // The camera whose yaw turns the joystick's directions; unset, the main camera.
  engine::Ref<engine::Transform> viewCamera;

  engine::Ref<engine::VirtualJoystick> joystick;

  float speed() const { return _speed; }
  float targetRotation() const { return _targetRotation; }
  bool moving() const { return _moving; }

  void Move();
  void OnFootstep(const engine::AnimationEvent&) {}
  void AssignAnimationIDs();

  void Serialize(engine::Fields& f) override;
  void Awake() override;
  void Update() override { Move(); }
  void OnAnimationEvent(const engine::AnimationEvent& animationEvent) override;

 private:
  engine::VirtualJoystick* Joystick();
  float CameraYaw() const;

  float _speed = 0;
  float _targetRotation = 0;
  float _rotationVelocity = 0;
  int _animID = 0;
  bool _moving = false;
  engine::Ref<engine::Animator> animator_;
  engine::Ref<engine::CharacterController> controller_;
};

}  // namespace Korvane
