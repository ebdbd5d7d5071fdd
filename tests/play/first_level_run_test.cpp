// The committed first level driven by its own cars: the run ends by itself, and a car steered
// off the road onto the ground is lost and handed over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "car_support.h"
#include "core/flow/GameManager.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/testing/Runner.h"
#include "engine/ui/Screen.h"
#include "destruction/AreaTriggers.h"
#include "destruction/BlockDestructionHost.h"
#include "play/GamePlayLogic.h"

namespace {

struct FirstLevel {
  engine::testing::Runner runner;
  Korvane::GamePlayLogic* play = nullptr;

  FirstLevel() {
    engine::Screen::SetResolution(1080, 1920);
    car_test::Services({.autoMove = true});
    car_test::Touch();
    EXPECT_TRUE(engine::SceneManager::LoadScene("Level_Kong").IsValid());
    runner.Frame(0.02);
    Korvane::GameManager::loadFinished.Invoke(Korvane::GameManager::Load::Chapter,
                                              Korvane::GameManager::CharacterType{});
    play = Korvane::GamePlayLogic::Instance();
  }
};

}  // namespace

TEST(LevelOneDrive, TheCarsSpawnParkedAndTheRunEndsByItself) {
  FirstLevel level;
  ASSERT_NE(level.play, nullptr);
  ASSERT_EQ(level.play->PlayerLogicList.size(), 3u);
  // Each car drives itself down the track into the giant; the run is decided either way.
  std::vector<int> activated;
  int handle = Korvane::GamePlayLogic::OnActivePlayer.Add([&](int i) { activated.push_back(i); });
  level.play->GameStart();
  const bool ended = level.runner.RunUntil([&] { return level.play->gameWin || level.play->gameOver; }, 120, 0.02);
  Korvane::GamePlayLogic::OnActivePlayer.Remove(handle);
  EXPECT_TRUE(ended) << "car " << level.play->curPlayerIndex << " at z "
                     << (level.play->CurPlayerLogic() ? level.play->CurPlayerLogic()->transform().position().z : -1);
  if (level.play->gameOver) EXPECT_EQ(activated, (std::vector<int>{0, 1, 2})) << "lost only after the last car";
}

// A car that leaves the road on the ground meets a fall-off zone beside the track, beside the
// giant's arena or behind it; the road, the approach and the arena itself are clear.
TEST(LevelOneDrive, TheGroundBesideTheRoadAndAroundTheGiantLosesACar) {
  FirstLevel level;
  std::vector<std::pair<engine::Vector3, engine::Vector3>> zones;  // world min, max
  for (auto* zone : level.runner.runtime().FindObjectsOfType<DamageAreaTrigger>(true)) {
    auto* box = zone->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    const engine::Vector3 c = zone->transform().TransformPoint(box->center()), h = box->size() * 0.5f;
    zones.push_back({c - h, c + h});
  }
  auto lost = [&](engine::Vector3 p) {
    for (const auto& [lo, hi] : zones)
      if (p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z) return true;
    return false;
  };
  const auto* giant = level.play->Giant.get();
  ASSERT_NE(giant, nullptr);
  const float giantZ = giant->transform().position().z;
  const float car = 0.6f;  // a car's body height on the ground
  for (float z = 0; z < giantZ + 60; z += 5) {
    SCOPED_TRACE(z);
    EXPECT_TRUE(lost({-60, car, z}) && lost({60, car, z})) << "beside the track or the arena";
    EXPECT_FALSE(lost({0, 14.6f, z})) << "the raised road";
  }
  EXPECT_TRUE(lost({0, car, giantZ + 60})) << "behind the giant";
  EXPECT_FALSE(lost({0, car, giantZ - 12})) << "the approach";
  EXPECT_FALSE(lost({-8, car, giantZ - 12})) << "the arena beside the approach";
}
