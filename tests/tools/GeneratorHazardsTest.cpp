// The generator's hazards and helper marks: a track-side missile launcher aimed at the road,
// the helper tank's aim line across the giant, and fall zones that spare the road.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "GeneratorSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "destruction/AreaTriggers.h"
#include "play/GameLogic.h"
#include "play/GamePlayLogic.h"
#include "play/MissileLauncher.h"
#include "play/TankTarget.h"

namespace {

TEST(GeneratorHazards, AMissileLauncherAimsAtTheRoadAndTheTankAimsAcrossTheGiant) {
  gentest::TempFolder folder;
  // The road starts 2 high, runs level to z = 20, falls to the ground by z = 30 and ends at z =
  // 40. The raw string breaks off to take in the shared theme, and the last two braces close the
  // track and the document.
  const std::string file = folder.Write("Level_Aim.json", std::string(R"({
    "scene": "Level_Aim",
    "giant": {
      "name": "Block", "position": [0, 0, 60], "voxelSize": 0.5, "chunkSize": 2,
      "palette": {"stone": [0.5, 0.5, 0.5]},
      "shapes": [{"part": "Body", "color": "stone", "box": {"min": [-6, 0, -2], "max": [6, 12, 2]}}],
      "parts": [{"name": "Body", "dir": "Positive_Y"}]
    },
    "track": {"width": 6, "startHeight": 2, "spawns": 1,
      "segments": [{"length": 20}, {"length": 10, "rise": -2}, {"length": 10}],
      "features": [{"missiles": {"at": 36, "target": 32, "interval": 3, "arc": 5}}],
      )") + gentest::kTheme + R"(}})");
  // Generate uses a runner of its own, which is gone before this test creates the one that loads
  // the scene.
  const giantgen::GeneratedLevel level = gentest::Generate(file);

  engine::testing::Runner runner;
  engine::Application::SetResourcesPath(GIANTS_RESOURCES_DIR);
  engine::testing::LogCapture log;
  const auto parsed = engine::SceneDocument::Parse(level.text, "Level_Aim");
  ASSERT_TRUE(parsed.document) << parsed.error;
  // The scene is built from the generated text alone, so what is checked below has survived being
  // written out and parsed.
  engine::SceneBuilder::Build(runner.runtime(), *parsed.document, {});
  runner.Frame(0.02);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

  auto* launcher = runner.runtime().FindObjectOfType<MissileLauncher>(true);
  ASSERT_NE(launcher, nullptr);
  ASSERT_TRUE(launcher->MissileSpawnTrans);
  ASSERT_TRUE(launcher->MissileRefTargetTrans0);
  EXPECT_EQ(launcher->MissilePrefab.path, "Prefabs/Hazards/Missile");
  EXPECT_FLOAT_EQ(launcher->LaunchTimeInterval, 3);
  EXPECT_FLOAT_EQ(launcher->OffsetHeight2Start, 5);
  // The description's target of 32 is a distance along the track, which here equals z. It lies
  // past z = 30, so the road is already down and its surface is just above y = 0.
  const engine::Vector3 aim = launcher->MissileRefTargetTrans0->position();
  EXPECT_NEAR(aim.x, 0, 1e-4f);
  EXPECT_NEAR(aim.z, 32, 1e-4f);
  EXPECT_NEAR(aim.y, 0.05f, 1e-3f) << "on the road's surface";
  // The road is 6 wide, so its edge is 3 from the centre line. The absolute value accepts either
  // side.
  EXPECT_GT(std::abs(launcher->MissileSpawnTrans->position().x), 3.0f) << "beside the road";
  GameLogic* logic = GameLogic::Instance();
  ASSERT_NE(logic, nullptr);
  EXPECT_NE(logic->taskMgr.get(), nullptr) << "the level has the task runner the missiles fly by";

  // A car on the road where it has come down to the ground is in no fall zone.
  std::vector<engine::Ref<engine::Collider>> found(16);
  // Tries a box at every metre from the foot of the slope to the track's end.
  for (float z = 30; z <= 40; z += 1) {
    const int n = engine::Physics::OverlapBoxNonAlloc({0, 0.8f, z}, {0.9f, 0.7f, 2.2f}, found);
    // Only the first n entries were filled by this call; later ones may be empty or left from the
    // box before.
    for (int i = 0; i < n; ++i)
      EXPECT_EQ(found[static_cast<size_t>(i)]->GetComponent<DamageAreaTrigger>(), nullptr)
          << found[static_cast<size_t>(i)]->gameObject().name() << " at z = " << z;
  }

  Korvane::GamePlayLogic* play = Korvane::GamePlayLogic::Instance();
  ASSERT_NE(play, nullptr);
  TankTarget* target = play->TankTargetShot.get();
  ASSERT_NE(target, nullptr) << "the aim line registers with the play logic";
  // The block is 12 voxels of 0.5 high and as wide, so 6 by 6. A third of the height is 2, and the
  // ends at x = -1.5 and 1.5 lie halfway from the middle to each side.
  const engine::Vector3 p0 = target->Point0->position(), p1 = target->Point1->position();
  EXPECT_NEAR(p0.y, 2, 1e-3f) << "a third of the giant's height";
  EXPECT_NEAR(p1.y, 2, 1e-3f);
  EXPECT_NEAR(p0.x, -1.5f, 1e-3f);
  EXPECT_NEAR(p1.x, 1.5f, 1e-3f);
  EXPECT_NEAR(p0.z, 60, 1e-3f);
}

}  // namespace
