/*
 * Checks the car controller's own logic (setup, input handling, engine start, gear changes and
 * spawning) on a car that has no ground and mostly no gravity. Timed behaviour is observed by
 * stepping frames to just before and just after a delay should end. Settings and the active player
 * vehicle are reached through global state, so what one step sets there is visible to the next.
 * Refused calls are checked by the message they log.
 */
#include <gtest/gtest.h>

#include "engine/testing/LogCapture.h"
#include "engine/testing/Runner.h"
#include "engine/vehicle/Tolvek.h"
#include "engine/vehicle/Tolvek_CarControllerV3.h"
#include "engine/vehicle/TorqueCurve.h"
#include "engine/vehicle/WheelCollider.h"
#include "physics_scene.h"

using engine::GameObject;
using engine::Rigidbody;
using engine::Tolvek;
using engine::Tolvek_CarControllerV3;
using engine::Tolvek_Inputs;
using engine::Tolvek_WheelCollider;
using engine::testing::Runner;

namespace {

// The smallest car the controller can work with: a body and one wheel. Both exist before the
// controller is added, since it looks for its parts on creation. Gravity is off because nothing
// would hold the car up.
Tolvek_CarControllerV3* BareCar() {
  GameObject* car = GameObject::Create("Car");
  car->AddComponent<Rigidbody>()->set_useGravity(false);
  GameObject* w = GameObject::Create("Wheel");
  w->transform().SetParent(&car->transform(), false);
  w->AddComponent<Tolvek_WheelCollider>();
  return car->AddComponent<Tolvek_CarControllerV3>();
}

// Records what the input step hands on, through the subclass hook.
struct ScriptedCar : Tolvek_CarControllerV3 {
  // Steering of -2 is out of range on purpose, so that the clamp to -1 shows.
  Tolvek_Inputs script{0.5f, 0.25f, -2.0f, 0, 1};
  Tolvek_Inputs ReadInputs() override { return script; }
};

}  // namespace

TEST(VehicleController, CreationFindsPartsAndBuildsTheTorqueCurve) {
  Runner r;
  Tolvek_CarControllerV3* car = BareCar();
  EXPECT_EQ(car->rigid.get(), car->GetComponent<Rigidbody>());
  ASSERT_EQ(car->allWheelColliders.size(), 1u);
  const auto& keys = car->engineTorqueCurve.keys();
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_FLOAT_EQ(keys[0].torque, 150);
  EXPECT_FLOAT_EQ(keys[1].rpm, 4000);
  EXPECT_FLOAT_EQ(keys[2].torque, 200);
  EXPECT_FLOAT_EQ(car->oldEngineTorque, 300);
  // The second key is at 4000, so a halfway point of 2500 puts the first at 1000. The torque is
  // the mean of 150 and 300.
  EXPECT_FLOAT_EQ(car->engineTorqueCurve.Evaluate(2500), 225) << "halfway between the keys";
  EXPECT_FLOAT_EQ(car->engineTorqueCurve.Evaluate(99999), 200) << "flat beyond the last key";
  EXPECT_TRUE(car->engineRunning) << "runEngineAtAwake";
  EXPECT_EQ(car->currentGear, 0);
  EXPECT_EQ(car->direction, 1);
}

TEST(VehicleController, InputStepClampsTheRecordAndHoldsAnUncontrolledCar) {
  Runner r;
  GameObject* go = GameObject::Create("Car");
  go->AddComponent<Rigidbody>();
  auto* car = go->AddComponent<ScriptedCar>();
  r.Frame();
  EXPECT_FLOAT_EQ(car->throttleInput, 0.5f);
  EXPECT_FLOAT_EQ(car->steerInput, -1.0f);
  EXPECT_FLOAT_EQ(car->boostInput, 1.0f);
  // Without control the input step overwrites the script: throttle and steering go to 0 and the
  // handbrake is pulled.
  Tolvek::SetControl(car, false);
  r.Frame();
  EXPECT_EQ(car->throttleInput, 0);
  EXPECT_EQ(car->steerInput, 0);
  EXPECT_EQ(car->handbrakeInput, 1);
  // External control stops the step from writing the inputs, even with control still taken away,
  // so the value set by hand survives the frame.
  car->externalController = true;
  car->throttleInput = 0.7f;
  r.Frame();
  EXPECT_FLOAT_EQ(car->throttleInput, 0.7f) << "left alone under external control";
}

