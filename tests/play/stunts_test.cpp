// The track's stunts and pickups on a car: roll and spin torques and their damage box, the
// nitro strip, and which pickups come back for the next car.
#include <gtest/gtest.h>

#include "car_support.h"
#include "destruction/DamageTrigger.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Runner.h"
#include "play/CollectableBase.h"
#include "play/GamePlayLogic.h"
#include "play/PlayerNox.h"
#include "play/PlayerYRotate.h"
#include "play/PlayerZRotate.h"
#include "play/Tolvek_Trailer.h"
#include "play/TrackMarkers.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Returns the component itself, so a test can set its fields before the contact; ColliderOf then
// finds the collider to hand to the car.
template <class T>
T* Marker(const std::string& name, Vector3 at = {0, -50, 0}) {
  GameObject* o = GameObject::Create(name);
  o->transform().set_position(at);
  auto* c = o->AddComponent<engine::BoxCollider>();
  c->set_isTrigger(true);
  return o->AddComponent<T>();
}

// Dereferences without a check, so the component's object must have a collider, as those made by
// Marker do.
engine::Collider& ColliderOf(engine::Component& c) { return *c.GetComponent<engine::Collider>(); }

// Returns the size by value, so one taken before a stunt stays put while the box grows.
Vector3 DamageBox(PlayerLogic& car) { return car.PlayerDamageTrigger->GetComponent<engine::BoxCollider>()->size(); }

}  // namespace

TEST(Stunts, RollAndSpinTurnTheCarOnceAndGrowItsDamageBox) {
  struct Case {
    bool roll, spin, clockWise, trailer;
    float boxScale;
  };
  // The growth factors multiply: 1.2 for a roll and 1.3 for a spin give 1.2 * 1.3 = 1.56 for both.
  const Case cases[] = {
      {true, false, true, false, 1.2f},
      {true, false, false, true, 1.2f},
      {false, true, true, false, 1.3f},
      {true, true, false, false, 1.56f},
  };
  for (const Case& c : cases) {
    engine::testing::Runner r;
    // Matches the 0.02 s frames used below, so one frame is one physics step and the torque can be
    // counted in steps.
    engine::Time::set_fixedDeltaTime(0.02f);
    car_test::Services();
    car_test::Touch();
    PlayerLogic* car = car_test::Car({0, 100, 0});  // in the air: only the stunt turns it
    car->rigid->set_useGravity(false);
    car->rigid->set_maxAngularVelocity(1000);  // the default cap would hide the torque
    if (c.trailer) {
      GameObject* t = GameObject::Create("Trailer");
      t->AddComponent<engine::Rigidbody>()->set_useGravity(false);
      t->AddComponent<Tolvek_Trailer>()->AttachTrailer(*car->carController);
    }
    car->ActivePlayer();
    // 1.4 s, past the engine's start, so the box is measured on a car that is already under way.
    r.Frames(70, 0.02);
    const Vector3 box = DamageBox(*car);
    SCOPED_TRACE(std::to_string(c.roll) + std::to_string(c.spin) + std::to_string(c.clockWise) + std::to_string(c.trailer));
    if (c.roll) {
      auto* ramp = Marker<ZRotateTrigger>("Roll");
      ramp->ClockWise = c.clockWise;
      car->OnTriggerEnter(ColliderOf(*ramp));
      // The roll belongs to leaving the ramp; entering it brings up the skill camera.
      car->OnTriggerExit(ColliderOf(*ramp));
      r.Frames(2, 0.02);
      // A towed trailer doubles the roll torque.
      const float k = c.trailer ? 2 : 1;
      const float w = Vector3::Dot(car->rigid->angularVelocity(), car->transform().forward());
      // Two steps of 0.02 s at 500 give 500 * 0.04 = 20 rad/s, or 40 with the trailer. Clockwise
      // is negative about the forward axis.
      EXPECT_NEAR(w, (c.clockWise ? -1 : 1) * k * 500 * 0.04f, 2) << "two steps of the roll torque";
      EXPECT_TRUE(car->carController->forceDisableSteerInput);
      EXPECT_TRUE(car->SkillCamera->gameObject().activeSelf());
      // With the two frames above this is 2.04 s, just past the roll's end.
      r.Frames(100, 0.02);
      EXPECT_FALSE(car->carController->forceDisableSteerInput) << "the roll ended after 2 s";
      // A second roll ramp rolls nothing more.
      car->rigid->set_angularVelocity({});
      // This second ramp must not enlarge the box either: the size check at the end still expects
      // a single factor of 1.2.
      car->OnTriggerExit(ColliderOf(*Marker<ZRotateTrigger>("Roll2")));
      r.Frames(3, 0.02);
      EXPECT_NEAR(car->rigid->angularVelocity().Magnitude(), 0, 1e-3f);
    }
    if (c.spin) {
      auto* ramp = Marker<YRotateTrigger>("Spin");
      ramp->ClockWise = c.clockWise;
      // Clears what the roll left behind, so the reading below holds the spin alone.
      car->rigid->set_angularVelocity({});
      car->OnTriggerExit(ColliderOf(*ramp));
      r.Frames(2, 0.02);
      const float w = Vector3::Dot(car->rigid->angularVelocity(), car->transform().up());
      // Clockwise is positive about the up axis, the opposite sign from the roll.
      EXPECT_NEAR(w, (c.clockWise ? 1 : -1) * 500 * 0.04f, 2);
      EXPECT_FLOAT_EQ(car->rigid->drag(), 0.01f);
    }
    EXPECT_NEAR(DamageBox(*car).x, box.x * c.boxScale, 1e-4f);
    EXPECT_NEAR(DamageBox(*car).z, box.z * c.boxScale, 1e-4f);
  }
}

