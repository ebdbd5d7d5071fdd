#pragma once
// A trigger box along one side of the track: a car rubbing against it is pushed back toward
// the middle and loses its sideways slide and its yaw spin.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Rigidbody;
}

class Quon_BarrierCollisionProtector : public engine::Component {
 public:
  enum class CollisionSide { Left = 0, Right = 1 };

  static constexpr float kPush = 50;  // m/s² sideways, rad/s² of yaw

  CollisionSide collisionSide = CollisionSide::Left;

  // The car being protected: the first found after each activation of a car.
  engine::Ref<engine::Rigidbody> playerRigid;
  engine::Ref<engine::Transform> playerTransform;
  engine::Vector3 forwardXZ;
  engine::Vector3 playerForwardXZ;
  engine::Vector3 playerRigidVelocity;
  engine::Vector3 playerAngularVelocity;

  // A car was activated: the next contact finds it.
  void OnRefreshPlayer(int playerIndex);

  void Serialize(engine::Fields& f) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerStay(engine::Collider& other) override;

 private:
  int activePlayerHandle_ = 0;
};
