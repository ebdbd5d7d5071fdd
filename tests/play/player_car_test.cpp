// The player's car: activation, item protection with its blink, death and its real-time
// notice, the camera rule and which contacts count.
#include <gtest/gtest.h>

#include "car_support.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Runner.h"
#include "play/CollectableBase.h"
#include "play/CustomLockCameraTransform.h"
#include "play/IngameManager.h"
#include "play/Missile.h"
#include "play/PlayerAssembleItemSystem.h"
#include "play/TrackMarkers.h"

using engine::GameObject;

namespace {

// Makes a trigger carrying the component T, by which the car tells what it touched, and returns
// the collider because that is what the contact methods take.
template <class T>
engine::Collider* Marker(const std::string& name) {
  GameObject* o = GameObject::Create(name);
  o->transform().set_position({0, -50, 0});  // out of the car's way; the tests call the contacts
  auto* c = o->AddComponent<engine::BoxCollider>();
  c->set_isTrigger(true);
  o->AddComponent<T>();
  return c;
}

// Reads the alpha of the first body renderer's first material. The car must have at least one of
// each, since front() on an empty list is undefined.
float BodyAlpha(PlayerLogic& car) {
  engine::MeshRenderer* r = car.bodyRenderers.front().get();
  return r->materials().front()->color().a;
}

}  // namespace

// Four missiles in turn: the first takes the back item, the second arrives under protection, the
// third takes the front item and the fourth kills.
TEST(PlayerCar, ItemsAbsorbHitsWithABlinkingSecondOfProtectionThenTheCarDies) {
  engine::testing::Runner r;
  car_test::Services({.itemMode = true});
  car_test::Touch();
  car_test::Road();
  PlayerLogic* car = car_test::Car();
  ASSERT_NE(car, nullptr);
  car->Init(true, {0, 1});  // a shield at the front and a rocket at the back
  ASSERT_EQ(car->playerAssembleItemSystem->GetCurrentAssembleCount(), 2);
  car->ActivePlayer();
  // At 60 frames a second this is 1.5 s, enough for the engine's one-second start to be over.
  r.Frames(90);

  car->OnTriggerEnter(*Marker<Missile>("Missile1"));
  EXPECT_FALSE(car->died);
  EXPECT_EQ(car->GetAssembleItem(1), nullptr) << "the back comes off before the front";
  EXPECT_NE(car->GetAssembleItem(0), nullptr);
  EXPECT_TRUE(car->IsDamageProtectionCD());
  EXPECT_TRUE(car->carController->forceBrakeInput);
  // The blink goes out and back within 0.5 s, so frame 15 finds it near its lowest and frame 30
  // near full.
  r.Frames(15);  // 0.25 s: the body has faded out
  EXPECT_LT(BodyAlpha(*car), 0.1f);
  r.Frames(15);  // 0.5 s: back in
  EXPECT_GT(BodyAlpha(*car), 0.9f);
  EXPECT_FALSE(car->carController->forceBrakeInput) << "the brake holds 0.5 s";

  engine::Collider* second = Marker<Missile>("Missile2");
  car->OnTriggerEnter(*second);
  EXPECT_TRUE(second->gameObject().activeSelf()) << "inside the second a missile passes through";
  EXPECT_EQ(car->playerAssembleItemSystem->GetCurrentAssembleCount(), 1);

  // Together with the 30 frames above this makes 70, about 1.17 s after the hit, just past the
  // second of protection.
  r.Frames(40);
  EXPECT_FALSE(car->IsDamageProtectionCD());
  EXPECT_FLOAT_EQ(BodyAlpha(*car), 1) << "opaque again";
  car->OnTriggerEnter(*Marker<Missile>("Missile3"));
  EXPECT_EQ(car->playerAssembleItemSystem->GetCurrentAssembleCount(), 0);
  EXPECT_FALSE(car->died);
  // Waits out the protection from the third missile too; without it the fourth would pass through.
  r.Frames(70);
  car->OnTriggerEnter(*Marker<Missile>("Missile4"));
  EXPECT_TRUE(car->died);
}

