#pragma once
// The helper tank's gun: while the tank drives it sweeps its barrel along the level's aim line
// on the giant, from one end to the other and back, firing a shell at every aim point.

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ResourceRef.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

class Tank : public engine::Component {
 public:
  static constexpr float kShotDelay = 0.01f;  // s from the end of a turn to its shot

  // Scene values.
  engine::ResourceRef ShellTemplate;
  engine::Ref<engine::Transform> BarrelRotateAnchor;  // aim directions are measured from here
  engine::Ref<engine::Transform> BarrelTrans;
  engine::Ref<engine::Transform> ShotTrans;  // the muzzle
  float BarrelMoveTimeInterval = 0;          // one turn to the next aim point
  float BarrelShotTimeInterval = 0;          // from a shot to the next turn
  int ShotCycles = 0;                        // aim points on the line, at least 2
  float ShellLifeTime = 0;
  float ShellMoveDistance = 0;

  // Run time.
  engine::Sequence barrelSequence;
  std::vector<std::pair<engine::Ref<engine::GameObject>, engine::Tween>> dictShellAnim;

  // Starts the looped sweep; nothing while one runs.
  void StartShot();
  // Stops the sweep and removes every shell still flying.
  void EndShot();
  void DoShot(engine::Vector3 direction);

  // P0 to P1 in `shotCycles` even steps and back to P0: 2n - 1 points.
  static std::vector<engine::Vector3> AimPoints(engine::Vector3 p0, engine::Vector3 p1, int shotCycles);

  void Serialize(engine::Fields& f) override;
  void OnDestroy() override;
};
