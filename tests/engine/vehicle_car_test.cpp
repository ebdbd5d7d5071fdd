/*
 * Drives a complete car over simulated ground and judges the ride from outside, by position,
 * heading, speed and wheel contact. Each test creates a Runner first, then the ground, then the
 * car, sets the driver inputs and steps frames at a fixed length. Inputs stay in force until they
 * are changed, so a throttle set once keeps pushing through later steps. The limits are loose
 * bands rather than exact values, except in the determinism test, which demands equal floats.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Runner.h"
#include "engine/vehicle/Tolvek.h"
#include "engine/vehicle/Tolvek_CarControllerV3.h"
#include "engine/vehicle/WheelCollider.h"
#include "physics_scene.h"

using engine::BoxCollider;
using engine::GameObject;
using engine::Quaternion;
using engine::Rigidbody;
using engine::Tolvek;
using engine::Tolvek_CarControllerV3;
using engine::Tolvek_WheelCollider;
using engine::Vector3;
using engine::testing::Runner;

namespace {

// Seconds of simulated time per frame, so 50 frames make one second.
constexpr double kStep = 0.02;
constexpr float kRoadWidth = 8;

// A straight road along +z (top at y = 0), optionally with a launch ramp at z = 60..72.
void Road(bool ramp) {
  physics_test::Ground({kRoadWidth, 1, 2000}, {0, 0, 980});
  if (!ramp) return;
  GameObject* r = GameObject::Create("Ramp");
  // At 12 degrees the 12 long box climbs about 2.5 (12 * sin 12), which puts the upper edge of its
  // far end near y = 2.9.
  r->transform().set_position({0, 1.2f, 66});
  r->transform().set_rotation(Quaternion::Euler(-12, 0, 0));  // rises towards +z
  r->AddComponent<BoxCollider>()->set_size({kRoadWidth, 1, 12});
}

// Builds a rear-driven car with front steering and a handbrake on the rear wheels. The default
// height leaves it slightly above its rest position, so tests that need a standing car let it
// settle first.
Tolvek_CarControllerV3* Car(Vector3 pos = {0, 0.8f, 0}) {
  GameObject* car = GameObject::Create("Car");
  car->transform().set_position(pos);
  auto* rb = car->AddComponent<Rigidbody>();
  rb->set_mass(1200);
  rb->set_angularDrag(0.05f);
  GameObject* body = GameObject::Create("Body");
  body->transform().SetParent(&car->transform(), false);
  body->transform().set_localPosition({0, 0.45f, 0});
  body->AddComponent<BoxCollider>()->set_size({1.8f, 0.6f, 4.2f});
  // Set by hand to lie below the body box, whose underside is at 0.45 - 0.3 = 0.15. A higher
  // centre would make the car easier to tip over.
  rb->set_centerOfMass({0, 0.1f, 0});
  for (int i = 0; i < 4; ++i) {
    // Indices 0 and 1 are the front pair, 2 and 3 the rear; odd ones sit on the +x side.
    bool front = i < 2;
    GameObject* w = GameObject::Create(front ? "FrontWheel" : "RearWheel");
    w->transform().SetParent(&car->transform(), false);
    w->transform().set_localPosition({(i % 2 ? 0.8f : -0.8f), 0.1f, front ? 1.35f : -1.3f});
    auto* tw = w->AddComponent<Tolvek_WheelCollider>();
    tw->canPower = !front;
    tw->canSteer = front;
    tw->canHandbrake = !front;
  }
  // The controller goes on last because it collects the Rigidbody and wheel colliders when it is
  // created.
  return car->AddComponent<Tolvek_CarControllerV3>();
}

// Degrees away from +z, positive towards +x: a car facing (1, 0, 0) has a heading of 90. The
// result wraps at 180.
float Heading(const Tolvek_CarControllerV3& c) {
  Vector3 f = c.transform().forward();
  return std::atan2(f.x, f.z) * engine::Mathf::Rad2Deg;
}

// Allows a tilt of up to about 26 degrees, the angle whose cosine is 0.9.
bool Upright(const Tolvek_CarControllerV3& c) { return c.transform().up().y > 0.9f; }

}  // namespace

TEST(VehicleCar, ReachesATargetSpeedDrivingStraightAndShiftsUp) {
  Runner r;
  Road(false);
  Tolvek_CarControllerV3* car = Car();
  r.Frames(50, kStep);  // settle on the suspension
  EXPECT_TRUE(car->isGrounded);
  EXPECT_NEAR(car->speed, 0, 0.5f);
  car->inputs.throttleInput = 1;
  ASSERT_TRUE(r.RunUntil([&] { return car->speed >= 100; }, 15, kStep)) << car->speed;
  EXPECT_GT(car->currentGear, 0) << "shifted up on the way";
  Vector3 p = car->transform().position();
  EXPECT_LT(std::fabs(p.x), 0.3f) << "kept straight";
  EXPECT_LT(std::fabs(Heading(*car)), 2.0f);
  EXPECT_TRUE(Upright(*car));
  EXPECT_TRUE(car->isGrounded);
  // The throttle is still fully on, so 30 more simulated seconds would show any creep past the
  // limit.
  r.Frames(1500, kStep);
  EXPECT_LE(car->speed, car->maxspeed + 3) << "top speed holds";
}

TEST(VehicleCar, SteersLeftAndRight) {
  for (float steer : {1.0f, -1.0f}) {
    // A fresh Runner, ground and car for each direction keep the first turn out of the second.
    Runner r;
    physics_test::Ground({400, 1, 400});
    Tolvek_CarControllerV3* car = Car();
    r.Frames(50, kStep);
    car->inputs.throttleInput = 0.6f;
    r.RunUntil([&] { return car->speed >= 40; }, 10, kStep);
    car->inputs.steerInput = steer;
    r.Frames(60, kStep);
    float heading = Heading(*car);
    // Multiplying by the steering sign lets one check serve both directions: -45 * -1 is 45. It
    // holds only while the car has turned less than half a circle, as the heading wraps.
    EXPECT_GT(heading * steer, 30) << "positive steering turns right, negative left";
    EXPECT_GT(car->transform().position().x * steer, 1);
    EXPECT_TRUE(Upright(*car));
  }
}

TEST(VehicleCar, StopsUnderTheBrake) {
  Runner r;
  Road(false);
  Tolvek_CarControllerV3* car = Car();
  car->inputs.throttleInput = 1;
  r.RunUntil([&] { return car->speed >= 80; }, 15, kStep);
  float z = car->transform().position().z;
  // Replaces the whole record, so the throttle is released in the same step as the brake goes
  // fully on.
  car->inputs = {0, 1, 0, 0, 0};
  ASSERT_TRUE(r.RunUntil([&] { return car->speed < 1; }, 6, kStep));
  float distance = car->transform().position().z - z;
  EXPECT_GT(distance, 10);
  EXPECT_LT(distance, 60);
  EXPECT_LT(std::fabs(car->transform().position().x), 0.5f);
  EXPECT_TRUE(Upright(*car));
}

TEST(VehicleCar, ClimbsARampFliesAndLandsOnTheRoad) {
  Runner r;
  Road(true);
  Tolvek_CarControllerV3* car = Car();
  car->inputs.throttleInput = 1;
  bool airborne = false;
  float highest = 0;
  // The frame cap, 20 simulated seconds, ends the loop for a car that is stuck, and the z check
  // below then fails.
  for (int i = 0; i < 1000 && car->transform().position().z < 140; ++i) {
    r.Frame(kStep);
    // Counts only beyond the ramp's end at 72, so a bounce on the way up does not pass as a
    // flight.
    airborne = airborne || (!car->isAtLeastOneWheelGrounded && car->transform().position().z > 72);
    highest = std::max(highest, car->transform().position().y);
  }
  Vector3 p = car->transform().position();
  EXPECT_TRUE(airborne) << "left the ramp";
  EXPECT_GT(highest, 3.0f);
  EXPECT_GE(p.z, 140) << "kept going after landing";
  EXPECT_LT(std::fabs(p.x), kRoadWidth / 2 - 1) << "stayed on the road";
  EXPECT_GT(p.y, 0.3f);
  EXPECT_TRUE(Upright(*car));
  EXPECT_TRUE(car->isGrounded);
}

TEST(VehicleCar, DrivingIsDeterministic) {
  auto run = [] {
    Runner r;
    Road(true);
    Tolvek_CarControllerV3* car = Car();
    car->inputs.throttleInput = 1;
    r.Frames(300, kStep);
    car->inputs.steerInput = 0.3f;
    r.Frames(100, kStep);
    Vector3 p = car->transform().position();
    Quaternion q = car->transform().rotation();
    return std::vector<float>{p.x, p.y, p.z, q.x, q.y, q.z, q.w};
  };
  // Compared exactly, without a tolerance: the same inputs must give the same bits of position and
  // rotation in two separate runs. The steering added after 300 frames brings turning into the
  // comparison too.
  EXPECT_EQ(run(), run());
}
