#pragma once
// The add-on item kinds with behaviour of their own beyond absorbing a hit.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ResourceRef.h"
#include "play/AssembleItemBase.h"

namespace engine {
class Animator;
class BoxCollider;
class GameObject;
}  // namespace engine
class Bullet;

// Flames while the car boosts.
class AssembleItemRocket : public AssembleItemBase {
 public:
  engine::Ref<engine::GameObject> AcceleratePss;
  engine::Ref<engine::GameObject> AcceleratePss1;  // optional

  void EnableItem(bool enable) override;
  void EnableNosAccelerate(bool enable) override;
  void Serialize(engine::Fields& f) override;
};

// A wing whose collider comes on after the first launch ramp.
class AssembleItemWing : public AssembleItemBase {
 public:
  engine::Ref<engine::BoxCollider> wingCollider;

  void EnableItem(bool enable) override;
  void DoLaunch() override;
  void Serialize(engine::Fields& f) override;
  void Awake() override;
};

// A glove that swings once the car drives.
class AssembleItemGlove : public AssembleItemBase {
 public:
  engine::Ref<engine::Animator> animator;

  void DoActivatePlayer() override;
  void Awake() override;
};

class AssembleItemDrill : public AssembleItemBase {};

// A shovel that throws up particles while the car flies.
class AssembleItemShovel2 : public AssembleItemBase {
 public:
  engine::Ref<engine::GameObject> particleGO;

  void EnablePlayerOnGround(bool isGrounded) override;
  void Serialize(engine::Fields& f) override;
};
