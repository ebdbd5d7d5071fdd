#pragma once
// The game's car controller: the engine's controller driven by the touch record and four
// forcing flags, with a launch push, a nitro push, a flatter torque curve, pooled gear changes,
// a switch for the controller and its wheels, and an attached trailer.

#include <memory>

#include "core/kit/FastList.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/Tolvek_CarControllerV3.h"

class TaskTolvekChangeGear;
class Tolvek_Trailer;

namespace Korvane {

class Tolvek_CarControllerV3 : public engine::Tolvek_CarControllerV3 {
 public:
  static constexpr int kGearTaskCount = 16;
  static constexpr float customNosAccelerateAcceleration = 30;  // m/s²

  bool forceBoostInput = false;
  bool forceDisableInputs = false;
  bool forceDisableSteerInput = false;
  bool forceBrakeInput = false;
  bool ForceBoostInput() const { return forceBoostInput; }
  void ForceBoostInput(bool v) { forceBoostInput = v; }
  bool ForceDisableInputs() const { return forceDisableInputs; }
  void ForceDisableInputs(bool v) { forceDisableInputs = v; }
  bool ForceDisableSteerInput() const { return forceDisableSteerInput; }
  void ForceDisableSteerInput(bool v) { forceDisableSteerInput = v; }
  bool ForceBrakeInput() const { return forceBrakeInput; }
  void ForceBrakeInput(bool v) { forceBrakeInput = v; }

  FastList<std::shared_ptr<TaskTolvekChangeGear>> taskTolvekChangeGears{
      0, FastListExpandMode::Exponential, 100};

  float launchTargetSpeed = 100;  // km/h
  float launchCurrentSpeed = 0;   // km/h
  float launchTimer = 0;          // s
  bool launchFlag = false;
  float customNosAccelerateTimer = 0;  // s
  bool customNosAccelerateFlag = false;

  // Played at a gear change when the source is free (the first clip).
  std::vector<engine::AudioClipPtr> gearShiftingClips;
  engine::Ref<engine::AudioSource> gearShiftingSoundSource;

  engine::Ref<Tolvek_Trailer> attachedTrailer;
  engine::Ref<engine::Rigidbody> attachedTrailerRigid;

  using engine::Tolvek_CarControllerV3::StartEngine;
  // Engine on; with extraLauch a 1 s launch push. The speed is accepted and not applied.
  void StartEngine(float initSpeed, bool extraLauch);
  void BoostLaunchCustom(bool enable);
  void NosAccelerateCustom(bool enable);
  // Enables or disables the controller with its wheels, releasing or locking their brakes.
  void EnableCarController(bool enable);
  void InitAttachTrailer(Tolvek_Trailer* trailer);
  // The first pooled task not in flight, or null.
  TaskTolvekChangeGear* GetUnusedTask();
  void StartChangeGearTask(int targetGear);
  void CreateEngineCurveFadeLess();

  void StartChangeGear(int targetGear) override { StartChangeGearTask(targetGear); }
  void ChangeGearPre(int gear) override;
  void CreateEngineCurve() override { CreateEngineCurveFadeLess(); }

  void Serialize(engine::Fields& f) override;
  void Awake() override;

 protected:
  engine::Tolvek_Inputs ReadInputs() override;
  void OnUpdateEnd() override;
  void OnFixedStepEnd() override;

 private:
  bool buildingPool_ = false;  // the pool's construction plays no gear-shift sound
  bool warnedNoTouch_ = false;
};

}  // namespace Korvane
