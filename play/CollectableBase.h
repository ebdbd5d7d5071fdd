#pragma once
// Pickups on the track: collected by the car that touches them, and back for the next car
// when their rule says so.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ResourceRef.h"

class PlayerLogic;

namespace Korvane {

enum class RespawnRule { Respawn_Level = 0, Respawn_Car = 1 };

class CollectableBase : public engine::Component {
 public:
  RespawnRule respawnRule = RespawnRule::Respawn_Level;

  virtual void OnCollect(PlayerLogic& player) = 0;
  virtual void DoRespawn() = 0;

  // The run's car-activation event, car index i.
  void OnActivePlayer(int playerIndex);

  void Serialize(engine::Fields& f) override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  // One subscription for the pickup's life: a hidden pickup still has to come back.
  int activeHandle_ = 0;
  bool subscribed_ = false;
};

class CollectableNos : public CollectableBase {
 public:
  void OnCollect(PlayerLogic& player) override;
  void DoRespawn() override;
};

class CollectableBullet : public CollectableBase {
 public:
  engine::ResourceRef BulletTemplate;  // the bullet template loaded into the gun

  void OnCollect(PlayerLogic& player) override;
  void DoRespawn() override;
  void Serialize(engine::Fields& f) override;
};

}  // namespace Korvane
