#pragma once
// Launches a missile from its spawn point on an arc toward its target point every interval,
// while its object is active; the giant's behaviour switches it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ResourceRef.h"

class MissileLauncher : public engine::Component {
 public:
  // Scene values.
  engine::ResourceRef MissilePrefab;
  engine::Ref<engine::Transform> MissileSpawnTrans;
  engine::Ref<engine::Transform> MissileRefTargetTrans0;
  float OffsetHeight2Start = 0;  // the arc's top above the launch height
  float LaunchTimeInterval = 0;  // s

  // Run time.
  float LaunchTimeElapsed = 0;

  // A missile's flight ended: it goes.
  void OnMissileLifeFinish(engine::GameObject* missile);

  void Serialize(engine::Fields& f) override;
  void Update() override;

 private:
  void Launch();
};
