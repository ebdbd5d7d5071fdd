#pragma once
// The car-physics controller: reads an input record, runs the engine along its torque curve
// through the gears, and drives, steers and brakes the car's wheels.
// Subclasses hook the input step, the ends of the frame and physics steps, and gear changes.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/Tolvek_Inputs.h"
#include "engine/vehicle/Tolvek_WheelCollider.h"
#include "engine/vehicle/TorqueCurve.h"

namespace engine {

class Tolvek_CarControllerV3 : public Component {
 public:
  // ---- parts ----
  Ref<Rigidbody> rigid;                                 // the body on this object
  std::vector<Ref<Tolvek_WheelCollider>> allWheelColliders;  // found below at creation when empty

  // ---- control ----
  bool canControl = true;
  bool externalController = false;  // someone else writes the inputs below
  bool engineRunning = false;
  bool runEngineAtAwake = true;
  float engineStartDelay = 1.0f;  // scaled seconds of the delayed start
  float fuelInput = 0;            // 1 while the engine runs
  Tolvek_Inputs inputs;           // the record read when nothing overrides ReadInputs
  float throttleInput = 0, brakeInput = 0, steerInput = 0, handbrakeInput = 0, boostInput = 0;

  // ---- engine ----
  TorqueCurve engineTorqueCurve;
  float minEngineRPM = 1000, maxEngineRPM = 7000;
  float maxEngineTorque = 300, maxEngineTorqueAtRPM = 4000;
  float oldEngineTorque = 0, oldMaxTorqueAtRPM = 0, oldMinEngineRPM = 0, oldMaxEngineRPM = 0;
  float boostTorqueMultiplier = 1.5f;  // engine torque at full boost input
  float engineRPM = 0;

  // ---- gears ----
  std::vector<float> gearRatios{3.2f, 2.1f, 1.5f, 1.15f, 0.95f, 0.8f};
  float reverseRatio = 3.0f;
  float finalRatio = 3.4f;
  int currentGear = 0;
  bool changingGear = false;
  int direction = 1;  // 1 forward, -1 reverse, 0 neutral
  float gearShiftingDelay = 0.25f;
  float gearShiftUpRPM = 6000, gearShiftDownRPM = 2800;
  bool automaticGear = true;
  bool NGear() const { return nGear_; }

  // ---- brakes, steering, helpers ----
  float brakeTorque = 1500;
  float handbrakeTorque = 6000;
  float rollingBrakeTorque = 60;  // engine braking and rolling resistance without throttle
  float steerAngle = 35;          // degrees at standstill
  float highspeedsteerAngle = 12;
  float highspeedsteerAngleAtspeed = 120;  // km/h
  float maxspeed = 180;                    // km/h
  float maxReverseSpeed = 40;              // km/h
  float downForce = 2;                     // N per (m/s)² while on the ground

  // ---- read-outs (updated every physics step) ----
  float speed = 0;  // km/h, the body's whole speed
  bool isGrounded = false;                 // every wheel touches the ground
  bool isAtLeastOneWheelGrounded = false;

  // Starts the engine after engineStartDelay when it is not running.
  void StartEngine();
  void KillEngine();
  void ShiftUp();
  void ShiftDown();
  void ShiftTo(int gear);  // -1 = reverse
  // Every gear change goes through here: pre step, gearShiftingDelay of scaled time, post step.
  virtual void StartChangeGear(int targetGear);
  virtual void ChangeGearPre(int gear);
  virtual void ChangeGearPost(int gear);
  // The facility's curve: adds (min, T/2), (peak, T), (max, T/1.5) to the current keys.
  virtual void CreateEngineCurve();

  // The parts and tuning; read-outs and running state are not authored.
  void Serialize(Fields& f) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 protected:
  // The input step's record while the car may be controlled.
  virtual Tolvek_Inputs ReadInputs() { return inputs; }
  // Called at the end of each frame's update and of each physics step.
  virtual void OnUpdateEnd() {}
  virtual void OnFixedStepEnd() {}

 private:
  void InputStep();
  void AutomaticGears();
  float ForwardSpeed() const;  // km/h along the car's forward, signed
  Routine ChangeGearRoutine(int gear);
  Routine DelayedEngineStart();

  bool nGear_ = false;
  RoutineHandle engineStart_;
};

}  // namespace engine
