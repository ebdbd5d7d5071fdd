// A car from its template driven the way the player drives it: spawned on a straight road,
// auto-move and a finger's drag, over a launch ramp into a wall of giant blocks.
#include <gtest/gtest.h>

#include "car_support.h"
#include "destruction/GiantScene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Screen.h"
#include "play/Launcher.h"

using engine::GameObject;
using engine::Vector3;

TEST(CarDrive, AFingerDrivesACarOverTheRampIntoABlockWallThatBreaks) {
  giant_test::GiantScene g;
  engine::Screen::SetResolution(1080, 1920);
  car_test::Services({.autoMove = true});
  car_test::Touch();
  car_test::Road(400, 20);
  // A ramp rising towards +z with the launch marker on its lip.
  GameObject* ramp = GameObject::Create("Ramp");
  ramp->transform().set_position({0, 0.9f, 66});
  ramp->transform().set_rotation(engine::Quaternion::Euler(-10, 0, 0));
  ramp->AddComponent<engine::BoxCollider>()->set_size({10, 1, 12});
  GameObject* lip = GameObject::Create("Launcher");
  lip->transform().set_position({0, 2.5f, 71});
  auto* lipBox = lip->AddComponent<engine::BoxCollider>();
  lipBox->set_isTrigger(true);
  lipBox->set_size({10, 3, 2});
  lip->AddComponent<Launcher>();
  // The wall: a part of 10 x 4 blocks standing across the road at z = 160.
  g.AddPart({.name = "Wall", .sizes = {10, 4, 1}, .position = {-4.5f, 0.5f, 160}});
  g.Branch(g.parts[0]);
  g.Start();

  PlayerLogic* car = car_test::Car({0, 0.6f, 0});
  ASSERT_NE(car, nullptr);
  car->DeActivePlayer();
  g.runner.Frames(10, 0.02);
  car->ActivePlayer();

  engine::InputState& input = engine::Runtime::Current().Service<engine::InputState>();
  float x = 540;
  input.PushTouchDown(0, {x, 600});
  int frame = 0;
  float maxSideways = 0;
  const bool arrived = g.runner.RunUntil(
      [&] {
        // Drag right for a second, then back left, and hold.
        ++frame;
        if (frame > 90 && frame <= 110) x += 1;
        if (frame > 110 && frame <= 130) x -= 1;
        input.PushTouchMove(0, {x, 600});
        maxSideways = std::max(maxSideways, std::abs(car->transform().position().x));
        return car->died;
      },
      20, 0.02);
  ASSERT_TRUE(arrived) << "the car at " << car->transform().position().z;
  EXPECT_TRUE(car->launched) << "it took the ramp";
  EXPECT_GT(maxSideways, 0.5f) << "the drag steered it";
  EXPECT_GT(car->transform().position().z, 150);
  const auto log = g.TakeLog();
  const bool broke = std::any_of(log.begin(), log.end(), [](const std::string& l) { return l.rfind("count", 0) == 0; });
  EXPECT_TRUE(broke) << "blocks broke";
  EXPECT_FALSE(car->carController->canControl) << "the giant's block took the car";
}
