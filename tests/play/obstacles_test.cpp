// Track obstacles: which car each one hurts and which it lets through, how the brick wall
// bursts and how the crate falls apart.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Runner.h"
#include "data/GameConfigManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "play/AssembleItemBase.h"
#include "play/ObstacleBreakableCrate.h"
#include "play/ObstacleBrickWall.h"
#include "play/PlayerAssembleItemSystem.h"
#include "play/PlayerLogic.h"
#include "play/ProjectLayers.h"
#include "tests/engine/vector_expect.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Seconds per frame. Pushes given by Break are read back one such frame later, once physics has
// stepped.
constexpr double kStep = 0.02;

// Places the object before it gets a collider and a body, so physics first meets the body where it
// belongs. Gravity is off, so any velocity found later comes from the burst. The object owns the
// returned body.
engine::Rigidbody* Body(GameObject* o, Vector3 at) {
  o->transform().set_position(at);
  o->AddComponent<engine::BoxCollider>()->set_size({0.5f, 0.5f, 0.5f});
  auto* body = o->AddComponent<engine::Rigidbody>();
  body->set_useGravity(false);
  return body;
}

// A wall with one brick inside the burst's reach and one outside it. The runner is declared first,
// so it exists before the constructor creates objects and is destroyed after the other members.
struct WallScene {
  engine::testing::Runner runner;
  ObstacleBrickWall* wall = nullptr;
  engine::Rigidbody* nearBrick = nullptr;
  engine::Rigidbody* farBrick = nullptr;

  WallScene() {
    engine::Physics::set_gravity({});
    GameObject* o = GameObject::Create("Wall");
    // The wall stays inactive while it is wired up, so BricksRoot is already set when the
    // activation below wakes the component.
    o->SetActive(false);
    o->transform().set_position({0, 0, 10});
    GameObject* root = GameObject::Create("Bricks");
    // Measured from the burst's centre at (0, 0, 9) the offset is (3, 4, 1), about 5.1 m, well
    // inside the ten metres.
    nearBrick = Body(GameObject::Create("Near"), {3, 4, 10});
    nearBrick->transform().SetParent(&root->transform(), true);
    farBrick = Body(GameObject::Create("Far"), {0, 0, 25});  // 16 m from the burst's centre
    farBrick->transform().SetParent(&root->transform(), true);
    wall = o->AddComponent<ObstacleBrickWall>();
    wall->BricksRoot = root;
    o->SetActive(true);
    // One frame passes before a test looks at the wall, so its start-up work is done by then.
    runner.Frame(kStep);
  }
};

// Checks both halves of the wall's life: bricks held still until Break, then all released but only
// the near one pushed.
TEST(ObstacleBrickWallTest, BricksWaitKinematicThenBurstAwayFromBehindTheWallWithinTenMetres) {
  WallScene s;
  ASSERT_EQ(s.wall->rbBricks.size(), 2u);
  EXPECT_TRUE(s.nearBrick->isKinematic());
  EXPECT_TRUE(s.farBrick->isKinematic());

  // The offset (3, 4, 1) has length 5.10, so at speed 12 the near brick should leave at about
  // (7.06, 9.41, 2.35).
  s.wall->Break(12);
  EXPECT_FALSE(s.wall->gameObject().activeSelf()) << "the wall is hidden as it bursts";
  s.runner.Frame(kStep);
  EXPECT_FALSE(s.nearBrick->isKinematic());
  EXPECT_FALSE(s.farBrick->isKinematic());
  // From (0, 0, 9) to the brick at (3, 4, 10): a velocity change of the car's speed.
  ExpectNear(s.nearBrick->velocity(), Vector3{3, 4, 1}.Normalized() * 12, 1e-3f);
  // Range limits the push and not the release: this brick is free of its kinematic state yet stays
  // at rest.
  ExpectNear(s.farBrick->velocity(), Vector3{}, 1e-5f);
}

// A 2 m crate with its own trigger and a separate material for the cut faces, so a test can tell
// the inside from the outside by pointer.
struct CrateScene {
  engine::testing::Runner runner;
  ObstacleBreakableCrate* crate = nullptr;
  engine::BoxCollider* trigger = nullptr;
  engine::MaterialPtr inside = std::make_shared<engine::Material>();

  CrateScene() {
    engine::Physics::set_gravity({});
    GameObject* o = GameObject::Create("Crate");
    // Mesh, trigger, body and cut material are all in place before activation, because the crate
    // is already in pieces when the constructor's single frame has passed.
    o->SetActive(false);
    o->transform().set_position({0, 1, 20});
    o->AddComponent<engine::MeshFilter>()->sharedMesh = engine::CreateCubeMesh({2, 2, 2});
    o->AddComponent<engine::MeshRenderer>()->set_sharedMaterial(std::make_shared<engine::Material>());
    trigger = o->AddComponent<engine::BoxCollider>();
    trigger->set_isTrigger(true);
    // The trigger has the mesh's size, 2 by 2 by 2, which gives the volume of 8 that the fragments
    // are measured against.
    trigger->set_size({2, 2, 2});
    o->AddComponent<engine::Rigidbody>()->set_isKinematic(true);
    crate = o->AddComponent<ObstacleBreakableCrate>();
    crate->crossSectionMaterial = inside;
    o->SetActive(true);
    runner.Frame(kStep);
  }
};

