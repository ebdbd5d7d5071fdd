#pragma once
// The tower sweeps a laser from its top across the road; its body's fall wins the level and
// switches the laser off.

#include "destruction/GiantBehaviour.h"

class EiffelTower : public GiantBehaviour {
 public:
  engine::Ref<engine::GameObject> HeadLaser;
  engine::Ref<Quillmoor::Brakka::BlockDestructionParent> Body;  // the winning part
  engine::Ref<engine::Transform> HeadTargetStart;                // moved to where the beam aims
  float Amplitude = 1;
  bool EnableLaser = true;

  // The laser is active exactly when `enable` and EnableLaser are both on.
  void EnableBattleState(bool enable);
  // Named for the head, as the other giants' win handlers are, but hooked to Body.
  void HandleHeadBreak();

  void Serialize(engine::Fields& f) override;
  void Awake() override;
  void Update() override;

 protected:
  void Listen() override;
};
