/*
 * Turns pedals and steering into wheel torque, wheel angle and braking. Update stores clamped
 * inputs and lets the automatic gearbox choose a gear. FixedUpdate combines those inputs with the
 * wheels' contact and rpm, derives engine speed and torque, and writes the result to the enabled
 * wheels. Gear changes run as routines between the two, and the gearbox judges by the engineRPM
 * that the last physics step left.
 */
#include "engine/vehicle/Tolvek_CarControllerV3.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/vehicle/Tolvek.h"
#include "engine/vehicle/WheelCollider.h"

namespace engine {

ENGINE_COMPONENT(Tolvek_CarControllerV3);

void Tolvek_CarControllerV3::Serialize(Fields& f) {
  f("rigid", rigid);
  f("allWheelColliders", allWheelColliders);
  f("canControl", canControl);
  f("externalController", externalController);
  f("runEngineAtAwake", runEngineAtAwake);
  f("engineStartDelay", engineStartDelay);
  f("minEngineRPM", minEngineRPM);
  f("maxEngineRPM", maxEngineRPM);
  f("maxEngineTorque", maxEngineTorque);
  f("maxEngineTorqueAtRPM", maxEngineTorqueAtRPM);
  f("boostTorqueMultiplier", boostTorqueMultiplier);
  f("gearRatios", gearRatios);
  f("reverseRatio", reverseRatio);
  f("finalRatio", finalRatio);
  f("gearShiftingDelay", gearShiftingDelay);
  f("gearShiftUpRPM", gearShiftUpRPM);
  f("gearShiftDownRPM", gearShiftDownRPM);
  f("automaticGear", automaticGear);
  f("brakeTorque", brakeTorque);
  f("handbrakeTorque", handbrakeTorque);
  f("rollingBrakeTorque", rollingBrakeTorque);
  f("steerAngle", steerAngle);
  f("highspeedsteerAngle", highspeedsteerAngle);
  f("highspeedsteerAngleAtspeed", highspeedsteerAngleAtspeed);
  f("maxspeed", maxspeed);
  f("maxReverseSpeed", maxReverseSpeed);
  f("downForce", downForce);
}

void Tolvek_CarControllerV3::Awake() {
  // References that were set beforehand win; the lookups only fill what is empty.
  if (!rigid) rigid = GetComponent<Rigidbody>();
  if (!rigid) Log::Error("Tolvek_CarControllerV3 on '" + gameObject().name() + "' has no Rigidbody");
  if (allWheelColliders.empty())
    for (Tolvek_WheelCollider* w : gameObject().GetComponentsInChildren<Tolvek_WheelCollider>(true))
      allWheelColliders.emplace_back(w);
  CreateEngineCurve();
  currentGear = 0;
  changingGear = false;
  direction = 1;
  if (runEngineAtAwake) {
    engineRunning = true;
    fuelInput = 1;
  }
}

void Tolvek_CarControllerV3::Start() {}

void Tolvek_CarControllerV3::CreateEngineCurve() {
  // With the default values the keys are (1000, 150), (4000, 300) and (7000, 200).
  engineTorqueCurve.AddKey(minEngineRPM, maxEngineTorque * 0.5f);
  engineTorqueCurve.AddKey(maxEngineTorqueAtRPM, maxEngineTorque);
  engineTorqueCurve.AddKey(maxEngineRPM, maxEngineTorque / 1.5f);
  oldEngineTorque = maxEngineTorque;
  oldMaxTorqueAtRPM = maxEngineTorqueAtRPM;
  oldMinEngineRPM = minEngineRPM;
  oldMaxEngineRPM = maxEngineRPM;
}

// ---- engine ----

void Tolvek_CarControllerV3::StartEngine() {
  // A call during the delay is ignored, so only one start is pending at a time.
  if (engineRunning || engineStart_.IsRunning()) return;
  if (!gameObject().activeInHierarchy()) return;
  engineStart_ = StartRoutine(DelayedEngineStart());
}

Routine Tolvek_CarControllerV3::DelayedEngineStart() {
  co_await WaitForSeconds{engineStartDelay};
  engineRunning = true;
  fuelInput = 1;
}

void Tolvek_CarControllerV3::KillEngine() {
  // Without this, a start still waiting would switch the engine back on after the kill.
  StopRoutine(engineStart_);
  engineRunning = false;
  fuelInput = 0;
}

// ---- gears ----

void Tolvek_CarControllerV3::ShiftUp() {
  // Reverse is a direction, not an index, so going up from it leads to gear 0. In the top gear
  // nothing happens.
  if (direction == -1) StartChangeGear(0);
  else if (currentGear + 1 < static_cast<int>(gearRatios.size())) StartChangeGear(currentGear + 1);
}

void Tolvek_CarControllerV3::ShiftDown() {
  if (currentGear > 0) StartChangeGear(currentGear - 1);
  else if (direction != -1) StartChangeGear(-1);
}

void Tolvek_CarControllerV3::ShiftTo(int gear) {
  if (gear < -1 || gear >= static_cast<int>(gearRatios.size())) {
    Log::Warning("Tolvek_CarControllerV3.ShiftTo: no gear " + std::to_string(gear));
    return;
  }
  StartChangeGear(gear);
}

void Tolvek_CarControllerV3::StartChangeGear(int targetGear) {
  if (!gameObject().activeInHierarchy()) return;
  StartRoutine(ChangeGearRoutine(targetGear));
}

Routine Tolvek_CarControllerV3::ChangeGearRoutine(int gear) {
  ChangeGearPre(gear);
  co_await WaitForSeconds{gearShiftingDelay};
  ChangeGearPost(gear);
}

void Tolvek_CarControllerV3::ChangeGearPre(int gear) {
  // Set before the delay: until ChangeGearPost clears it, FixedUpdate sends no motor torque and
  // AutomaticGears starts no further change.
  changingGear = true;
  if (Tolvek_Settings::Instance().useTelemetry) Log::Info("Shifted to: " + std::to_string(gear));
}

void Tolvek_CarControllerV3::ChangeGearPost(int gear) {
  // Reverse is stored as gear 0 with a negative direction, so currentGear does not become -1 and
  // index gearRatios.
  if (gear == -1) {
    currentGear = 0;
    direction = nGear_ ? 0 : -1;
  } else {
    currentGear = gear;
    direction = nGear_ ? 0 : 1;
  }
  changingGear = false;
}

void Tolvek_CarControllerV3::AutomaticGears() {
  if (!automaticGear || changingGear) return;
  float fwd = ForwardSpeed();
  int last = static_cast<int>(gearRatios.size()) - 1;
  // The throttle acts as the brake in reverse, so pressing it first slows the car, and the change
  // to gear 0 waits until it rolls back slower than 3 km/h.
  if (direction == -1) {
    if (throttleInput > 0.5f && brakeInput < 0.1f && fwd > -3) StartChangeGear(0);
    return;
  }
  // Holding the brake at a standstill engages reverse.
  if (brakeInput > 0.5f && throttleInput < 0.1f && std::fabs(fwd) < 3) {
    StartChangeGear(-1);
  } else if (engineRPM >= gearShiftUpRPM && currentGear < last && fwd > 0) {
    // The gap between the two thresholds prevents hunting: by default, going from ratio 3.2 to 2.1
    // at 6000 rpm drops the engine to about 3940, well above the 2800 that shifts down.
    StartChangeGear(currentGear + 1);
  } else if (engineRPM <= gearShiftDownRPM && currentGear > 0) {
    StartChangeGear(currentGear - 1);
  }
}

// ---- frame and physics steps ----

void Tolvek_CarControllerV3::InputStep() {
  if (externalController) return;
  // A car that may not be controlled holds still on its handbrake.
  Tolvek_Inputs in = canControl ? ReadInputs() : Tolvek_Inputs{0, 0, 0, 1, 0};
  // Clamped here because an override of ReadInputs may return other ranges, and torque, braking
  // and steering scale directly with these values.
  throttleInput = Mathf::Clamp01(in.throttleInput);
  brakeInput = Mathf::Clamp01(in.brakeInput);
  steerInput = Mathf::Clamp(in.steerInput, -1.0f, 1.0f);
  handbrakeInput = Mathf::Clamp01(in.handbrakeInput);
  boostInput = Mathf::Clamp01(in.boostInput);
}

void Tolvek_CarControllerV3::Update() {
  // Inputs come first so that the gear choice sees this frame's pedals.
  InputStep();
  AutomaticGears();
  OnUpdateEnd();
}

float Tolvek_CarControllerV3::ForwardSpeed() const {
  Rigidbody* rb = rigid.get();
  // Only motion along the car's nose counts, so a sideways slide reads near 0. The factor turns
  // m/s into km/h: 10 m/s is 36.
  return rb ? Vector3::Dot(rb->velocity(), transform().forward()) * 3.6f : 0;
}

void Tolvek_CarControllerV3::FixedUpdate() {
  Rigidbody* rb = rigid.get();
  // Without a body the read-outs keep their last values and OnFixedStepEnd is not called.
  if (!rb) return;
  Vector3 v = rb->velocity();
  speed = v.Magnitude() * 3.6f;
  float fwd = ForwardSpeed();

  int total = 0, grounded = 0, powered = 0;
  float poweredRpm = 0;
  for (auto& ref : allWheelColliders) {
    Tolvek_WheelCollider* w = ref.get();
    if (!w) continue;
    WheelCollider& wc = w->wheelCollider();
    ++total;
    if (wc.isGrounded()) ++grounded;
    // The same test decides below which wheels receive torque, so the shares add up to the whole.
    if (w->canPower && w->enabled()) {
      ++powered;
      poweredRpm += wc.rpm();
    }
  }
  // The first test keeps a car without wheels from counting as grounded, since 0 equals 0.
  isGrounded = total > 0 && grounded == total;
  isAtLeastOneWheelGrounded = grounded > 0;

  // currentGear is public and may be out of range; the clamp keeps the lookup inside gearRatios,
  // and an empty list falls back to a ratio of 1.
  int gear = std::clamp(currentGear, 0, std::max(0, static_cast<int>(gearRatios.size()) - 1));
  float ratio = direction == -1 ? reverseRatio : (gearRatios.empty() ? 1.0f : gearRatios[static_cast<size_t>(gear)]);
  float wheelRpm = powered ? std::fabs(poweredRpm / static_cast<float>(powered)) : 0;
  // Powered wheels at 300 rpm in the default first gear give 300 * 3.2 * 3.4 = 3264 rpm. At a
  // standstill the lower clamp holds idle speed, so the curve still yields torque to pull away.
  engineRPM = engineRunning
                  ? std::clamp(wheelRpm * ratio * finalRatio, minEngineRPM, maxEngineRPM)
                  : 0;

  // In reverse the brake pedal drives and the throttle brakes.
  float drive = direction == -1 ? brakeInput : throttleInput;
  float braking = direction == -1 ? throttleInput : brakeInput;
  float wheelTorque = 0;
  if (engineRunning && !changingGear && direction != 0 && drive > 0) {
    // Runs from 1 without boost to the full multiplier: half input with the default 1.5 gives
    // 1.25.
    float boost = 1 + boostInput * (boostTorqueMultiplier - 1);
    wheelTorque = engineTorqueCurve.Evaluate(engineRPM) * ratio * finalRatio * drive * fuelInput * boost;
    // The limit only removes drive and does not brake, so a slope can still push the car beyond
    // it.
    bool limited = direction == 1 ? fwd >= maxspeed : -fwd >= maxReverseSpeed;
    if (limited) wheelTorque = 0;
  }
  // wheelTorque is the total for the car, shared equally; the direction's sign makes the wheels
  // push backward in reverse.
  float perWheel = powered ? wheelTorque * static_cast<float>(direction) / static_cast<float>(powered) : 0;
  // Steering narrows as speed rises: the defaults give 35 degrees at rest, 23.5 at 60 km/h and 12
  // at 120. A threshold of 0 avoids the division and uses the high-speed angle throughout.
  float steerLimit = Mathf::Lerp(steerAngle, highspeedsteerAngle,
                                 highspeedsteerAngleAtspeed > 0 ? speed / highspeedsteerAngleAtspeed : 1);

  for (auto& ref : allWheelColliders) {
    Tolvek_WheelCollider* w = ref.get();
    if (!w || !w->enabled()) continue;
    WheelCollider& wc = w->wheelCollider();
    // Zeros are written too, because the collider keeps its last torque and angle until they are
    // overwritten.
    wc.motorTorque = w->canPower ? perWheel : 0;
    wc.steerAngle = w->canSteer ? steerInput * steerLimit : 0;
    float b = 0;
    if (w->canBrake) b += braking * brakeTorque;
    if (w->canHandbrake) b += handbrakeInput * handbrakeTorque;
    // Tests the driving pedal, which in reverse is the brake, so rolling resistance does not fight
    // the drive. The three brake sources add up.
    if (drive <= 0.01f) b += rollingBrakeTorque;
    wc.brakeTorque = b;
  }
  // Grows with the square of speed: at 30 m/s the default pushes down with 2 * 900 = 1800 N.
  if (isAtLeastOneWheelGrounded && downForce > 0)
    rb->AddForce(-transform().up() * (downForce * v.SqrMagnitude()));
  OnFixedStepEnd();
}

}  // namespace engine
