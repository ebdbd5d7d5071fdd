/*
 * Aims two eye lasers at points that swing on a sine around fixed target transforms. Awake
 * switches the lasers on if EnableLaser allows it, Update moves the aim points and turns the
 * beams, and the head's break takes the win and switches the lasers off. The target transforms are
 * only read, so the sweep cannot drift from its middle.
 */
#include "destruction/Superman.h"

#include <cmath>
#include <numbers>

#include "destruction/BlockDestructionParent.h"
#include "destruction/LaserAim.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

ENGINE_COMPONENT(Superman);

void Superman::Serialize(engine::Fields& f) {
  f("LeftEyeLaser", LeftEyeLaser);
  f("RightEyeLaser", RightEyeLaser);
  HeadWinGiant::Serialize(f);
  f("LeftEyeTargetStart", LeftEyeTargetStart);
  f("RightEyeTargetStart", RightEyeTargetStart);
  f("LaserMoveSpeed", LaserMoveSpeed);
  f("Amplitude", Amplitude);
  f("EnableLaser", EnableLaser);
  f("LeftRightEyeTargetSync", LeftRightEyeTargetSync);
}

void Superman::Awake() {
  if (!LeftEyeLaser) LogMissing("LeftEyeLaser");
  if (!RightEyeLaser) LogMissing("RightEyeLaser");
  if (!LeftEyeTargetStart || !RightEyeTargetStart) LogMissing("an eye target");
  EnableBattleState(true);
}

void Superman::EnableBattleState(bool enable) {
  SetHazardActive(LeftEyeLaser, enable && EnableLaser);
  SetHazardActive(RightEyeLaser, enable && EnableLaser);
}

void Superman::HandleHeadBreak() {
  TakeWin();
  EnableBattleState(false);
}

void Superman::Update() {
  // This flag stops the aiming at once, but the laser objects follow it only at the next
  // EnableBattleState call.
  if (!EnableLaser) return;
  engine::Transform* left = LeftEyeTargetStart.get();
  engine::Transform* right = RightEyeTargetStart.get();
  if (!left || !right) return;
  const float phase = engine::Time::time() * LaserMoveSpeed;
  leftEyeTargetStartPos = left->position() + left->right() * (Amplitude * std::sin(phase));
  // Adding pi flips the sine: with Amplitude 3 and phase pi/2 the left offset is 3 and the right
  // one -3, each along its own target's right axis.
  rightEyeTargetStartPos = LeftRightEyeTargetSync
                               ? leftEyeTargetStartPos
                               : right->position() + right->right() * (Amplitude * std::sin(std::numbers::pi_v<float> + phase));
  if (engine::GameObject* laser = LeftEyeLaser.get()) AimAt(laser->transform(), leftEyeTargetStartPos);
  if (engine::GameObject* laser = RightEyeLaser.get()) AimAt(laser->transform(), rightEyeTargetStartPos);
}
