// The add-on items on a car: the mounts each item takes, the order hits remove them, the
// install and uninstall animations, and the gun's fire on real time.
#include <gtest/gtest.h>

#include "car_support.h"
#include "engine/core/Time.h"
#include "engine/testing/Runner.h"
#include "play/AssembleItemGun.h"
#include "play/AssembleItems.h"
#include "play/Bullet.h"
#include "play/PlayerAssembleItemSystem.h"

using engine::GameObject;
using engine::Vector3;

namespace {

constexpr int kShield = 0, kRocket = 1, kShovel = 2, kWing = 3, kGun = 4;

// Counts the live bullets. One that is already being destroyed can still be found for a while, so
// it is left out.
int Bullets() {
  int n = 0;
  for (Bullet* b : engine::Runtime::Current().FindObjectsOfType<Bullet>())
    if (!b->gameObject().isDestroying()) ++n;
  return n;
}

}  // namespace

// Six ids go in and four items stay: the shovel takes the front mount from the shield, and the
// unknown id 99 is ignored. The shield can still be reached through GetConfigItem but is inactive.
TEST(AssembleItems, HitsRemoveCenterBackFrontTwoSideTopAndAMountHoldsTheLaterItem) {
  engine::testing::Runner r;
  car_test::Services({.itemMode = true});
  PlayerLogic* car = car_test::Car();
  PlayerAssembleItemSystem& items = *car->playerAssembleItemSystem;
  r.Frame();
  // Shield and shovel share the front: the later one stays.
  car->Init(true, {kShield, kShovel, kWing, kGun, kRocket, 99});
  EXPECT_EQ(items.GetCurrentAssembleCount(), 4);
  EXPECT_EQ(car->GetAssembleItem(kShield), nullptr);
  ASSERT_NE(car->GetAssembleItem(kShovel), nullptr);
  EXPECT_TRUE(car->GetAssembleItem(kShovel)->gameObject().activeSelf());
  EXPECT_FALSE(items.GetConfigItem(kShield)->gameObject().activeSelf());
  std::vector<int> removed;
  while (AssembleItemBase* item = items.RemoveItem()) removed.push_back(static_cast<int>(item->itemID));
  // The order follows the mounts and not the order of installation. RemoveItem returns null once
  // no item is left, which ends the loop.
  EXPECT_EQ(removed, (std::vector<int>{kRocket, kShovel, kWing, kGun}));
  // Positions outside the five mounts answer nothing to scale or move.
  Vector3 offset{9, 9, 9};
  bool scale = true;
  car->GetAssembleItemInstallInfo(-1, offset, scale);
  EXPECT_EQ(offset, Vector3{});
  EXPECT_FALSE(scale);
  car->GetAssembleItemInstallInfo(5, offset, scale);
  EXPECT_EQ(offset, Vector3{});
  // When scale comes back true, the offset is a factor for the size and not a distance, so (2, 2,
  // 2) means twice as big.
  car->GetAssembleItemInstallInfo(static_cast<int>(AssemblePos::Center), offset, scale);
  EXPECT_EQ(offset, (Vector3{2, 2, 2}));
  EXPECT_TRUE(scale);
}

