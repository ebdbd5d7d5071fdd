// The game's car controller: the launch and nitro pushes, the torque curve, the forced inputs
// over the touch record and the pooled gear changes.
#include <gtest/gtest.h>

#include "car_support.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Runner.h"
#include "engine/vehicle/Tolvek_WheelCollider.h"
#include "engine/vehicle/WheelCollider.h"
#include "play/TaskTolvekChangeGear.h"
#include "play/Tolvek_InstantSpeed.h"

using Korvane::Tolvek_CarControllerV3;
using engine::Vector3;

namespace {

// Some tests set the engine's fixed step to this same 0.02 s, so a frame count there is also a
// count of physics steps: 10 frames are 0.2 s, 50 are the 1 s of a launch.
constexpr double kStep = 0.02;

// A bare controller on a body floating without gravity, so only the pushes move it.
Tolvek_CarControllerV3* FloatingCar(float targetKmh) {
  // The controller is never handed its body, yet the tests read `car->rigid`; the body therefore
  // goes onto the object first. `targetKmh` is in km/h while body velocities are in m/s, so 100
  // here means 27.78 m/s.
  engine::GameObject* o = engine::GameObject::Create("Car");
  auto* rb = o->AddComponent<engine::Rigidbody>();
  rb->set_useGravity(false);
  auto* car = o->AddComponent<Tolvek_CarControllerV3>();
  car->launchTargetSpeed = targetKmh;
  car->canControl = false;
  return car;
}

}  // namespace

// The gain per second is half the number of the km/h target, taken as m/s: 100 gives 50 m/s per
// second, or 1 m/s in a step of 0.02 s. The loop measures that step by step, before the target is
// near.
TEST(CarController, LaunchPushGainsHalfTheTargetPerSecondUntilTheTarget) {
  engine::testing::Runner r;
  engine::Time::set_fixedDeltaTime(0.02f);
  Tolvek_CarControllerV3* car = FloatingCar(100);
  r.Frame(kStep);
  car->StartEngine(30, true);
  EXPECT_TRUE(car->engineRunning);
  EXPECT_TRUE(car->launchFlag);
  EXPECT_FLOAT_EQ(car->launchTimer, 1);
  float last = 0;
  for (int i = 0; i < 10; ++i) {
    r.Frame(kStep);
    const float v = car->rigid->velocity().z;
    EXPECT_NEAR(v - last, 1.0f, 1e-3f) << "step " << i;
    last = v;
  }
  // At 1 m/s a step, 27.78 m/s is reached around the 28th step. These frames run on to the 50th,
  // so the check covers a stretch where the push is still due but must add nothing.
  r.Frames(40, kStep);
  EXPECT_NEAR(car->rigid->velocity().z, 100 / 3.6f, 1e-3f) << "held at the target, not beyond";
  // Brings the total to 60 frames, 1.2 s after StartEngine, which leaves room for the flag to drop
  // a frame late.
  r.Frames(10, kStep);
  EXPECT_FALSE(car->launchFlag) << "off a frame after its 1 s";
}

// 20 m/s is 72 km/h, already over the target of 50. The launch may neither add speed nor brake the
// car down to its target.
TEST(CarController, LaunchAboveTheTargetLeavesTheVelocityAndBoostLaunchCutsTheTime) {
  engine::testing::Runner r;
  Tolvek_CarControllerV3* car = FloatingCar(50);
  r.Frame(kStep);
  car->rigid->set_velocity({0, 0, 20});  // 72 km/h
  r.Frame(kStep);
  car->StartEngine(30, true);
  r.Frames(5, kStep);
  EXPECT_NEAR(car->rigid->velocity().z, 20, 1e-3f);
  EXPECT_NEAR(car->launchCurrentSpeed, 72, 0.1f);
  // StartEngine had set the timer to 1, and the boost call replaces that with 0.5. Switching off
  // clears the flag alone, so a timer above zero does not mean that a launch is running.
  car->BoostLaunchCustom(true);
  EXPECT_FLOAT_EQ(car->launchTimer, 0.5f);
  car->BoostLaunchCustom(false);
  EXPECT_FALSE(car->launchFlag);
  EXPECT_FLOAT_EQ(car->launchTimer, 0.5f) << "disabling keeps the timer";
}

