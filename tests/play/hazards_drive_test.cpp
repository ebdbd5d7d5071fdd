// Cars from their templates driven into the track's hazards: the crate and its shovel, the
// brick wall, and a laser across the road.
#include <gtest/gtest.h>

#include <memory>

#include "car_support.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Runner.h"
#include "play/ObstacleBreakableCrate.h"
#include "play/ObstacleBrickWall.h"
#include "play/PlayerAssembleItemSystem.h"
#include "play/ProjectLayers.h"
#include "play/Zeph_Laser.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// The id fitted through `Init` and looked up again after the crash to see whether the item is
// still on the car.
constexpr int kShovel2 = 7;

struct DriveScene {
  engine::testing::Runner runner;
  PlayerLogic* car = nullptr;

  // `autoMove` keeps its default of true, so the car drives down the road with no finger on the
  // screen. Services, touch and level exist before the car, and the items are fitted before it is
  // activated.
  explicit DriveScene(bool itemMode, std::vector<int> items = {}) {
    car_test::Services({.itemMode = itemMode});
    car_test::Touch();
    car_test::Level();
    car_test::Road()->set_layer(ProjectLayers::Road);
    car = car_test::Car();
    car->Init(true, items);
    car->ActivePlayer();
  }

  // Drives on until the car passes `z`, dies or `seconds` run out.
  void DriveTo(float z, double seconds = 12) {
    // The result of RunUntil is dropped, so passing `z`, dying and running out of time look alike
    // to the caller. A test has to check `died` or the position itself.
    runner.RunUntil([&] { return car->died || car->transform().position().z > z; }, seconds, 0.02);
  }

  ObstacleBreakableCrate* Crate(float z) {
    GameObject* o = GameObject::Create("Crate");
    // Kept inactive while it is put together, so that the crate component wakes with its mesh,
    // collider and body in place.
    o->SetActive(false);
    // Centred at y = 1 and scaled by 2, a unit box spans y = 0 to 2 and stands on the road's top.
    o->transform().set_position({0, 1, z});
    o->transform().set_localScale({2, 2, 2});
    o->AddComponent<engine::MeshFilter>()->sharedMesh = engine::CreateCubeMesh();
    o->AddComponent<engine::MeshRenderer>()->set_sharedMaterial(std::make_shared<engine::Material>());
    o->AddComponent<engine::BoxCollider>()->set_isTrigger(true);
    o->AddComponent<engine::Rigidbody>()->set_isKinematic(true);
    auto* crate = o->AddComponent<ObstacleBreakableCrate>();
    o->SetActive(true);
    return crate;
  }
};

TEST(HazardDrive, TheSecondShovelSmashesACrateAndDrivesOnWhileABareCarIsStoppedUnhurt) {
  {
    DriveScene s(/*itemMode=*/true, {kShovel2});
    ObstacleBreakableCrate* crate = s.Crate(60);
    s.DriveTo(75);
    EXPECT_FALSE(s.car->died);
    EXPECT_GT(s.car->transform().position().z, 75) << "it drove through";
    EXPECT_FALSE(crate->rootBoxCollider->enabled());
    ASSERT_EQ(crate->rbFragments.size(), 16u);
    // A fragment that is no longer kinematic has been released to the physics. In the second half,
    // fragments that are still kinematic show that the crate never broke.
    for (auto& f : crate->rbFragments) EXPECT_FALSE(f->isKinematic());
    EXPECT_NE(s.car->GetAssembleItem(kShovel2), nullptr) << "the crate costs nothing";
  }
  {
    DriveScene s(/*itemMode=*/false);
    ObstacleBreakableCrate* crate = s.Crate(60);
    // A car held by the crate neither dies nor passes 75, so the time limit ends this drive; 8 s
    // keeps it short.
    s.DriveTo(75, 8);
    EXPECT_FALSE(s.car->died);
    EXPECT_TRUE(crate->rootBoxCollider->enabled()) << "the crate stands";
    for (auto& f : crate->rbFragments) EXPECT_TRUE(f->isKinematic());
  }
}

TEST(HazardDrive, ABareCarBurstsABrickWallForwardAndDies) {
  DriveScene s(/*itemMode=*/false);
  GameObject* wall = GameObject::Create("BrickWall");
  wall->SetActive(false);
  wall->transform().set_position({0, 0, 60});
  auto* box = wall->AddComponent<engine::BoxCollider>();
  box->set_isTrigger(true);
  box->set_center({0, 1.3f, 0});
  box->set_size({10, 2.6f, 1.2f});
  // The bricks hang under a root of their own and not under the wall: the wall is deactivated when
  // hit, and children would vanish with it instead of flying.
  GameObject* bricks = GameObject::Create("Bricks");
  for (int i = 0; i < 6; ++i) {
    GameObject* brick = GameObject::Create("Brick");
    brick->transform().SetParent(&bricks->transform(), false);
    brick->set_layer(ProjectLayers::ObstacleBrick);
    // A spacing of 1.2 against a width of 1.15 leaves gaps of 0.05, so the six bricks, from x = -3
    // to 3, don't push one another apart. At y = 0.3 with height 0.6 they rest on the road.
    brick->transform().set_position({-3.0f + 1.2f * static_cast<float>(i), 0.3f, 60});
    brick->AddComponent<engine::BoxCollider>()->set_size({1.15f, 0.6f, 0.6f});
    brick->AddComponent<engine::Rigidbody>()->set_mass(5);
  }
  auto* obstacle = wall->AddComponent<ObstacleBrickWall>();
  obstacle->BricksRoot = bricks;
  wall->SetActive(true);

  s.DriveTo(70);
  EXPECT_TRUE(s.car->died);
  EXPECT_FALSE(wall->activeSelf());
  // The drive stops in the very frame the car dies; a few more steps let the burst show in the
  // bricks' velocities.
  s.runner.Frames(3, 0.02);
  for (auto& brick : obstacle->rbBricks) {
    EXPECT_FALSE(brick->isKinematic());
    EXPECT_GT(brick->velocity().z, 1.0f) << "thrown ahead of the car";
  }
}

TEST(HazardDrive, ALaserAcrossTheRoadBurnsTheCarThatDrivesThroughIt) {
  DriveScene s(/*itemMode=*/false);
  GameObject* beam = GameObject::Create("Laser");
  beam->SetActive(false);
  // A yaw of 90 degrees turns forward to +x. From x = -6 a length of 12 reaches x = 6, which
  // covers the road's 10 m width from -5 to 5.
  beam->transform().SetPositionAndRotation({-6, 0.8f, 40}, engine::Quaternion::Euler(0, 90, 0));
  beam->AddComponent<engine::LineRenderer>()->set_sharedMaterial(std::make_shared<engine::Material>());
  auto* laser = beam->AddComponent<Zeph_Laser>();
  laser->MaxLength = 12;
  beam->SetActive(true);

  s.DriveTo(60);
  EXPECT_TRUE(s.car->died);
  EXPECT_TRUE(s.car->ExplosionEffect->activeSelf()) << "it dies by the explosion";
  // The run stops at death, so this is where the car died; 4 m allow for its length and its travel
  // in a step.
  EXPECT_NEAR(s.car->transform().position().z, 40, 4);
}

}  // namespace
