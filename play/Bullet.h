#pragma once
// The gun's projectile: flies straight at constant speed, kinematically, until its lifetime ends.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Rigidbody;
}

class Bullet : public engine::Component {
 public:
  float LifeTime = 2;        // s
  float Speed = 40;          // m/s
  float SpawnInterval = 0.2f;  // s between the gun's shots
  engine::Ref<engine::Rigidbody> Rigid;

  float lifeTimeElapsed = 0;
  bool isMoving = false;
  engine::Vector3 velocity;

  void Init(engine::Vector3 spawnPos, engine::Vector3 spawnDir);
  void KillSelf();

  void Serialize(engine::Fields& f) override;
  void Awake() override;
  void FixedUpdate() override;
};