// No frame is run, so the curve and the two `old` values must be there as soon as the component is
// added. The last key is 300 / 1.1, about 272.7, a drop of some 9% from the peak at 4000.
TEST(CarController, TorqueCurveFallsOffLessAtHighRevolutions) {
  engine::testing::Runner r;
  engine::GameObject* o = engine::GameObject::Create("Car");
  o->AddComponent<engine::Rigidbody>();
  auto* car = o->AddComponent<Tolvek_CarControllerV3>();
  const auto& keys = car->engineTorqueCurve.keys();
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_FLOAT_EQ(keys[0].rpm, 1000);
  EXPECT_FLOAT_EQ(keys[0].torque, 150);
  EXPECT_FLOAT_EQ(keys[1].rpm, 4000);
  EXPECT_FLOAT_EQ(keys[1].torque, 300);
  EXPECT_FLOAT_EQ(keys[2].rpm, 7000);
  EXPECT_FLOAT_EQ(keys[2].torque, 300 / 1.1f);
  EXPECT_FLOAT_EQ(car->oldEngineTorque, 300);
  EXPECT_FLOAT_EQ(car->oldMaxEngineRPM, 7000);
}

TEST(CarController, ForcedInputsApplyBoostThenSteerOffThenBrakeOverTheTouchRecord) {
  struct Case {
    bool boost, steerOff, brake, disable;
    // The values stand in the order throttle, brake, steer, one that this test does not compare,
    // and boost.
    engine::Tolvek_Inputs want;
  };
  // The third flag shows the order. Boost turns the record's pedals into throttle 1, brake 0 and
  // boost 1; steer-off clears the 0.5; the brake then sets throttle 0 and brake 1 but leaves boost
  // at 1. Applied the other way round, boost would win the pedals.
  const Case cases[] = {
      {false, false, false, false, {0, 1, 0.5f, 0, 0}},  // no finger, auto-move off: brake
      {true, false, false, false, {1, 0, 0.5f, 0, 1}},
      {true, true, false, false, {1, 0, 0, 0, 1}},
      {true, true, true, false, {0, 1, 0, 0, 1}},  // the brake wins the pedals, the boost stays
      {false, false, false, true, {1, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    engine::testing::Runner r;
    TouchInputManager* touch = car_test::Touch();
    engine::GameObject* o = engine::GameObject::Create("Car");
    o->AddComponent<engine::Rigidbody>();
    auto* car = o->AddComponent<Tolvek_CarControllerV3>();
    // The touch component is still enabled here and may write its own record, so the test's values
    // go in after this frame.
    r.Frame();
    touch->inputs = {0, 1, 0.5f, 0, 0};
    car->forceBoostInput = c.boost;
    car->forceDisableSteerInput = c.steerOff;
    car->forceBrakeInput = c.brake;
    car->forceDisableInputs = c.disable;
    touch->set_enabled(false);  // keep the record as set
    r.Frame();
    SCOPED_TRACE(std::to_string(c.boost) + std::to_string(c.steerOff) + std::to_string(c.brake) + std::to_string(c.disable));
    EXPECT_FLOAT_EQ(car->throttleInput, c.want.throttleInput);
    EXPECT_FLOAT_EQ(car->brakeInput, c.want.brakeInput);
    EXPECT_FLOAT_EQ(car->steerInput, c.want.steerInput);
    EXPECT_FLOAT_EQ(car->boostInput, c.want.boostInput);
  }
}

TEST(CarController, GearChangesRunAsPooledTasksAndAreDroppedWithoutARunner) {
  {
    engine::testing::Runner r;
    car_test::Level();
    engine::GameObject* o = engine::GameObject::Create("Car");
    o->AddComponent<engine::Rigidbody>();
    auto* car = o->AddComponent<Tolvek_CarControllerV3>();
    // With automatic shifting on, the car could start gear changes of its own and take tasks from
    // the pool.
    car->automaticGear = false;
    r.Frame();
    ASSERT_EQ(car->taskTolvekChangeGears.Count(), 16);
    car->ShiftTo(3);
    EXPECT_TRUE(car->changingGear);
    // The running change holds slot 0, so the first free one is slot 1. Asking does not reserve
    // it: the same call later finds slot 0 again.
    EXPECT_EQ(car->GetUnusedTask(), car->taskTolvekChangeGears[1].get());
    r.Frames(20, 0.02);  // past the 0.25 s delay
    EXPECT_FALSE(car->changingGear);
    EXPECT_EQ(car->currentGear, 3);
    EXPECT_EQ(car->GetUnusedTask(), car->taskTolvekChangeGears[0].get()) << "back in the pool";
    // No frame runs between the calls, so no 0.25 s delay can end and no task comes back. Sixteen
    // calls empty the pool, and the last must cope with a null task.
    for (int i = 0; i < 17; ++i) car->ShiftTo(1);
    EXPECT_EQ(car->GetUnusedTask(), nullptr) << "sixteen in flight, the seventeenth dropped";
  }
  {
    // This scene has no `Level()`, hence no task manager to run the change. The shift must then
    // undo itself: gear unchanged, flag cleared, task back in the pool.
    engine::testing::Runner r;
    engine::GameObject* o = engine::GameObject::Create("Car");
    o->AddComponent<engine::Rigidbody>();
    auto* car = o->AddComponent<Tolvek_CarControllerV3>();
    car->automaticGear = false;
    r.Frame();
    car->ShiftTo(2);
    r.Frames(20, 0.02);
    EXPECT_EQ(car->currentGear, 0) << "no level services: the car stays in its gear";
    EXPECT_FALSE(car->changingGear);
    EXPECT_NE(car->GetUnusedTask(), nullptr) << "and no task is lost";
  }
}

TEST(CarController, NitroPushesOnlyWhileGroundedAndItsTimeRunsInTheAir) {
  for (bool grounded : {true, false}) {
    engine::testing::Runner r;
    engine::Time::set_fixedDeltaTime(0.02f);
    car_test::Road();
    PlayerLogic* player = car_test::Car(grounded ? Vector3{0, 0.6f, 0} : Vector3{0, 200, 0});
    ASSERT_NE(player, nullptr);
    Tolvek_CarControllerV3* car = player->carController.get();
    // Parked without brakes, so only the push moves it along.
    car->brakeTorque = car->handbrakeTorque = car->rollingBrakeTorque = 0;
    car->canControl = false;
    // 0.6 s lets the low car settle on its wheels before `isGrounded` is read. The high one falls
    // only a few metres from 200 in the whole test, so it stays airborne.
    r.Frames(30, kStep);
    ASSERT_EQ(car->isGrounded, grounded);
    const float z0 = car->transform().position().z;
    car->NosAccelerateCustom(true);
    r.Frames(10, kStep);
    EXPECT_TRUE(car->customNosAccelerateFlag);
    const float dz = car->transform().position().z - z0;
    if (grounded) EXPECT_GT(car->rigid->velocity().z, 4) << "0.2 s at up to 30 m/s²";
    else EXPECT_NEAR(dz, 0, 0.01f) << "nothing in the air";
    // 10 + 17 frames are 0.54 s, just past the 0.5 s of the nitro.
    r.Frames(17, kStep);
    EXPECT_FALSE(car->customNosAccelerateFlag) << "the 0.5 s ran out either way";
  }
}

TEST(CarController, InstantSpeedHoldsTheTargetAlwaysOrForASecondAfterItsStart) {
  for (AccelerationType type : {AccelerationType::Continous, AccelerationType::StartOnce, AccelerationType::Invoke}) {
    engine::testing::Runner r;
    engine::Time::set_fixedDeltaTime(0.02f);
    Tolvek_CarControllerV3* car = FloatingCar(100);
    auto* hold = car->gameObject().AddComponent<Tolvek_InstantSpeed>();
    hold->accelerationType = type;
    hold->OnEnable();  // the mode is set after the component woke
    // 72 km/h is 20 m/s. The controller's own launch target is 100 km/h, about 27.8 m/s, so a
    // result of 20 can't come from that push.
    hold->targetSpeed = 72;
    r.Frames(10, kStep);
    const float early = car->rigid->velocity().z;
    // After 70 frames, 1.4 s, the one-second mode has ended. With no gravity the body just keeps
    // its 20 m/s, so both modes pass the same check.
    r.Frames(60, kStep);
    const float late = car->rigid->velocity().z;
    SCOPED_TRACE(static_cast<int>(type));
    if (type == AccelerationType::Invoke) {
      EXPECT_FLOAT_EQ(late, 0) << "nothing until Launch";
      hold->Launch();
      r.Frames(5, kStep);
      EXPECT_NEAR(car->rigid->velocity().z, 5, 0.01f) << "1 m/s per 0.02 s step";
    } else {
      EXPECT_NEAR(early, 10, 1.01f);
      EXPECT_NEAR(late, 20, 1e-3f) << "held at 72 km/h";
    }
  }
}

// The sound is checked right after ShiftTo with no frame between, so the clip has to start in the
// call itself and not when the delayed change lands. The level is needed because a shift without a
// task runner is dropped.
TEST(CarController, AGearChangePlaysTheShiftClipButBuildingThePoolDoesNot) {
  engine::testing::Runner r;
  car_test::Level();
  car_test::Touch();
  PlayerLogic* player = car_test::Car({0, 50, 0});
  Tolvek_CarControllerV3* car = player->carController.get();
  car->automaticGear = false;
  r.Frame();
  ASSERT_NE(car->gearShiftingSoundSource.get(), nullptr);
  ASSERT_EQ(car->gearShiftingClips.size(), 1u);
  EXPECT_FALSE(car->gearShiftingSoundSource->isPlaying());
  car->ShiftTo(2);
  EXPECT_TRUE(car->gearShiftingSoundSource->isPlaying());
}
