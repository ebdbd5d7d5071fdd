/*
 * Runs small scenes through the physics step and checks which contact callbacks reach which
 * object, and when. Each test creates a Runner, builds bodies and zones with the helpers here and
 * in physics_scene.h, and hangs a ContactLog on the objects that should hear something. Runner
 * frames then advance the simulation, and the log's strings and stay counters are compared with
 * the expected sequence. Logs go on before the first frame, except where a late listener is the
 * point of the test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/testing/Runner.h"
#include "physics_scene.h"

using engine::BoxCollider;
using engine::GameObject;
using engine::Physics;
using engine::Rigidbody;
using engine::Vector3;
using engine::testing::Runner;
using namespace physics_test;

namespace {
constexpr double kStep = 0.02;

// The zone has no Rigidbody, so it counts as a static trigger. The size is a full extent centred
// on pos: {4, 4, 2} at z = 5 covers z from 4 to 6.
GameObject* TriggerZone(Vector3 pos, Vector3 size) {
  GameObject* zone = GameObject::Create("Zone");
  zone->transform().set_position(pos);
  auto* box = zone->AddComponent<BoxCollider>();
  box->set_size(size);
  box->set_isTrigger(true);
  return zone;
}

// Matches whole strings, so the kind and the other object's name must both agree.
int Count(const std::vector<std::string>& v, const std::string& s) {
  return static_cast<int>(std::count(v.begin(), v.end(), s));
}
}  // namespace

TEST(PhysicsContacts, TriggerReportsEnterStayAndExitOnceEach) {
  Runner r;
  GameObject* zone = TriggerZone({0, 0, 5}, {4, 4, 2});
  auto* zoneLog = zone->AddComponent<ContactLog>();
  Rigidbody* car = Box({0, 0, 0}, "Car");
  car->set_useGravity(false);
  auto* carLog = car->gameObject().AddComponent<ContactLog>();
  // The car covers 0.2 per step. Its unit box meets the zone at about z = 3.5 and leaves it at
  // about 6.5, roughly 15 steps that produce stays between the single enter and the single exit.
  car->set_velocity({0, 0, 10});
  r.Frames(100, kStep);  // passes straight through the zone
  EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"TriggerEnter:Car", "TriggerExit:Car"}));
  EXPECT_EQ(carLog->events, (std::vector<std::string>{"TriggerEnter:Zone", "TriggerExit:Zone"}));
  EXPECT_GT(zoneLog->stays, 0);
  // The comparison is exact on purpose: the slightest push or damping on the way through would
  // change the value.
  EXPECT_EQ(car->velocity().z, 10) << "triggers do not push";
}

// A body's own trigger goes where the simulation puts the body, kinematic or dynamic.
TEST(PhysicsContacts, ATriggerOnABodysOwnObjectFollowsTheBody) {
  for (bool kinematic : {true, false}) {
    SCOPED_TRACE(kinematic ? "kinematic, moved by MovePosition" : "dynamic, moved by its velocity");
    // A new Runner per pass keeps the kinematic run's objects and events out of the dynamic one.
    Runner r;
    GameObject* wall = GameObject::Create("Wall");
    wall->transform().set_position({0, 0, 10});
    wall->AddComponent<engine::BoxCollider>()->set_size({4, 4, 1});
    auto* wallLog = wall->AddComponent<ContactLog>();
    GameObject* shell = GameObject::Create("Shell");
    shell->AddComponent<engine::BoxCollider>()->set_isTrigger(true);
    auto* body = shell->AddComponent<Rigidbody>();
    body->set_useGravity(false);
    body->set_isKinematic(kinematic);
    // Both modes cover the same path: 20 units per second over 0.02 s is 0.4 per frame, the same
    // distance MovePosition asks for below. After 60 frames the shell is near z = 24, well past
    // the wall, which spans 9.5 to 10.5.
    if (!kinematic) body->set_velocity({0, 0, 20});
    for (int i = 1; i <= 60; ++i) {
      if (kinematic) body->MovePosition({0, 0, 0.4f * static_cast<float>(i)});
      r.Frame(kStep);
    }
    EXPECT_GT(shell->transform().position().z, 20.0f);
    EXPECT_EQ(wallLog->events, (std::vector<std::string>{"TriggerEnter:Shell", "TriggerExit:Shell"}));
  }
}

// Neither object has a Rigidbody, and a pair needs at least one to report. The block sits wholly
// inside the zone, so the empty logs can't be put down to a missing overlap.
TEST(PhysicsContacts, TwoStaticCollidersNeverReport) {
  Runner r;
  GameObject* zone = TriggerZone({0, 0, 0}, {4, 4, 4});
  auto* zoneLog = zone->AddComponent<ContactLog>();
  GameObject* block = GameObject::Create("Block");
  block->AddComponent<BoxCollider>();
  auto* blockLog = block->AddComponent<ContactLog>();
  r.Frames(5, kStep);
  EXPECT_TRUE(zoneLog->events.empty());
  EXPECT_TRUE(blockLog->events.empty());
  // A static collider moved into the trigger still does not report.
  block->transform().set_position({0.5f, 0, 0});
  // At x = 0.5 the block still lies within the zone's range of -2 to 2.
  r.Frames(5, kStep);
  EXPECT_TRUE(zoneLog->events.empty());
}

TEST(PhysicsContacts, CollisionEnterReachesBothSidesWithContactData) {
  Runner r;
  GameObject* ground = Ground();
  auto* groundLog = ground->AddComponent<ContactLog>();
  Rigidbody* box = Box({0, 2, 0}, "Box");
  auto* boxLog = box->gameObject().AddComponent<ContactLog>();
  // The box's underside starts 1.5 above the ground. With gravity near 9.8 it lands after about
  // 0.55 s at about 5.4 units per second, which leaves about half of these 60 steps for stays.
  r.Frames(60, kStep);
  EXPECT_EQ(Count(boxLog->events, "CollisionEnter:Ground"), 1);
  EXPECT_EQ(Count(groundLog->events, "CollisionEnter:Box"), 1);
  const engine::Collision& hit = boxLog->lastEnter;
  // An assertion rather than an expectation, because GetContact(0) below needs at least one
  // contact.
  ASSERT_GT(hit.contactCount, 0);
  EXPECT_GT(hit.GetContact(0).normal.y, 0.9f) << "normal points from the ground to the box";
  // The value is the other side's velocity minus the box's own: 0 - (-5.4) gives about +5.4.
  EXPECT_GT(hit.relativeVelocity.y, 4.0f) << "the ground rises towards the box at impact";
  EXPECT_EQ(hit.gameObject(), ground);
  EXPECT_GT(boxLog->collisionStays, 0);
}

TEST(PhysicsContacts, ExitFiresWhenAColliderIsDisabledOrDestroyed) {
  Runner r;
  GameObject* zone = TriggerZone({0, 0, 0}, {4, 4, 4});
  auto* zoneLog = zone->AddComponent<ContactLog>();
  Rigidbody* a = Box({0, 0, 0}, "A");
  Rigidbody* b = Box({1, 0, 0}, "B");
  // Without gravity both boxes hang inside the zone, so the exits can come only from the disabling
  // and the destruction.
  for (Rigidbody* rb : {a, b}) rb->set_useGravity(false);
  r.Frames(2, kStep);
  ASSERT_EQ(Count(zoneLog->events, "TriggerEnter:A"), 1);
  ASSERT_EQ(Count(zoneLog->events, "TriggerEnter:B"), 1);
  // Deactivation delivers the exit inside this call; no frame runs before the check.
  a->gameObject().SetActive(false);
  EXPECT_EQ(Count(zoneLog->events, "TriggerExit:A"), 1) << "at once, not a step later";
  // Here the exit is looked for after the next frame, unlike the one for SetActive.
  engine::Destroy(&b->gameObject());
  r.Frame(kStep);
  EXPECT_EQ(Count(zoneLog->events, "TriggerExit:B"), 1);
  r.Frames(3, kStep);
  // Two enters and two exits make four; the extra frames would expose a repeat.
  EXPECT_EQ(zoneLog->events.size(), 4u) << "no second exit";
}

TEST(PhysicsContacts, LayerMatrixFiltersContactsAndLayerChangesEndThem) {
  Runner r;
  constexpr int kGiant = 8, kBreak = 9;
  Physics::IgnoreLayerCollision(kGiant, kBreak);
  // Asked with the layers swapped, to show that the ignored pair has no order.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kBreak, kGiant));
  GameObject* ground = Ground();
  ground->set_layer(kGiant);
  Rigidbody* falling = Box({0, 2, 0}, "Falling");
  falling->gameObject().set_layer(kBreak);
  r.Frames(60, kStep);
  EXPECT_LT(falling->transform().position().y, -1) << "falls through an ignored layer";

  GameObject* zone = TriggerZone({0, 0, 20}, {4, 4, 4});
  auto* zoneLog = zone->AddComponent<ContactLog>();
  Rigidbody* car = Box({0, 0, 20}, "Car");
  car->set_useGravity(false);
  r.Frames(2, kStep);
  ASSERT_EQ(Count(zoneLog->events, "TriggerEnter:Car"), 1);
  // This change alone leaves the pair colliding, since only the layers 8 and 9 ignore each other.
  // The contact has to end once the car changes layer as well.
  zone->set_layer(kGiant);
  car->gameObject().set_layer(kBreak);  // e.g. a dead car's layer that ignores the zone
  r.Frame(kStep);
  EXPECT_EQ(Count(zoneLog->events, "TriggerExit:Car"), 1);
}

TEST(PhysicsContacts, CompoundChildrenKeepTheirOwnLayers) {
  Runner r;
  constexpr int kGhost = 10;
  // Layer 0 is where the ground and the body's own box stay, as neither is given another.
  Physics::IgnoreLayerCollision(kGhost, 0);
  Ground();
  Rigidbody* body = Box({0, 3, 0}, "Body");
  GameObject* ghost = GameObject::Create("GhostPart");
  ghost->set_layer(kGhost);
  ghost->transform().SetParent(&body->transform(), false);
  ghost->transform().set_localPosition({0, -2, 0});  // hangs below, through the ground
  ghost->AddComponent<BoxCollider>();
  r.Frames(100, kStep);
  // The ghost would end at y = -1.5, below the ground slab. If it collided, its underside would
  // rest at 0 and hold the body up at about 2.5 instead of 0.5.
  EXPECT_NEAR(body->transform().position().y, 0.5f, 0.05f) << "only the default-layer box lands";
}

// Whether a touching pair is heard is kept between steps; a listener added or removed while the
// pair touches still counts from then on.
TEST(PhysicsContacts, AListenerAddedOrRemovedDuringAContactCountsFromThen) {
  Runner r;
  GameObject* ground = Ground();
  Rigidbody* box = Box({0, 0.5f, 0}, "Box");
  box->set_sleepThreshold(0);  // stays awake, so the pair keeps reporting stays
  r.Frames(20, kStep);
  // Added 20 frames into the contact, the listener is still told of an enter first and then of
  // stays.
  auto* log = box->gameObject().AddComponent<ContactLog>();
  r.Frames(10, kStep);
  EXPECT_EQ(log->events, (std::vector<std::string>{"CollisionEnter:Ground"}));
  EXPECT_GT(log->collisionStays, 0);
  auto* groundLog = ground->AddComponent<ContactLog>();
  r.Frames(10, kStep);
  EXPECT_GT(groundLog->collisionStays, 0) << "the static side's new listener hears the pair too";
  engine::Destroy(log);
  // These frames let the removal take effect before the baseline is read. The ground's listener
  // must go on counting: losing one side's listener may not silence the pair for the other.
  r.Frames(2, kStep);
  const int stays = groundLog->collisionStays;
  r.Frames(10, kStep);
  EXPECT_GT(groundLog->collisionStays, stays);
}
