/*
 * Builds a looping tween sequence that fires a shell at one aim point, waits, and turns the barrel
 * to the next. StartShot takes the two end points from the level's TankTarget, spreads the aim
 * points between them and queues one shot and one turn for each step. Each queued shot calls
 * DoShot, which has FireTankShell make and move the shell and keeps the pair in dictShellAnim.
 * EndShot needs that list to remove shells in flight, and it also runs when the tank is destroyed.
 */
#include "play/Tank.h"

#include <algorithm>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/Tweens.h"
#include "play/GamePlayLogic.h"
#include "play/TankShell.h"
#include "play/TankTarget.h"

ENGINE_COMPONENT(Tank);

void Tank::Serialize(engine::Fields& f) {
  f("ShellTemplate", ShellTemplate);
  f("BarrelRotateAnchor", BarrelRotateAnchor);
  f("BarrelTrans", BarrelTrans);
  f("ShotTrans", ShotTrans);
  f("BarrelMoveTimeInterval", BarrelMoveTimeInterval);
  f("BarrelShotTimeInterval", BarrelShotTimeInterval);
  f("ShotCycles", ShotCycles);
  f("ShellLifeTime", ShellLifeTime);
  f("ShellMoveDistance", ShellMoveDistance);
}

std::vector<engine::Vector3> Tank::AimPoints(engine::Vector3 p0, engine::Vector3 p1, int shotCycles) {
  // At least two points are needed, because the step fraction divides by n - 1. With shotCycles 3
  // the fractions are 0, 0.5 and 1.
  const int n = std::max(shotCycles, 2);
  std::vector<engine::Vector3> points;
  points.reserve(static_cast<size_t>(2 * n - 1));
  for (int i = 0; i < n; ++i)
    points.push_back(p0 + (p1 - p0) * engine::Mathf::Clamp01(static_cast<float>(i) / static_cast<float>(n - 1)));
  // The way back starts at n - 2 so the far end is not listed twice in a row. For n = 3 the list
  // is P0, middle, P1, middle, P0.
  for (int i = n - 2; i >= 0; --i) points.push_back(points[static_cast<size_t>(i)]);
  return points;
}

void Tank::StartShot() {
  if (barrelSequence.IsAlive()) return;
  Korvane::GamePlayLogic* play = Korvane::GamePlayLogic::Instance();
  const TankTarget* target = play ? play->TankTargetShot.get() : nullptr;
  const engine::Transform* p0 = target ? target->Point0.get() : nullptr;
  const engine::Transform* p1 = target ? target->Point1.get() : nullptr;
  engine::Transform* anchor = BarrelRotateAnchor.get();
  engine::Transform* barrel = BarrelTrans.get();
  if (!p0 || !p1 || !anchor || !barrel || !ShotTrans) {
    engine::Log::Error(std::string("Tank.StartShot: ") + (!p0 || !p1 ? "no tank target in the level" : "no barrel") +
                       "; the tank does not fire");
    return;
  }
  if (ShotCycles < 2)
    engine::Log::Warning("Tank.StartShot: ShotCycles " + std::to_string(ShotCycles) + " is below 2; 2 aim points are used");
  if (BarrelShotTimeInterval < kShotDelay)
    engine::Log::Warning("Tank.StartShot: BarrelShotTimeInterval is below " + std::to_string(kShotDelay) +
                         " s; the next turn follows the shot at once");

  const std::vector<engine::Vector3> points = AimPoints(p0->position(), p1->position(), ShotCycles);
  // The turns are worked out once from where the anchor stands now, while each shot measures its
  // direction again from the anchor's position at that moment.
  const engine::Vector3 from = anchor->position();
  // The sequence opens with a shot and not a turn, so the barrel must already face the first
  // point.
  barrel->set_rotation(engine::Quaternion::LookRotation(points[0] - from));

  barrelSequence = engine::tween::NewSequence();
  // The shot delay is part of the interval, so it is taken off here: an interval of 0.5 s leaves
  // 0.49 s after the shot. The floor at 0 keeps a short interval from giving a negative wait.
  const float afterShot = std::max(BarrelShotTimeInterval - kShotDelay, 0.0f);
  engine::Ref<Tank> self = this;
  engine::Ref<engine::Transform> anchorRef = anchor;
  // The last point gets a turn but no shot, since it equals the first point and the next pass
  // fires there. Three aim points give five entries and four shots a pass.
  for (size_t k = 0; k + 1 < points.size(); ++k) {
    const engine::Vector3 aim = points[k];
    barrelSequence.Append(engine::tween::Delay(kShotDelay).OnComplete([self, anchorRef, aim] {
      Tank* tank = self.get();
      const engine::Transform* a = anchorRef.get();
      if (tank && a) tank->DoShot(aim - a->position());
    }));
    barrelSequence.AppendInterval(afterShot);
    barrelSequence.Append(engine::tween::Rotate(
        *barrel, engine::Quaternion::LookRotation(points[k + 1] - from).EulerAngles(), BarrelMoveTimeInterval));
  }
  // The last turn brings the barrel back to the first point, so every pass starts alike.
  barrelSequence.SetLoops(-1, engine::LoopType::Restart);
}

void Tank::DoShot(engine::Vector3 direction) {
  // Entries whose shell is gone or whose move has ended are dropped before each shot, so the list
  // does not grow for as long as the endless sweep runs.
  std::erase_if(dictShellAnim, [](const auto& entry) { return !entry.first || !entry.second.IsAlive(); });
  const engine::Transform* muzzle = ShotTrans.get();
  if (!muzzle) return;
  const engine::Template shell = engine::Resources::LoadTemplate(ShellTemplate);
  engine::Tween move;
  if (engine::GameObject* made =
          FireTankShell(shell, muzzle->position(), direction, ShellMoveDistance, ShellLifeTime, &move))
    dictShellAnim.emplace_back(made, move);
}

void Tank::EndShot() {
  if (barrelSequence.IsAlive()) barrelSequence.Kill();
  barrelSequence = {};
  for (auto& [shell, move] : dictShellAnim) {
    // The move is killed before its shell is destroyed, so no tween is left driving a body that is
    // going away.
    move.Kill();
    if (engine::GameObject* s = shell.get()) engine::Destroy(s);
  }
  dictShellAnim.clear();
}

void Tank::OnDestroy() { EndShot(); }
