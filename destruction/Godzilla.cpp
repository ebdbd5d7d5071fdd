/*
 * Each frame, offsets the aim point from the target along its right axis, points the laser there
 * and turns the body to match. Losing the head goes through HandleHeadBreak, which takes the win
 * before hiding the laser.
 */
#include "destruction/Godzilla.h"

#include <cmath>

#include "destruction/BlockDestructionParent.h"
#include "destruction/LaserAim.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

ENGINE_COMPONENT(Godzilla);

void Godzilla::Serialize(engine::Fields& f) {
  f("MouthLaser", MouthLaser);
  HeadWinGiant::Serialize(f);
  f("MouthTargetStart", MouthTargetStart);
  f("LaserMoveSpeed", LaserMoveSpeed);
  f("Amplitude", Amplitude);
  f("EnableLaser", EnableLaser);
}

void Godzilla::Awake() {
  if (!MouthLaser) LogMissing("MouthLaser");
  if (!MouthTargetStart) LogMissing("MouthTargetStart");
  SetHazardActive(MouthLaser, EnableLaser);
}

void Godzilla::EnableBattleState(bool enable) { SetHazardActive(MouthLaser, enable && EnableLaser); }

void Godzilla::HandleHeadBreak() {
  TakeWin();
  SetHazardActive(MouthLaser, false);
}

void Godzilla::Update() {
  // Tests the setting, not whether the laser is showing, so the sweep continues after the head's
  // fall.
  if (!EnableLaser) return;
  engine::Transform* target = MouthTargetStart.get();
  engine::GameObject* laser = MouthLaser.get();
  if (!target || !laser) return;
  // Swings between -Amplitude and +Amplitude; LaserMoveSpeed 2 halves the sine's period to about
  // 3.14 s.
  const float a = Amplitude * std::sin(engine::Time::time() * LaserMoveSpeed);
  mouthTargetStartPos = target->position() + target->right() * a;
  const engine::Vector3 from = laser->transform().position();
  // A laser at (0, 5, 0) aiming at (3, 0, 10) gives direction (-3, 0, -10).
  AimAt(laser->transform(), mouthTargetStartPos);
  // The body faces away from the aim point, level with the ground: it follows its beam.
  LookAlong(transform(), {from.x - mouthTargetStartPos.x, 0, from.z - mouthTargetStartPos.z});
}
