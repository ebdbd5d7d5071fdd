#include "destruction/EiffelTower.h"

#include <cmath>

#include "destruction/BlockDestructionParent.h"
#include "destruction/LaserAim.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"

ENGINE_COMPONENT(EiffelTower);

void EiffelTower::Serialize(engine::Fields& f) {
  f("HeadLaser", HeadLaser);
  f("Body", Body);
  f("HeadTargetStart", HeadTargetStart);
  f("Amplitude", Amplitude);
  f("EnableLaser", EnableLaser);
}

void EiffelTower::Awake() {
  if (!HeadLaser) LogMissing("HeadLaser");
  if (!HeadTargetStart) LogMissing("HeadTargetStart");
  EnableBattleState(true);
}

void EiffelTower::Listen() {
  ListenToBreak(Body, "Body", [this] { HandleHeadBreak(); });
}

void EiffelTower::EnableBattleState(bool enable) { SetHazardActive(HeadLaser, enable && EnableLaser); }

void EiffelTower::HandleHeadBreak() {
  TakeWin();
  SetHazardActive(HeadLaser, false);
}

// The aim point swings about world x = 0, wherever the tower stands; it runs on while the
// laser is off, so the beam comes back where the sweep is.
void EiffelTower::Update() {
  if (EnableLaser) SweepAlongWorldX(HeadTargetStart, HeadLaser, Amplitude * std::sin(engine::Time::time()));
}