// The push is guarded by being on a strip at all, not by which strip it is, and leaving rearms it.
TEST(Stunts, ANitroStripPushesOncePerEntry) {
  engine::testing::Runner r;
  car_test::Services();
  car_test::Touch();
  car_test::Road();
  PlayerLogic* car = car_test::Car();
  car->ActivePlayer();
  r.Frames(70, 0.02);
  auto* strip = Marker<NoxTrigger>("Strip");
  car->OnTriggerEnter(ColliderOf(*strip));
  ASSERT_TRUE(car->playerNox->enabled());
  EXPECT_FLOAT_EQ(car->playerNox->timeRemain, 0.5f);
  // 0.1 s leaves about 0.4 s of the push. A restart by the second strip would put it back to 0.5,
  // above the 0.45 limit checked below.
  r.Frames(5, 0.02);
  car->OnTriggerEnter(ColliderOf(*Marker<NoxTrigger>("Strip2")));
  EXPECT_LT(car->playerNox->timeRemain, 0.45f) << "a second strip before leaving the first does not restart it";
  EXPECT_TRUE(car->carController->forceBoostInput);
  car->OnTriggerExit(ColliderOf(*strip));
  // 0.6 s is longer than what was left, so the boost has run out before the next entry.
  r.Frames(30, 0.02);
  EXPECT_FALSE(car->carController->forceBoostInput);
  car->OnTriggerEnter(ColliderOf(*strip));
  EXPECT_FLOAT_EQ(car->playerNox->timeRemain, 0.5f) << "after leaving, the next entry pushes again";
}

// Sends the car-activation event by hand with car numbers 0, 1 and 2 and watches which hidden
// pickup returns.
TEST(Stunts, PickupsComeBackForLaterCarsOnlyUnderTheCarRule) {
  engine::testing::Runner r;
  car_test::Services();
  car_test::Touch();
  GameObject::Create("GamePlayLogic")->AddComponent<Korvane::GamePlayLogic>();
  auto* perCar = Marker<Korvane::CollectableNos>("PerCar");
  perCar->respawnRule = Korvane::RespawnRule::Respawn_Car;
  perCar->OnEnable();  // the rule is authored before the pickup wakes; here it is set after
  // Keeps the rule it was created with, as the contrast to the pickup above.
  auto* perLevel = Marker<Korvane::CollectableNos>("PerLevel");
  PlayerLogic* car = car_test::Car();
  car->ActivePlayer();
  r.Frame();
  car->OnTriggerEnter(ColliderOf(*perCar));
  car->OnTriggerEnter(ColliderOf(*perLevel));
  EXPECT_FALSE(perCar->gameObject().activeSelf());
  EXPECT_FALSE(perLevel->gameObject().activeSelf());
  EXPECT_TRUE(car->carController->forceBoostInput) << "the nitro pickup boosts";
  Korvane::GamePlayLogic::OnActivePlayer.Invoke(0);
  EXPECT_FALSE(perCar->gameObject().activeSelf()) << "not for the first car";
  // The pickup is inactive at this moment, so its listener has to survive being hidden; dropping
  // it on disable would leave the pickup gone for good.
  Korvane::GamePlayLogic::OnActivePlayer.Invoke(1);
  EXPECT_TRUE(perCar->gameObject().activeSelf()) << "back for car 1, though it was hidden";
  EXPECT_FALSE(perLevel->gameObject().activeSelf());
  // Enabled again, it still answers once; destroyed, it no longer listens.
  perCar->gameObject().SetActive(false);
  perCar->gameObject().SetActive(true);
  // Destroyed at once and not at the end of the frame, so the next event already finds it gone.
  engine::DestroyImmediate(&perCar->gameObject());
  // Nothing is checked afterwards: the test passes if the event does not call into the destroyed
  // pickup.
  Korvane::GamePlayLogic::OnActivePlayer.Invoke(2);
}