// Looks at the crate before any hit: the pieces exist from the start and are held kinematic until
// Break.
TEST(ObstacleBreakableCrateTest, IsCutIntoSixteenKinematicBricksWithTheCrossSectionInside) {
  CrateScene s;
  ASSERT_EQ(s.crate->rbFragments.size(), 16u);
  float volume = 0;
  for (auto& ref : s.crate->rbFragments) {
    engine::Rigidbody* body = ref.get();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(body->gameObject().layer(), ProjectLayers::ObstacleBrick);
    auto* renderer = body->GetComponent<engine::MeshRenderer>();
    // The assertion guards the index below: slot 0 is left for the outer surface and slot 1 must
    // be the very material object the scene handed over.
    ASSERT_EQ(renderer->sharedMaterials().size(), 2u);
    EXPECT_EQ(renderer->sharedMaterials()[1], s.inside) << "the cut faces";
    auto* box = body->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    const Vector3 size = box->size();
    EXPECT_GT(size.x * size.y * size.z, 0.0f) << "sized to its fragment";
    // Adds up the boxes, not the fragment meshes. A box around an irregular piece takes at least
    // that piece's volume.
    volume += size.x * size.y * size.z;
  }
  // The sum is compared from below because boxes of neighbouring pieces may overlap and exceed 2 *
  // 2 * 2 = 8. The small margin allows for float rounding.
  EXPECT_GE(volume, 8.0f - 1e-3f) << "the fragments' boxes cover the crate";
  EXPECT_FALSE(s.crate->GetComponent<engine::MeshRenderer>()->enabled()) << "the whole crate is no longer drawn";
}

// Follows the crate from Break through one physics frame, comparing each piece with the direction
// worked out from its own centre of mass.
TEST(ObstacleBreakableCrateTest, BreakingThrowsEveryFragmentAndSwitchesTheCratesOwnColliderOff) {
  CrateScene s;
  // The fragments touch; apart, each one's push shows alone.
  engine::Physics::IgnoreLayerCollision(ProjectLayers::ObstacleBrick, ProjectLayers::ObstacleBrick);
  // The car is 3 m short of the crate's centre on z, which puts the point the pieces fly from at
  // (0, 0.5, 16).
  const Vector3 car{0, 1, 17};
  s.crate->Break(9, car);
  // Checked before the next frame, so the collider has to go off inside Break itself and cannot
  // touch the car again meanwhile.
  EXPECT_FALSE(s.trigger->enabled());
  s.runner.Frame(kStep);
  // Each fragment flies at the car's speed away from 1 m toward -z of the car, lowered 0.5 m.
  const Vector3 from = car - Vector3{0, 0, 1} - Vector3{0, 0.5f, 0};
  for (auto& ref : s.crate->rbFragments) {
    engine::Rigidbody* body = ref.get();
    EXPECT_FALSE(body->isKinematic());
    // A piece centred at (0, 1, 20) would get about (0, 1.12, 8.93). The centre is read after the
    // frame has moved the piece, which is harmless: travel straight away from the point keeps the
    // direction.
    ExpectNear(body->velocity(), (body->worldCenterOfMass() - from).Normalized() * 9, 0.05f);
    EXPECT_TRUE(body->gameObject().activeInHierarchy()) << "the fragments stay in the scene";
  }
}

// A car in item mode fitted with the given items, each on its own mount.
struct TestCar {
  PlayerLogic* player = nullptr;
  PlayerAssembleItemSystem* items = nullptr;

  // Builds the services root first and turns item mode on before the car's components are added.
  // The items go straight into the slots, without the car's own fitting code.
  explicit TestCar(std::initializer_list<AssembleItem> fitted, bool protectedNow = false) {
    auto* root = GameObject::Create("Services")->AddComponent<Korvane::KorvaneGameCommercializationManager>();
    root->set_enabled(false);  // its switches, without its start-up
    root->GameConfigMgr->SetEnablePlayerAssemble(true);
    GameObject* car = GameObject::Create("Car");
    items = car->AddComponent<PlayerAssembleItemSystem>();
    player = car->AddComponent<PlayerLogic>();
    // Slots fill from 0 in the order given, with no bounds check, so a list must not be longer
    // than the car's slots.
    size_t slot = 0;
    for (AssembleItem id : fitted) {
      auto* item = GameObject::Create("Item")->AddComponent<AssembleItemBase>();
      item->itemID = id;
      items->currentAssembleItems[slot++] = item;
    }
    // As just after a hit: the protection lasts a second of real time from it.
    player->isDamageProtectionCD = protectedNow;
    // This time is static and outlives a car, so it is written in both cases; otherwise a hit from
    // an earlier case could reach into this one.
    PlayerLogic::lastTimeReceiveDamage = protectedNow ? engine::Time::realtimeSinceStartup() : -1.0f;
  }
  int Items() const { return items->GetCurrentAssembleCount(); }
};

