/*
 * Flies a plane once along a straight line over the giant, dropping shells on the way and
 * collapsing the giant when overhead. Awake fixes the path and puts the plane at its start;
 * StartFly builds a flight sequence whose callbacks start and end a second, looping bombing
 * sequence. EndFire holds the collapse and is reached from the flight's timeline or from
 * OnDestroy. The callbacks hold a Ref to the plane and check it before use, so one that fires
 * after the plane is gone does nothing.
 */
#include "play/Warplane.h"

#include <algorithm>
#include <cmath>

#include "destruction/BlockDestructionHost.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/Tweens.h"
#include "play/GamePlayLogic.h"
#include "play/TankShell.h"

ENGINE_COMPONENT(Warplane);

void Warplane::Serialize(engine::Fields& f) {
  f("ShellTemplate", ShellTemplate);
  f("DropBombTrans", DropBombTrans);
  f("SpawnDist2Target", SpawnDist2Target);
  f("Fly2TargetTime", Fly2TargetTime);
  f("TimeIntervalFromFire2Reach", TimeIntervalFromFire2Reach);
  f("TimeIntervalDropBomb", TimeIntervalDropBomb);
  f("BombLifeTime", BombLifeTime);
  f("BombMoveDistance", BombMoveDistance);
  f("FlyHeight", FlyHeight);
  f("AudioSourceHelicopter", AudioSourceHelicopter);
  engine::Resources::Field(f, "AudioClipExplosion", AudioClipExplosion);
  engine::Resources::Field(f, "AudioClipFly", AudioClipFly);
  f("CM", CM);
}

void Warplane::Awake() {
  Korvane::GamePlayLogic* play = Korvane::GamePlayLogic::Instance();
  const Quillmoor::Brakka::BlockDestructionHost* giant = play ? play->Giant.get() : nullptr;
  if (!giant) engine::Log::Error("Warplane: no giant in the level; the plane flies over where it was made");
  shootTargetPos = giant ? giant->transform().position() : transform().position();
  targetPos = shootTargetPos + engine::Vector3::up() * FlyHeight;
  const float heading = kHeading * engine::Mathf::Deg2Rad;
  // At 45 degrees this is about (0.707, 0, 0.707), a vector of length 1, so each end of the path
  // lies SpawnDist2Target from the point above the giant.
  const engine::Vector3 d{std::sin(heading), 0, std::cos(heading)};
  startPos = targetPos - d * SpawnDist2Target;
  endPos = targetPos + d * SpawnDist2Target;
  transform().SetPositionAndRotation(startPos, engine::Quaternion::Euler(0, kHeading, 0));
  // The follow camera waits for the flight.
  EnableFollowCamera(false);
}

void Warplane::StartFly() {
  // A second flight would overwrite planeSequence and leave the first one running with no handle
  // to kill it.
  if (flown_) return;
  flown_ = true;
  if (engine::AudioSource* source = AudioSourceHelicopter.get()) source->PlayOneShot(AudioClipFly);
  EnableFollowCamera(true);

  const float t = std::max(Fly2TargetTime, 0.0f);
  // With T = 5 and R = 2 the bombing starts at 3 s and lasts until the collapse at 5 s; with R = 6
  // the result is -1 and is raised to 0.
  float fireAt = t - TimeIntervalFromFire2Reach;
  if (fireAt < 0) {
    engine::Log::Warning("Warplane.StartFly: the bombing would start before the flight; it starts with it");
    fireAt = 0;
  }
  engine::Ref<Warplane> self = this;
  planeSequence = engine::tween::NewSequence();
  // The whole path takes 2T at constant speed, so the plane is at its middle, above the giant, at
  // T, just when the second callback fires. Another duration or an uneven ease would separate the
  // collapse from the flyover.
  planeSequence.Insert(0, engine::tween::Move(transform(), endPos, 2 * t).SetEase(engine::Ease::Linear));
  planeSequence.InsertCallback(fireAt, [self] {
    if (Warplane* plane = self.get()) plane->StartFire();
  });
  planeSequence.InsertCallback(t, [self] {
    if (Warplane* plane = self.get()) {
      plane->EnableFollowCamera(false);
      plane->EndFire();
    }
  });
}

void Warplane::EndFly() {
  planeSequence.Kill();
  planeSequence = {};
}

void Warplane::StartFire() {
  // A second start during the bombing would replace the handle of a loop that still runs.
  if (fireSequence.IsAlive()) return;
  // One loop is the delay, the bomb, then this gap: with B = 0.5 that is 0.01 + 0.49 s, so bombs
  // fall 0.5 s apart, the first 0.01 s after the start.
  float gap = TimeIntervalDropBomb - kBombDelay;
  if (gap < 0) {
    engine::Log::Warning("Warplane.StartFire: TimeIntervalDropBomb is below 0.01 s; a bomb every 0.01 s");
    gap = 0;
  }
  engine::Ref<Warplane> self = this;
  fireSequence = engine::tween::NewSequence();
  fireSequence.AppendInterval(kBombDelay);
  fireSequence.AppendCallback([self] {
    if (Warplane* plane = self.get()) plane->DropBomb();
  });
  fireSequence.AppendInterval(gap);
  // The loop has no end of its own; EndFire has to kill it.
  fireSequence.SetLoops(-1, engine::LoopType::Restart);
}

void Warplane::DropBomb() {
  const engine::Transform* hatch = DropBombTrans.get();
  if (!hatch) return;
  const engine::Vector3 from = hatch->position();
  // The aim is the giant's position as read in Awake, so a later move of the giant is not
  // followed.
  FireTankShell(engine::Resources::LoadTemplate(ShellTemplate), from, shootTargetPos - from, BombMoveDistance,
                BombLifeTime, nullptr);
}

void Warplane::EndFire() {
  // This check lets the collapse happen once: after the flyover has ended the bombing, the call
  // from OnDestroy stops here. A plane destroyed before its bombing began does not collapse the
  // giant either.
  if (!fireSequence.IsAlive()) return;
  fireSequence.Kill();
  fireSequence = {};
  // Checked after the kill, so the bombing stops even when the level is going and the collapse is
  // skipped.
  if (LevelTearingDown()) return;
  if (engine::AudioSource* source = AudioSourceHelicopter.get()) source->PlayOneShot(AudioClipExplosion);
  Korvane::GamePlayLogic* play = Korvane::GamePlayLogic::Instance();
  if (Quillmoor::Brakka::BlockDestructionHost* giant = play ? play->Giant.get() : nullptr)
    giant->RemoveRootParent();
  else
    engine::Log::Error("Warplane.EndFire: no giant to collapse");
}

bool Warplane::LevelTearingDown() const {
  const auto* scene = engine::SceneManager::Instance().Info(gameObject().scene());
  if (scene && scene->unloading) return true;
  const Korvane::GamePlayLogic* play = Korvane::GamePlayLogic::Instance();
  // A missing or dying level logic also counts as teardown, as there is then no level to act on.
  return !play || play->gameObject().isDestroying();
}

void Warplane::EnableFollowCamera(bool enable) {
  if (engine::VirtualCamera* camera = CM.get()) camera->set_enabled(enable);
}

void Warplane::OnDestroy() {
  // A plane shot down mid-bombing still brings the giant down.
  EndFire();
  // Comes after EndFire and stops the flight itself, so its remaining callbacks do not run.
  EndFly();
}