TEST(VehicleController, EngineStartsAfterItsDelayAndKillEngineStopsIt) {
  Runner r;
  Tolvek_CarControllerV3* car = BareCar();
  // The engine runs from creation, so it has to be stopped before a start can be seen.
  car->KillEngine();
  EXPECT_FALSE(car->engineRunning);
  EXPECT_EQ(car->fuelInput, 0);
  car->StartEngine();
  // Half a second is too short for the start delay, while the 1.1 seconds reached below are
  // enough.
  r.Frames(5, 0.1);
  EXPECT_FALSE(car->engineRunning);
  r.Frames(6, 0.1);
  EXPECT_TRUE(car->engineRunning);
  EXPECT_EQ(car->fuelInput, 1);
  car->KillEngine();
  car->StartEngine();
  car->KillEngine();  // cancels the pending start
  // Two seconds is well past the delay, so a start that was still pending would have shown by now.
  r.Frames(20, 0.1);
  EXPECT_FALSE(car->engineRunning);
}

TEST(VehicleController, GearChangesRunPreDelayPostAndReportWithTelemetry) {
  Runner r;
  engine::testing::LogCapture cap;
  // The "Shifted to" message checked below depends on this flag, which lives in the shared
  // settings object and not in the car.
  engine::Tolvek_Settings::Instance().useTelemetry = true;
  Tolvek_CarControllerV3* car = BareCar();
  // Keeps the automatic gearbox from choosing a gear of its own during the test.
  car->automaticGear = false;
  car->ShiftTo(2);
  EXPECT_TRUE(car->changingGear);
  EXPECT_TRUE(cap.Contains("Shifted to: 2"));
  // 10 * 0.02 = 0.2 seconds falls short of the delay; five more frames bring it to 0.3.
  r.Frames(10, 0.02);
  EXPECT_TRUE(car->changingGear) << "gearShiftingDelay is 0.25 s";
  r.Frames(5, 0.02);
  EXPECT_FALSE(car->changingGear);
  EXPECT_EQ(car->currentGear, 2);
  // Reverse is not stored as gear -1: the gear becomes 0 and the direction -1.
  car->ShiftTo(-1);
  r.Frames(20, 0.02);
  EXPECT_EQ(car->currentGear, 0);
  EXPECT_EQ(car->direction, -1);
  car->ShiftTo(9);
  EXPECT_TRUE(cap.Contains("no gear 9"));
}

TEST(VehicleController, SpawnPlacesStopsAndSetsControlAndEngine) {
  Runner r;
  Tolvek_CarControllerV3* car = BareCar();
  // Inactive and moving, so the spawn has to both wake the car and stop it.
  car->gameObject().SetActive(false);
  car->rigid->set_velocity({5, 0, 0});
  // Leaving out the three flags means no control, a stopped engine and no active player vehicle.
  Tolvek::SpawnVehicle(car, {1, 2, 3}, engine::Quaternion::Euler(0, 90, 0));
  EXPECT_TRUE(car->gameObject().activeSelf());
  EXPECT_EQ(car->transform().position(), (engine::Vector3{1, 2, 3}));
  EXPECT_EQ(car->rigid->velocity().Magnitude(), 0);
  EXPECT_FALSE(car->canControl);
  EXPECT_FALSE(car->engineRunning);
  EXPECT_EQ(Tolvek::activePlayerVehicle(), nullptr);
  // The same car is spawned again, so the flags must also work on a vehicle already in use.
  Tolvek::SpawnVehicle(car, {}, {}, true, true, true);
  EXPECT_TRUE(car->canControl);
  EXPECT_TRUE(car->engineRunning);
  EXPECT_EQ(Tolvek::activePlayerVehicle(), car);
  engine::testing::LogCapture cap;
  EXPECT_EQ(Tolvek::SpawnVehicle(nullptr, {}, {}), nullptr);
  EXPECT_TRUE(cap.Contains("no vehicle"));
}
