/*
 * Gives the level flow tests a complete small world on disk and in memory. The fixture writes a
 * build list, two scenes, a car prefab and a level table, then creates the managers and steps one
 * frame so that they start. The order matters: files and the persistent data path come before the
 * managers, and the scene lists are filled before that first frame. Tests then reach the managers
 * through the fixture's pointers and move time on with StepUntil. Without the root, the helpers
 * that go through it cannot be used.
 */
#pragma once
// Test support for the level spine: the master scene's managers made in code on the manual
// clock, over a throw-away resources folder with two small level scenes.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/flow/GameEventManager.h"
#include "core/flow/GameLogicCommunicationManager.h"
#include "core/flow/GameManager.h"
#include "core/flow/SavepointManager.h"
#include "core/flow/SceneChangeManager.h"
#include "core/flow/UICommunicationManager.h"
#include "core/flow/ViewManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "play/GamePlayLogic.h"
#include "play/IngameManager.h"
#include "android/AndroidDevice.h"
#include "tests/engine/scene_support.h"
#include "tests/engine/storage_temp_folder.h"

namespace spinetest {

// A level with one car spawned from Prefabs/SpineCar at its one spawn point.
inline std::string LevelScene(const std::string& marker) {
  // The numbers in the fields are object ids within the same scene: 3 is the camera object and 4
  // the spawn point. The marker becomes the name of object 1, which makes the two otherwise equal
  // levels distinguishable.
  return R"({"objects": [{"id": 1, "name": ")" + marker +
         R"(", "components": [{"type": "GamePlayLogic", "id": 2, "fields": {"PrepareCamera": 3,
                       "SpawnTransform": [4], "CarControllerTemplateList": ["Prefabs/SpineCar"]}}]},
                     {"id": 3, "name": "PrepareCamera"}, {"id": 4, "name": "Spawn0"}]})";
}

class SpineWorld : public scenetest::SceneTest {
 protected:
  engine::testing::TempFolder data;

  explicit SpineWorld(bool withRoot = true) {
    res.Write("Scenes/build.json", R"({"scenes": ["Level_A", "Level_B"]})");
    res.Write("Scenes/Level_A.json", LevelScene("LevelA"));
    res.Write("Scenes/Level_B.json", LevelScene("LevelB"));
    res.Write("Prefabs/SpineCar.json",
              R"({"objects": [{"id": 1, "name": "SpineCar", "components": [{"id": 2, "type": "PlayerLogic"}]}]})");
    // Level table: one column per A/B scene group.
    res.Write("Korvane/Config/ConfigLevels.csv", "Level,GroupA,GroupB,GroupC\n1,Level_A,Level_B,Level_A\n2,Level_B,Level_A,Level_A\n");
    // Set before any manager exists, so nothing can start with another test's data path.
    engine::Application::SetPersistentDataPath(data.Path().string());
    auto* managers = engine::GameObject::Create("Managers");
    gm = managers->AddComponent<Korvane::GameManager>();
    events = managers->AddComponent<Korvane::GameEventManager>();
    managers->AddComponent<Korvane::SavepointManager>();
    logic = managers->AddComponent<Korvane::GameLogicCommunicationManager>();
    ui = managers->AddComponent<Korvane::UICommunicationManager>();
    gm->scenes = {"Level_A", "Level_B"};
    gm->sceneNames = {"Level_A", "Level_B"};
    if (withRoot) {
      root = engine::GameObject::Create("Root")->AddComponent<Korvane::KorvaneGameCommercializationManager>();
    }
    ingame = engine::GameObject::Create("Ingame")->AddComponent<Korvane::IngameManager>();
    change = engine::GameObject::Create("SceneChange")->AddComponent<Korvane::SceneChangeManager>();
    // The managers start in this frame, so everything they read at start must be in place above.
    runner.Frame();
    if (root) {
      // A fatal ASSERT cannot be used in a constructor, so a failed init is recorded here and
      // construction carries on.
      EXPECT_TRUE(root->IsInitFinished());
    }
  }

  // Replaces the level table's scene groups.
  void SetLevels(std::vector<std::vector<std::string>> groups) {
    // The outer index is the scene group and the inner one the level. The argument is taken by
    // value, so its name lists can be moved into the table without touching the caller's.
    auto& table = root->GameConfigMgr->LevelsConfig.ConfigLevelsGroup;
    table.clear();
    for (auto& names : groups) table.push_back(Korvane::ConfigLevels{std::move(names)});
  }

  // Like Config() below, this returns a reference reached through root, so the fixture must have
  // been built with it.
  Korvane::LifetimeData& Save() { return root->GameDataSerializationMgr->LifetimeDataCollector; }
  Korvane::GameConfigManager& Config() { return *root->GameConfigMgr; }

  // Steps frames, letting background scene parses finish, until pred holds.
  bool StepUntil(const std::function<bool()>& pred, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      // Tested before stepping, so a condition that already holds costs no frame.
      if (pred()) return true;
      // Waiting here keeps the number of frames a load takes independent of how fast the
      // background thread runs.
      engine::SceneManager::WaitForParses();
      runner.Frame();
    }
    // The loop tests before each frame, so the effect of the last frame would go unseen without
    // this final check.
    return pred();
  }

  bool LevelLoaded(const std::string& name) { return engine::SceneManager::GetSceneByName(name).isLoaded(); }

  // These pointers are borrowed: the fixture fills them in its constructor and does not delete
  // them. root stays null when the fixture is built without it.
  Korvane::GameManager* gm = nullptr;
  Korvane::GameEventManager* events = nullptr;
  Korvane::GameLogicCommunicationManager* logic = nullptr;
  Korvane::UICommunicationManager* ui = nullptr;
  Korvane::KorvaneGameCommercializationManager* root = nullptr;
  Korvane::IngameManager* ingame = nullptr;
  Korvane::SceneChangeManager* change = nullptr;
};

}  // namespace spinetest