// Death in slow motion: the time scale returns to 1 at once, while the removal runs on a clock the
// scale does not touch.
TEST(PlayerCar, WithoutItemsAHitKillsAtOnceAndTheCarGoesFourRealSecondsLater) {
  engine::testing::Runner r;
  car_test::Services({.itemMode = false});
  car_test::Touch();
  car_test::Road();
  PlayerLogic* car = car_test::Car();
  car->ActivePlayer();
  r.Frames(90);
  engine::Time::set_timeScale(0.3f);
  car->DoReceiveDamage(true);
  EXPECT_TRUE(car->died);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1) << "a car lost in slow motion restores the time";
  EXPECT_TRUE(car->ExplosionEffect->activeSelf());
  EXPECT_FALSE(car->carController->engineRunning);
  EXPECT_TRUE(car->carController->forceDisableSteerInput);
  // The reference turns false once the object is destroyed, which a plain pointer could not show.
  engine::Ref<GameObject> object = &car->gameObject();
  engine::Time::set_timeScale(0.3f);  // slow motion again: the waits are real time
  // 230 frames are 3.83 s and the 20 below bring it to 4.17 s, either side of the 4 s limit. In
  // game time at 0.3 the whole wait is just 1.25 s.
  r.Frames(230);
  EXPECT_TRUE(object);
  r.Frames(20);
  EXPECT_FALSE(object) << "destroyed 4 s of real time after its death";
  engine::Time::set_timeScale(1);
}

// The start is a pending wait that parking does not cancel, so it switches the engine on and
// enables the controller again.
TEST(PlayerCar, EngineStartsOneRealSecondAfterActivationEvenIfParkedMeanwhile) {
  engine::testing::Runner r;
  car_test::Services();
  car_test::Touch();
  car_test::Road();
  PlayerLogic* car = car_test::Car();
  car->DeActivePlayer();
  EXPECT_FALSE(car->carController->enabled());
  car->ActivePlayer();
  EXPECT_TRUE(car->NormalCamera->gameObject().activeSelf());
  r.Frames(30);
  // Parks the car halfway through the wait, 0.5 s in.
  car->DeActivePlayer();
  EXPECT_FALSE(car->carController->engineRunning);
  // 65 frames since activation are 1.08 s, so the start has come due although the car was parked
  // in between.
  r.Frames(35);
  EXPECT_TRUE(car->carController->engineRunning);
  EXPECT_TRUE(car->carController->enabled());
  EXPECT_TRUE(car->carController->canControl);
  EXPECT_TRUE(car->carController->launchFlag) << "without items the start launches the car";
}

TEST(PlayerCar, StuntMarkersShowTheSkillCameraExceptOnEveryThirtyFifthLevelFrom27) {
  // 62 is 27 + 35, the first repeat of the exception; 3 stands for the ordinary levels.
  for (int level : {3, 27, 62}) {
    engine::testing::Runner r;
    car_test::Services();
    auto* ingame = GameObject::Create("Ingame")->AddComponent<Korvane::IngameManager>();
    ingame->CurrentLevel = level;
    PlayerLogic* car = car_test::Car();
    auto* lock = car->NormalCamera->gameObject().AddComponent<CustomLockCameraTransform>();
    // Starts disabled, so finding it enabled on the exception levels is the marker's doing.
    lock->set_enabled(false);
    car->customLockCameraTransform = lock;
    car->ActivePlayer();
    r.Frame();
    car->OnTriggerEnter(*Marker<ZRotateTrigger>("Roll"));
    SCOPED_TRACE(level);
    const bool skill = level == 3;
    EXPECT_EQ(car->SkillCamera->gameObject().activeSelf(), skill);
    EXPECT_EQ(car->NormalCamera->gameObject().activeSelf(), !skill);
    EXPECT_EQ(lock->enabled(), !skill);
  }
}

// The same nitro pickup is offered to both cars, so the parked one must go first: after the dead
// car takes it, it is hidden.
TEST(PlayerCar, AParkedCarIgnoresContactsAndADeadOneStillCollects) {
  engine::testing::Runner r;
  car_test::Services();
  car_test::Touch();
  // The cars stand 20 m apart, so they cannot touch each other.
  PlayerLogic* parked = car_test::Car({10, 0.6f, 0});
  PlayerLogic* driven = car_test::Car({-10, 0.6f, 0});
  parked->DeActivePlayer();
  driven->ActivePlayer();
  r.Frame();
  engine::Collider* nos = Marker<Korvane::CollectableNos>("Nitro");
  parked->OnTriggerEnter(*nos);
  EXPECT_TRUE(nos->gameObject().activeSelf());
  parked->OnTriggerEnter(*Marker<Missile>("Missile"));
  EXPECT_FALSE(parked->died);
  driven->PlayerDied(false);
  driven->OnTriggerEnter(*nos);
  EXPECT_FALSE(nos->gameObject().activeSelf()) << "a dead car still picks it up";
}