TEST(AssembleItems, InstallSlidesOrGrowsOntoTheMountAndAHitFlingsTheItemOff) {
  engine::testing::Runner r;
  car_test::Services({.itemMode = true});
  PlayerLogic* car = car_test::Car({0, 50, 0});
  // A kinematic body does not fall, so the world positions compared below change through the
  // animations alone.
  car->rigid->set_isKinematic(true);
  car->Init(true, {kGun, kWing});
  r.Frame();
  AssembleItemBase* gun = car->GetAssembleItem(kGun);
  AssembleItemBase* wing = car->GetAssembleItem(kWing);
  engine::Transform& top = gun->Mount();
  engine::Transform& side = wing->Mount();
  // The resting pose is noted before DoInstall, which moves the mount to its start pose at once
  // and then animates it back.
  const Vector3 topEnd = top.position();
  const Vector3 sideEnd = side.localScale();
  Vector3 offset;
  bool scale = false;
  car->GetAssembleItemInstallInfo(static_cast<int>(AssemblePos::Top), offset, scale);
  gun->DoInstall(offset, scale);
  car->GetAssembleItemInstallInfo(static_cast<int>(AssemblePos::TwoSide), offset, scale);
  wing->DoInstall(offset, scale);
  EXPECT_NEAR((top.position() - (topEnd + Vector3{0, 2, 0})).Magnitude(), 0, 1e-4f) << "2 m above in world y";
  EXPECT_NEAR((side.localScale() - sideEnd * 2).Magnitude(), 0, 1e-4f) << "twice the size";
  // At 60 frames a second this is 1.1 seconds, enough for both installs to end exactly on the
  // resting pose.
  r.Frames(66);
  EXPECT_NEAR((top.position() - topEnd).Magnitude(), 0, 1e-3f);
  EXPECT_NEAR((side.localScale() - sideEnd).Magnitude(), 0, 1e-3f);

  // A hit halfway through an install stops it before the item flies off.
  wing->DoInstall(offset, scale);
  r.Frames(30);
  // The fly-off moves the mount and not just the item, so this position is needed to check that
  // the mount returns for the next item.
  const Vector3 mountAt = side.localPosition();
  car->DoReceiveDamage(false);
  EXPECT_FALSE(wing->tweenInstall.IsAlive());
  EXPECT_TRUE(wing->gameObject().activeSelf()) << "shown for its fly-off";
  r.Frames(15);
  EXPECT_NEAR(side.localPosition().z, mountAt.z - 1.5f, 0.15f) << "halfway back 3 m";
  r.Frames(20);
  EXPECT_FALSE(wing->gameObject().activeSelf());
  EXPECT_NEAR((side.localPosition() - mountAt).Magnitude(), 0, 1e-4f) << "the mount is put back";
  EXPECT_NEAR(wing->transform().localEulerAngles().y, 0, 1e-2f);
  EXPECT_EQ(car->GetAssembleItem(kWing), nullptr) << "the two-side mount goes before the top";
}

TEST(AssembleItems, TheGunFiresOnRealTimeAtTheBulletsIntervalAlsoInSlowMotion) {
  engine::testing::Runner r;
  car_test::Services({.itemMode = true});
  car_test::Level();
  PlayerLogic* car = car_test::Car({0, 50, 0});
  car->rigid->set_isKinematic(true);
  car->Init(true, {kGun});
  r.Frame();
  car->DoPickupBullet({});
  EXPECT_EQ(Bullets(), 0) << "no template, no fire";
  // Slow motion separates the two clocks. One real second is 0.3 s of game time, enough for one
  // more shot at most at an interval of 0.2 s, while real time gives about five after the first.
  // The range of 5 to 7 below therefore rules out game time.
  engine::Time::set_timeScale(0.3f);
  car->DoPickupBullet({"Prefabs/Items/Bullet"});
  EXPECT_EQ(Bullets(), 1) << "one at the pickup";
  auto* gun = dynamic_cast<AssembleItemGun*>(car->GetAssembleItem(kGun));
  ASSERT_NE(gun, nullptr);
  EXPECT_FLOAT_EQ(gun->bulletSpawnInterval, 0.2f);
  r.Frames(61);  // a second of real time at 60 frames
  EXPECT_GE(Bullets(), 5);
  EXPECT_LE(Bullets(), 7);
  car->PlayerDied(false);
  EXPECT_FALSE(gun->isShooting) << "death stops the gun";
  // The time scale is global, so it is set back for whatever runs next.
  engine::Time::set_timeScale(1);
}

TEST(AssembleItems, ABulletFliesItsLifetimeAtItsSpeedAndGoes) {
  engine::testing::Runner r;
  // The physics step equals the frame time used below, so each frame advances the bullet by one
  // step.
  engine::Time::set_fixedDeltaTime(0.02f);
  engine::Application::SetResourcesPath(GIANTS_RESOURCES_DIR);
  GameObject* o = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/Items/Bullet"));
  auto* bullet = o->GetComponent<Bullet>();
  bullet->Init({0, 10, 0}, {0, 0, 1});
  // The reference turns false once the object is destroyed, which ends the loop. The limit of 150
  // frames, or 3 seconds, stops a bullet that never goes away.
  engine::Ref<GameObject> alive = o;
  float farthest = 0;
  for (int i = 0; i < 150 && alive; ++i) {
    // Read before each frame, so the last value kept comes from the last frame in which the bullet
    // still existed. That can fall a step short of the full range, hence the tolerance of 1 m.
    farthest = alive->transform().position().z;
    r.Frame(0.02);
  }
  EXPECT_FALSE(alive);
  EXPECT_NEAR(farthest, 80, 1.0f);
}
