#pragma once
// A track obstacle the car meets: it costs an unprotected car a hit and breaks. The brick
// wall and the crate break in their own ways.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
}

class PlayerLogic;

class ObstacleBase : public engine::Component {
 public:
  // The car's add-on items the obstacles ask about.
  static constexpr int kShovelID = 2;
  static constexpr int kShovel2ID = 7;

  // Scene value: played as the obstacle breaks, when set.
  engine::Ref<engine::ParticleSystem> DestructPS;

  // A trigger contact with the car began.
  virtual void OnHit(PlayerLogic* player);

  void Serialize(engine::Fields& f) override;

 protected:
  void PlayDestructPS();
};
