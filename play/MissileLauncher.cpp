/*
 * Fires a missile when its timer reaches the interval, then leaves the flight to the level's
 * TaskManager. Launch makes the missile at the spawn point and gives the task a callback that
 * destroys it when the flight ends. That callback may outlive this launcher, so it holds a Ref and
 * not a plain pointer.
 */
#include "play/MissileLauncher.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "play/GameLogic.h"
#include "play/TaskManager.h"

ENGINE_COMPONENT(MissileLauncher);

void MissileLauncher::Serialize(engine::Fields& f) {
  f("MissilePrefab", MissilePrefab);
  f("MissileSpawnTrans", MissileSpawnTrans);
  f("MissileRefTargetTrans0", MissileRefTargetTrans0);
  f("OffsetHeight2Start", OffsetHeight2Start);
  f("LaunchTimeInterval", LaunchTimeInterval);
}

void MissileLauncher::Update() {
  LaunchTimeElapsed += engine::Time::deltaTime();
  // An interval of 0 launches on each Update.
  if (LaunchTimeElapsed < LaunchTimeInterval) return;
  // One launch a frame at most; the time beyond the interval is dropped.
  LaunchTimeElapsed = 0;
  Launch();
}

void MissileLauncher::Launch() {
  const engine::Transform* spawn = MissileSpawnTrans.get();
  const engine::Transform* target = MissileRefTargetTrans0.get();
  GameLogic* logic = GameLogic::Instance();
  TaskManager* tasks = logic ? logic->taskMgr.get() : nullptr;
  // A non-null tasks implies a non-null logic, which the MiscRoot access below relies on. The
  // timer has already been reset, so a failed launch is tried again one interval later.
  if (!spawn || !target || !tasks) {
    engine::Log::Error("MissileLauncher '" + gameObject().name() + "': " +
                       (!tasks ? "no task runner in the level" : "no spawn or target point") + "; nothing launched");
    return;
  }
  const engine::Template prefab = engine::Resources::LoadTemplate(MissilePrefab);
  const engine::Vector3 from = spawn->position();
  // Nose up, belly toward the player; placed as it is made, so its spin starts from there.
  engine::GameObject* missile =
      engine::Instantiate(prefab, from, engine::Quaternion::LookRotation(engine::Vector3::up(), engine::Vector3::back()),
                          logic->MiscRoot.get());
  // Nothing was made, so no flight task may be queued.
  if (!missile) return;
  engine::Ref<MissileLauncher> self = this;
  // The task receives the target's position, not its transform. If the launcher is gone when the
  // flight ends, the callback destroys the missile itself; otherwise it would be left behind in
  // the level.
  tasks->AddParabolaMoveTask(TaskParabolaMove(missile, target->position(), OffsetHeight2Start,
                                              [self](engine::GameObject* done) {
                                                if (MissileLauncher* launcher = self.get())
                                                  launcher->OnMissileLifeFinish(done);
                                                else if (done)
                                                  engine::Destroy(done);
                                              }));
}

void MissileLauncher::OnMissileLifeFinish(engine::GameObject* missile) {
  if (missile) engine::Destroy(missile);
}
