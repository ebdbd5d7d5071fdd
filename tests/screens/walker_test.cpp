// The garage walker: joystick directions turned by the camera, the walk and idle poses, the
// speed easing and its snap, and the real garage scene walked through onto a coin pad.

#include <cmath>

#include <gtest/gtest.h>

#include "GarageTestSupport.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/LogCapture.h"

using namespace Korvane;
using garagetest::GarageWorld;

namespace {

TEST(WalkerTest, TheJoystickWalksTurnsAndReleasingStopsAlongTheLastHeading) {
  GarageWorld g({{1, "Giant", 500, 0}});
  engine::GameObject* walker = g.MakeWalker({0, 0, 0});
  auto* walk = walker->GetComponent<SimpleCharacterController>();
  auto* animator = walker->GetComponent<engine::Animator>();
  walk->joystick = g.MakeJoystick();
  engine::GameObject* view = engine::GameObject::Create("View");
  view->transform().set_eulerAngles({40, 90, 0});
  walk->viewCamera = &view->transform();
  g.runner.Frame();
  EXPECT_FALSE(walk->moving());

  const engine::Vector2 centre = g.joystick->background->worldRect().center();
  const int finger = g.input.Press(centre);
  g.input.DragTo(finger, centre + engine::Vector2{0, 150});  // straight up the screen
  g.runner.Frames(60);
  EXPECT_EQ(animator->GetInteger("id"), 2);
  // Up the screen is the camera's forward: +x for a camera turned 90 degrees.
  EXPECT_NEAR(walk->targetRotation(), 90.0f, 1e-3f);
  EXPECT_NEAR(walker->transform().eulerAngles().y, 90.0f, 0.5f);
  EXPECT_FLOAT_EQ(walk->speed(), 2.0f);
  const engine::Vector3 moved = walker->transform().position();
  EXPECT_GT(moved.x, 1.5f);
  EXPECT_NEAR(moved.z, 0.0f, 0.05f);
  EXPECT_NEAR(moved.y, 0.0f, 1e-4f);

  g.input.Release(finger);
  g.runner.Frame();
  const int idle = animator->GetInteger("id");
  EXPECT_TRUE(idle == 0 || idle == 1);
  EXPECT_FALSE(walk->moving());
  // Slowing down: eased in steps rounded to thousandths, then exactly 0.
  const float first = walk->speed();
  EXPECT_LT(first, 2.0f);
  EXPECT_GT(first, 0.0f);
  EXPECT_FLOAT_EQ(first * 1000.0f, std::nearbyint(first * 1000.0f));
  g.runner.Frames(60);
  EXPECT_EQ(walk->speed(), 0.0f);
  EXPECT_EQ(animator->GetInteger("id"), idle);  // set once, on release
  EXPECT_NEAR(walk->targetRotation(), 90.0f, 1e-3f);
  const engine::Vector3 rest = walker->transform().position();
  EXPECT_GT(rest.x, moved.x);
  EXPECT_NEAR(rest.z, 0.0f, 0.05f);
  g.runner.Frames(10);
  EXPECT_EQ(walker->transform().position().x, rest.x);
}

// The shipped garage scene: every item joins, the first visit's looks, and the walker driven
// by the joystick onto item 1's coin pad pays for it through the pad's trigger.
TEST(WalkerTest, TheGarageSceneWalksOntoACoinPadAndBuildsTheItem) {
  GarageWorld g({});
  engine::Application::SetResourcesPath(GIANTS_RESOURCES_DIR);
  g.services->GameConfigMgr->GarageItemsConfig.OnInit();
  g.services->Init();
  engine::testing::LogCapture log;
  ASSERT_TRUE(engine::SceneManager::LoadScene("Garage", engine::LoadSceneMode::Additive).IsValid());
  g.runner.Frame();
  GarageGameManager* manager = g.ingame->GarageGameMgr.get();
  ASSERT_NE(manager, nullptr);
  EXPECT_FALSE(manager->Root->activeSelf());
  manager->Init();
  ASSERT_EQ(manager->GarageItems.size(), g.services->GetConfigGarageItems().size());
  auto itemOf = [&](int id) -> GarageItem* {
    for (auto& i : manager->GarageItems)
      if (i->ID == id) return i.get();
    return nullptr;
  };
  GarageItem* base = itemOf(1);   // an advert item
  GarageItem* legs = itemOf(2);   // the first coin item
  GarageItem* body = itemOf(3);
  ASSERT_TRUE(base && legs && body);
  EXPECT_EQ(base->garageItemData.state, GarageItemState::Build);
  EXPECT_TRUE(base->AdPaidTrigger->gameObject().activeInHierarchy());
  EXPECT_EQ(legs->garageItemData.state, GarageItemState::Build);
  EXPECT_EQ(body->garageItemData.state, GarageItemState::Locked);

  g.SetCoins(5000);
  auto* walk = engine::GameObject::Find("Walker")->GetComponent<SimpleCharacterController>();
  walk->joystick = g.MakeJoystick();
  const engine::Vector3 pad = legs->CoinPaidTrigger->transform().position();
  const int finger = g.input.Press(g.joystick->background->worldRect().center());
  const engine::Vector2 centre = g.joystick->background->worldRect().center();
  // Steer towards the pad each frame, as a player would.
  bool built = g.runner.RunUntil([&] {
    const engine::Vector3 at = walk->transform().position();
    engine::Vector2 to{pad.x - at.x, pad.z - at.z};
    const float length = std::sqrt(to.x * to.x + to.y * to.y);
    if (length > 0.05f) g.input.DragTo(finger, centre + engine::Vector2{to.x / length, to.y / length} * 150.0f);
    return legs->garageItemData.state == GarageItemState::Finished;
  }, 20);
  g.input.Release(finger);
  ASSERT_TRUE(built);
  // Standing still, the walker stands upright in either idle pose.
  g.runner.Frames(90);
  for (const char* part : {"Body", "Head", "LegL"}) {
    engine::GameObject* o = engine::GameObject::Find(part);
    ASSERT_NE(o, nullptr);
    EXPECT_GT((o->transform().rotation() * engine::Vector3::up()).y, 0.95f) << part;
  }
  EXPECT_EQ(g.Coins(), 4500);
  EXPECT_TRUE(legs->modelGO);
  EXPECT_EQ(body->garageItemData.state, GarageItemState::Build);
  EXPECT_TRUE(body->CoinPaidTrigger->gameObject().activeInHierarchy());
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
  manager->Uninit();
  EXPECT_FALSE(manager->gameObject().activeSelf());
}

}  // namespace
