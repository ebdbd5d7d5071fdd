#pragma once
// A missile on its arc from the launcher: it spins as it flies and bursts on the road or a car,
// hiding itself; the launcher's flight task keeps it until its life ends.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ResourceRef.h"
#include "engine/math/Quaternion.h"

class Missile : public engine::Component {
 public:
  // Scene values.
  float rotateVelocity = 0;  // turns per second
  engine::ResourceRef BombParticlePrefab;

  // Run time.
  engine::Quaternion initRotation;
  float rotateAngle = 0;  // degrees
  engine::Ref<engine::GameObject> BombParticle;

  void Serialize(engine::Fields& f) override;
  void Awake() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnDestroy() override;
};