// Which obstacles break and which cars pay for it, over every item a car may carry.
TEST(ObstacleTest, ShovelWallAndCrateMatrix) {
  enum Kind { Block, Wall, Crate };
  using Item = AssembleItem;
  // The items member is a view of an array that lives as long as the table, so a case should be
  // used by reference and not kept beyond it.
  struct Case {
    const char* what;
    Kind kind;
    std::initializer_list<Item> items;
    bool broken;
    int itemsLeft;
    bool died;
  };
  // The two shovels part at the crate: both burst a wall and stay fitted, but just the second one
  // smashes a crate.
  const Case cases[] = {
      {"a bare car dies on a block", Block, {}, true, 0, true},
      {"a block costs a shield", Block, {Item::Shield}, true, 0, false},
      {"a bare car dies bursting a wall", Wall, {}, true, 0, true},
      {"a wall costs a shield", Wall, {Item::Shield}, true, 0, false},
      {"a shovel bursts a wall unharmed", Wall, {Item::Shovel}, true, 1, false},
      {"the second shovel bursts a wall unharmed", Wall, {Item::Shovel2}, true, 1, false},
      {"a bare car passes a crate", Crate, {}, false, 0, false},
      {"a shovel does nothing to a crate", Crate, {Item::Shovel}, false, 1, false},
      {"the second shovel smashes a crate", Crate, {Item::Shovel2}, true, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new runner for each case keeps one case's objects and damage out of the next.
    engine::testing::Runner runner;
    engine::Physics::set_gravity({});
    TestCar car(c.items);
    ObstacleBase* obstacle = nullptr;
    // What counts as broken depends on the kind: a block or a wall hides its whole object, while a
    // crate stays active for its fragments and switches its collider off.
    std::function<bool()> broken;
    if (c.kind == Block) {
      obstacle = GameObject::Create("Block")->AddComponent<ObstacleBase>();
      broken = [obstacle] { return !obstacle->gameObject().activeSelf(); };
    } else if (c.kind == Wall) {
      auto* wall = GameObject::Create("Wall")->AddComponent<ObstacleBrickWall>();
      obstacle = wall;
      broken = [wall] { return !wall->gameObject().activeSelf(); };
    } else {
      GameObject* o = GameObject::Create("Crate");
      o->SetActive(false);
      o->AddComponent<engine::MeshFilter>()->sharedMesh = engine::CreateCubeMesh();
      o->AddComponent<engine::MeshRenderer>()->set_sharedMaterial(std::make_shared<engine::Material>());
      auto* box = o->AddComponent<engine::BoxCollider>();
      box->set_isTrigger(true);
      obstacle = o->AddComponent<ObstacleBreakableCrate>();
      o->SetActive(true);
      broken = [box] { return !box->enabled(); };
    }
    runner.Frame(kStep);
    // The hit is called directly, so the outcome depends on the car's items and not on any motion
    // or contact.
    obstacle->OnHit(car.player);
    EXPECT_EQ(broken(), c.broken);
    EXPECT_EQ(car.Items(), c.itemsLeft);
    EXPECT_EQ(car.player->died, c.died);
  }
}

// The car carries the second shovel, which bursts a wall when unprotected, so a whole wall here
// shows that protection is decided before the shovel.
TEST(ObstacleTest, AProtectedCarLeavesEveryObstacleWholeForTheNextContact) {
  engine::testing::Runner runner;
  TestCar car({AssembleItem::Shovel2, AssembleItem::Shield}, /*protectedNow=*/true);
  auto* block = GameObject::Create("Block")->AddComponent<ObstacleBase>();
  auto* wall = GameObject::Create("Wall")->AddComponent<ObstacleBrickWall>();
  runner.Frame(kStep);
  block->OnHit(car.player);
  wall->OnHit(car.player);
  EXPECT_TRUE(block->gameObject().activeSelf());
  EXPECT_TRUE(wall->gameObject().activeSelf());
  EXPECT_EQ(car.Items(), 2);

  // Clearing the flag ends the protection by hand, without waiting out the second of real time.
  car.player->isDamageProtectionCD = false;
  block->OnHit(car.player);
  EXPECT_FALSE(block->gameObject().activeSelf()) << "the next contact breaks it";
  // The shovel is no help against a block, so the hit costs one of the two items.
  EXPECT_EQ(car.Items(), 1);
}

}  // namespace
