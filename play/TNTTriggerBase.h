#pragma once
// What the two kinds of TNT crate share: one explosion that breaks the giant's blocks in the
// crate's box and throws them up, then a chain that sets off the neighbouring crates 0.5 s apart.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"

class TNTTriggerBase : public engine::Component {
 public:
  static constexpr float power = 1000;
  static constexpr float timeChainCast = 0.5f;
  static constexpr int kMaxColliders = 256;

  engine::Ref<engine::BoxCollider> triggerRange;
  float sphereRadius = 0;
  bool isCasted = false;
  std::vector<engine::Ref<TNTTriggerBase>> tntNeighbors;
  engine::RoutineHandle crCastNeighborTNTs;
  engine::Ref<engine::GameObject> Visual;
  engine::Ref<engine::GameObject> ExplodeEffect;

  void DoCastExplosion();
  void DoCastNeighborTNTs();
  void FinishCastNeighborTNTs();

  void Serialize(engine::Fields& f) override;
  void Awake() override;
  void Start() override;

 protected:
  // Where the box's centre offset is added: the crate or the collider's own object.
  virtual engine::Vector3 BoxOrigin() const = 0;
  virtual bool IsSameKind(const engine::GameObject& other) const = 0;
  virtual engine::BoxCollider* FindTriggerRange() { return triggerRange.get(); }

 private:
  int QueryBox(int layerMask, bool withTriggers);
  engine::Routine CastNeighborTNTs();
  TNTTriggerBase* CrateOn(const engine::GameObject& object) const;

  std::vector<engine::Ref<engine::Collider>> colliders;
};
