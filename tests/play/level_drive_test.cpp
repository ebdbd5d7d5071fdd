// The first shipped level driven by a scripted finger: the driven car goes down the track into
// the giant, and blocks break.
#include <gtest/gtest.h>

#include <cmath>

#include "core/flow/GameManager.h"
#include "destruction/BlockDestructionHost.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/testing/Runner.h"
#include "engine/ui/Screen.h"
#include "play/GamePlayLogic.h"
#include "play/PlayerLogic.h"
#include "play/Tolvek_CarControllerV3.h"

// Loads the real level scene, reports the chapter as loaded by hand, activates the first of three
// cars and then feeds one touch per frame until that car dies. The touch goes through the same
// input service the game reads, so steering is exercised from finger to car. Afterwards the
// giant's lost health shows whether the crash broke blocks.
TEST(LevelDrive, TheFingerDrivesTheFirstCarDownTheFirstLevelIntoTheGiantAndBlocksBreak) {
  engine::testing::Runner r;
  engine::Screen::SetResolution(1080, 1920);
  engine::Application::SetResourcesPath(GIANTS_RESOURCES_DIR);
  ASSERT_TRUE(engine::SceneManager::LoadScene("Level_Kong").IsValid());
  r.Frame(0.02);
  Korvane::GameManager::loadFinished.Invoke(Korvane::GameManager::Load::Chapter, {});
  Korvane::GamePlayLogic* play = Korvane::GamePlayLogic::Instance();
  ASSERT_NE(play, nullptr);
  ASSERT_EQ(play->PlayerLogicList.size(), 3u) << "three cars spawned parked";
  PlayerLogic* car = play->PlayerLogicList[0].get();
  ASSERT_NE(car, nullptr);
  const int blocks = play->Giant->InitBlockChildCount();
  play->ActivePlayer(0);

  // The finger goes down (the car drives while it is down), wiggles a little and holds.
  engine::InputState& input = engine::Runtime::Current().Service<engine::InputState>();
  // In screen pixels: 540 is the middle of the 1080 wide screen set above.
  float x = 540;
  input.PushTouchDown(0, {x, 700});
  int frame = 0;
  float sideways = 0;
  const float startX = car->transform().position().x;
  const bool hit = r.RunUntil(
      [&] {
        ++frame;
        // Frames 81 to 95 drag right to 555 and frames 96 to 110 drag back to 540.
        if (frame > 80 && frame <= 95) x += 1;
        else if (frame > 95 && frame <= 110) x -= 1;
        input.PushTouchMove(0, {x, 700});
        // Keeps the largest offset, since the finger returns to where it began and the car may
        // too.
        sideways = std::max(sideways, std::abs(car->transform().position().x - startX));
        return car->died;
      },
      40, 0.02);
  ASSERT_TRUE(hit) << "the car stopped at z = " << car->transform().position().z;
  EXPECT_GT(sideways, 0.05f) << "the drag steered";
  // Another 0.6 s for the blocks to break after the crash.
  r.Frames(30, 0.02);
  EXPECT_GT(play->GetGiantLoseHPRatio(), 0.0f) << "blocks broke (of " << blocks << ")";
}
