/*
 * Extends the engine's car controller with game input, timed pushes and delayed gear changes.
 * ReadInputs picks one touch record according to the forcing flags. Launch and nitro each use a
 * flag and a timer: the public calls set them, OnUpdateEnd counts them down and OnFixedStepEnd
 * applies the push to the car and its trailer. Gear changes borrow a task from a pool filled in
 * Awake and hand it to the level's TaskManager, which calls back when the delay is over.
 */
#include "play/Tolvek_CarControllerV3.h"

#include <algorithm>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/vehicle/Tolvek.h"
#include "engine/vehicle/WheelCollider.h"
#include "play/GameLogic.h"
#include "play/TaskManager.h"
#include "play/TaskTolvekChangeGear.h"
#include "play/Tolvek_Trailer.h"
#include "play/TouchInputManager.h"

namespace Korvane {

// Registered under its own scene name: the engine's plain controller keeps the bare one.
[[maybe_unused]] static const bool gameCarControllerRegistered = engine::ComponentRegistry::Register(
    "Korvane.Tolvek_CarControllerV3", typeid(Tolvek_CarControllerV3),
    []() -> std::unique_ptr<engine::Component> { return std::make_unique<Tolvek_CarControllerV3>(); },
    engine::CallbacksOf<Tolvek_CarControllerV3>());

void Tolvek_CarControllerV3::Serialize(engine::Fields& f) {
  engine::Tolvek_CarControllerV3::Serialize(f);
  f("launchTargetSpeed", launchTargetSpeed);
  f("attachedTrailer", attachedTrailer);
  // The clips by path, like any shared resource.
  std::vector<engine::ResourceRef> clips;
  for (const engine::AudioClipPtr& c : gearShiftingClips) clips.push_back({c ? engine::Resources::PathOf(c.get()) : ""});
  f("gearShiftingClips", clips);
  // Reading rebuilds the clip list from the paths and skips empty refs, so the list can come out
  // shorter than the saved one.
  if (f.reading()) {
    gearShiftingClips.clear();
    for (const engine::ResourceRef& c : clips)
      if (c) gearShiftingClips.push_back(engine::Resources::Load<engine::AudioClip>(c.path));
  }
  f("gearShiftingSoundSource", gearShiftingSoundSource);
}

void Tolvek_CarControllerV3::Awake() {
  // The base builds the torque curve through CreateEngineCurve (ours) and clears the gears.
  engine::Tolvek_CarControllerV3::Awake();
  taskTolvekChangeGears.Clear();
  // Each task runs its pre step as it is constructed, so filling the pool calls ChangeGearPre(-1)
  // 16 times. The flag stops the log line and the sound.
  buildingPool_ = true;
  for (int i = 0; i < kGearTaskCount; ++i)
    taskTolvekChangeGears.Add(std::make_shared<TaskTolvekChangeGear>(
        this, -1, [this](int g) { ChangeGearPre(g); }, [this](int g) { ChangeGearPost(g); }));
  buildingPool_ = false;
  currentGear = 0;
  // Filling the pool has set this to true, so it must be cleared afterwards or the car would start
  // out in the middle of a gear change.
  changingGear = false;
  forceBoostInput = false;
  forceDisableInputs = false;
  forceBrakeInput = false;
  if (Tolvek_Trailer* trailer = attachedTrailer.get()) attachedTrailerRigid = trailer->Rigid();
}

// Torque is half the maximum at the lowest RPM, full at its peak RPM and about 91% at the highest.
// A maximum of 1100 gives 550, 1100 and 1000.
void Tolvek_CarControllerV3::CreateEngineCurveFadeLess() {
  engineTorqueCurve = engine::TorqueCurve{};
  engineTorqueCurve.AddKey(minEngineRPM, maxEngineTorque * 0.5f);
  engineTorqueCurve.AddKey(maxEngineTorqueAtRPM, maxEngineTorque);
  engineTorqueCurve.AddKey(maxEngineRPM, maxEngineTorque / 1.1f);
  oldEngineTorque = maxEngineTorque;
  oldMaxTorqueAtRPM = maxEngineTorqueAtRPM;
  oldMinEngineRPM = minEngineRPM;
  oldMaxEngineRPM = maxEngineRPM;
}

void Tolvek_CarControllerV3::StartEngine(float, bool extraLauch) {
  engineRunning = true;
  fuelInput = 1;
  // Without the extra launch, a push that is already running is left as it is.
  if (extraLauch) {
    launchFlag = true;
    launchTimer = 1;
  }
}

// Enabling again during a push sets the timer back to 0.5 s; it does not add to it.
void Tolvek_CarControllerV3::BoostLaunchCustom(bool enable) {
  if (enable) {
    launchTimer = 0.5f;
    launchFlag = true;
  } else {
    launchFlag = false;
  }
}

void Tolvek_CarControllerV3::NosAccelerateCustom(bool enable) {
  if (enable) {
    customNosAccelerateTimer = 0.5f;
    customNosAccelerateFlag = true;
  } else {
    customNosAccelerateFlag = false;
  }
}

void Tolvek_CarControllerV3::EnableCarController(bool enable) {
  for (auto& ref : allWheelColliders) {
    engine::Tolvek_WheelCollider* w = ref.get();
    if (!w) continue;
    w->set_enabled(enable);
    w->wheelCollider().brakeTorque = enable ? 0.0f : 100000.0f;
  }
  set_enabled(enable);
}

void Tolvek_CarControllerV3::InitAttachTrailer(Tolvek_Trailer* trailer) {
  attachedTrailer = trailer;
  if (trailer) attachedTrailerRigid = trailer->Rigid();
}

// The task is not marked as used here and still belongs to the pool, so a second call can return
// the same one.
TaskTolvekChangeGear* Tolvek_CarControllerV3::GetUnusedTask() {
  for (int i = 0; i < taskTolvekChangeGears.Count(); ++i) {
    TaskTolvekChangeGear* task = taskTolvekChangeGears[i].get();
    if (task && !task->isUsed) return task;
  }
  return nullptr;
}

// Takes the first free task, runs the pre step at once and leaves the post step to the runner. If
// all 16 are in flight, nothing happens. The delay stays the one read when the pool was built in
// Awake.
void Tolvek_CarControllerV3::StartChangeGearTask(int targetGear) {
  GameLogic* logic = GameLogic::Instance();
  // Without a runner the task would be marked used and never come back.
  if (!logic || !logic->taskMgr) return;
  for (int i = 0; i < taskTolvekChangeGears.Count(); ++i) {
    std::shared_ptr<TaskTolvekChangeGear>& task = taskTolvekChangeGears[i];
    if (!task || task->isUsed) continue;
    task->isUsed = true;
    task->targetGear = targetGear;
    // A reused task still carries its last elapsed time, and without this reset it would count as
    // finished at once.
    task->timeElapsed = 0;
    ChangeGearPre(targetGear);
    logic->taskMgr->AddTolvekChangeGearTask(task);
    return;
  }
}

void Tolvek_CarControllerV3::ChangeGearPre(int gear) {
  changingGear = true;
  if (buildingPool_) return;
  if (engine::Tolvek_Settings::Instance().useTelemetry) engine::Log::Info("Shifted to: " + std::to_string(gear));
  engine::AudioSource* source = gearShiftingSoundSource.get();
  // A sound that is still playing is not restarted, so quick shifts in a row share one.
  if (!gearShiftingClips.empty() && gearShiftingClips.front() && source && !source->isPlaying()) {
    source->clip = gearShiftingClips.front();
    source->Play();
  }
}

// One whole record is chosen; records are not mixed. Later checks override earlier ones: brake
// beats disabled steering, which beats boost, which beats disabled inputs. With boost and brake
// both forced, the brake record is returned.
engine::Tolvek_Inputs Tolvek_CarControllerV3::ReadInputs() {
  TouchInputManager* touch = TouchInputManager::Instance();
  if (!touch) {
    // Inputs are read repeatedly, so the warning is given once per car.
    if (!warnedNoTouch_) {
      warnedNoTouch_ = true;
      engine::Log::Warning("Tolvek_CarControllerV3: the level has no TouchInputManager; the car coasts");
    }
    return {0, 0, 0, 0, 0};
  }
  engine::Tolvek_Inputs* record = forceDisableInputs ? &touch->GetDefaultInputs() : &touch->GetInputs();
  if (forceBoostInput) record = &touch->GetBoostInputs();
  if (forceDisableSteerInput) record = &touch->GetDisableSteerInput();
  if (forceBrakeInput) record = &touch->GetBrakeInput();
  return *record;
}

void Tolvek_CarControllerV3::OnUpdateEnd() {
  const float dt = engine::Time::deltaTime();
  if (launchFlag) {
    // The flag drops one update after the timer reaches 0. A 0.5 s push with 0.25 s frames goes to
    // 0.25, then 0, and ends in the third update.
    if (launchTimer > 0) launchTimer = std::clamp(launchTimer - dt, 0.0f, 1.0f);
    else launchFlag = false;
  }
  if (customNosAccelerateFlag) {
    if (customNosAccelerateTimer > 0) customNosAccelerateTimer = std::max(customNosAccelerateTimer - dt, 0.0f);
    else customNosAccelerateFlag = false;
  }
}

void Tolvek_CarControllerV3::OnFixedStepEnd() {
  engine::Rigidbody* rb = rigid.get();
  if (!rb) return;
  const float h = engine::Time::fixedDeltaTime();
  engine::Rigidbody* trailer = attachedTrailerRigid.get();
  if (launchFlag) {
    engine::Transform& t = transform();
    // Working in the car's local space changes the forward speed alone and keeps the sideways and
    // vertical parts.
    engine::Vector3 v = t.InverseTransformDirection(rb->velocity());
    launchCurrentSpeed = speed;
    if (speed < launchTargetSpeed) {
      // Speeds are compared in km/h but the velocity is in m/s, so a target of 100 becomes about
      // 27.8.
      const float target = launchTargetSpeed / 3.6f;
      const float step = h * launchTargetSpeed * 0.5f;
      // The speed moves by a fixed step and lands exactly on the target when it is closer than
      // that. With a target of 100 and a 0.02 s physics step, it gains 1 m/s each time.
      v.z = std::abs(target - v.z) <= step ? target : v.z + (target > v.z ? step : -step);
    }
    rb->set_velocity(t.TransformDirection(v));
    if (trailer) {
      engine::Transform& tt = trailer->transform();
      engine::Vector3 tv = tt.InverseTransformDirection(trailer->velocity());
      // The trailer takes the car's forward speed along its own axis, so the push does not pull
      // the two apart.
      tv.z = v.z;
      trailer->set_velocity(tt.TransformDirection(tv));
    }
  }
  // Nitro works on the ground alone. Acceleration mode ignores mass, so a heavy trailer gains
  // speed at the same rate as the car.
  if (customNosAccelerateFlag && isGrounded) {
    rb->AddForce(transform().forward() * customNosAccelerateAcceleration, engine::ForceMode::Acceleration);
    if (trailer)
      trailer->AddForce(trailer->transform().forward() * customNosAccelerateAcceleration,
                        engine::ForceMode::Acceleration);
  }
}

}  // namespace Korvane
