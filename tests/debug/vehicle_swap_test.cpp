// The debug tools on a real level run: the vehicle picker's swap through the play logic taking
// effect in the next run, and the switches reaching the level's cars and giant.

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/flow/DebugGameBridge.h"
#include "core/flow/GameManager.h"
#include "core/flow/GameLogicCommunicationManager.h"
#include "core/flow/UICommunicationManager.h"
#include "core/flow/ViewManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "debug/DebugGameLink.h"
#include "debug/GameDebugManager.h"
#include "destruction/WinningPartGiants.h"
#include "engine/core/Application.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/testing/LogCapture.h"
#include "play/IngameManager.h"
#include "play/PlayerLogic.h"
#include "play/TouchInputManager.h"
#include "engine/ui/Screen.h"
#include "screens/IngameViewManager.h"
#include "sdk/ABTest_DIV.h"
#include "sdk/KorvaneSDKManager.h"
#include "tests/destruction/BehaviourGiant.h"
#include "tests/engine/scene_support.h"
#include "tests/engine/storage_temp_folder.h"

using namespace giant_test;

namespace {

// A small level with three preset cars under the flow's managers and the services root, with
// the debug slots filled by the game's own bridge.
struct SwapLevel : BehaviourGiant {
  // The giant of the base class is built before these two members exist, so the constructor body
  // is the earliest point where the engine's paths can be set to them.
  scenetest::TempResources res;
  engine::testing::TempFolder data;
  Korvane::KorvaneGameCommercializationManager* services = nullptr;
  Korvane::IngameManager* ingame = nullptr;

  // The order matters: paths and template files first, then the managers, then the play logic's
  // cameras, spawn points and car templates, and only then Start(). The bridge and the load event
  // come last, once the services have reported that they are ready.
  SwapLevel() {
    engine::Application::SetResourcesPath(res.root().string());
    engine::Application::SetPersistentDataPath(data.Path().string());
    res.Write("Scenes/build.json", R"({"scenes": ["Garage"]})");
    res.Write("Scenes/Garage.json", R"({"objects": []})");
    // Both templates carry a PlayerLogic, which a car slot needs, and a MeshRenderer, so that the
    // car renderer switch has something to turn off. They differ only in name, which is how the
    // tests tell which car sits in a slot.
    for (const char* car : {"Car", "Bus"})
      res.Write(std::string("Korvane/Vehicle/") + car + ".json",
                std::string(R"({"objects": [{"id": 1, "name": ")") + car +
                    R"(", "components": [{"id": 2, "type": "PlayerLogic"}, {"id": 3, "type": "MeshRenderer"}]}]})");
    res.Write("Korvane/Vehicle/Crate.json", R"({"objects": [{"id": 1, "name": "Crate"}]})");

    GameObject* managers = GameObject::Create("Managers");
    managers->AddComponent<Korvane::GameLogicCommunicationManager>();
    managers->AddComponent<Korvane::UICommunicationManager>();
    services = GameObject::Create("Root")->AddComponent<Korvane::KorvaneGameCommercializationManager>();
    ingame = GameObject::Create("Ingame")->AddComponent<Korvane::IngameManager>();
    GameObject* views = GameObject::Create("Views");
    auto* screens = views->AddComponent<Korvane::IngameViewManager>();
    views->AddComponent<Korvane::ViewManager>()->ingameViewManager = screens;

    Add<Kong>()->Head = head;
    play->PrepareCamera = Object("PrepareCamera");
    play->LaunchCamera = Object("LaunchCamera");
    // Three spawn points at z = 0, -10 and -20, each paired with one template. Valid slots are
    // therefore 0 to 2, and 3 is the first one out of range.
    for (int i = 0; i < 3; ++i) {
      play->SpawnTransform.emplace_back(&Object("Spawn" + std::to_string(i), {0, 0, -10.0f * i})->transform());
      play->CarControllerTemplateList.push_back({"Korvane/Vehicle/Car"});
    }
    Start();
    // The services finish their start-up over some frames; the check below stops a
    // half-initialised root from going unnoticed.
    runner.Frames(10);
    EXPECT_TRUE(services->IsInitFinished());
    Korvane::InstallDebugGameBridge();
    // The load event is raised by hand, since no real chapter load runs here, before the level is
    // asked to prepare its run.
    Korvane::GameManager::loadFinished.Invoke(Korvane::GameManager::Load::Chapter, Korvane::GameManager::CharacterType{});
    ingame->Prepare2PlayCrush();
  }

  // Dereferences the manager without a check, so it may be called only once the services have
  // created it.
  Korvane::GameDebugManager& Board() { return *services->GameDebugMgr; }
  // Each call makes a new scene object from the template. The tests pass it to the board and don't
  // destroy it themselves.
  GameObject* Made(const std::string& path) {
    return engine::Instantiate(engine::Resources::LoadTemplate(path));
  }
  std::string CarName(int i) { return play->PlayerLogicList.at(static_cast<size_t>(i))->gameObject().name(); }
};

TEST(DebugOnALevel, AChosenVehicleDrivesTheNextRunFromItsSlot) {
  SwapLevel level;
  ASSERT_EQ(Korvane::DebugGameLink::Board(), &level.Board());
  ASSERT_EQ(level.play->PlayerLogicList.size(), 3u);
  EXPECT_EQ(Korvane::DebugGameLink::Current().presetPlayerCount(), 3);

  // Taken before the swap, because the slot will then point at the new car. The Ref turns false
  // once its object is destroyed.
  engine::Ref<PlayerLogic> old = level.play->PlayerLogicList[0];
  level.Board().ChangePlayerVehicle(0, level.Made("Korvane/Vehicle/Bus"));
  // One frame lets the removal of the old car take effect before it is checked.
  level.runner.Frame();
  EXPECT_EQ(level.CarName(0), "Bus");
  EXPECT_FALSE(old) << "the car it replaced is gone";
  EXPECT_EQ(level.CarName(1), "Car");

  // Starting the run picks the current car, which must be the one now in slot 0 and not the
  // preset.
  level.ingame->PlayingGame();
  ASSERT_NE(level.play->CurPlayerLogic(), nullptr);
  EXPECT_EQ(level.play->CurPlayerLogic()->gameObject().name(), "Bus");
}

TEST(DebugOnALevel, AVehicleTheLevelCannotTakeIsRemoved) {
  SwapLevel level;
  engine::testing::LogCapture log;
  engine::Ref<GameObject> beyond = level.Made("Korvane/Vehicle/Bus");
  level.Board().ChangePlayerVehicle(3, beyond.get());
  engine::Ref<GameObject> crate = level.Made("Korvane/Vehicle/Crate");  // no play logic of its own
  // Slot 1 exists, so this refusal comes from the crate lacking a PlayerLogic and not from the
  // index.
  level.Board().ChangePlayerVehicle(1, crate.get());
  level.runner.Frame();
  EXPECT_FALSE(beyond);
  EXPECT_FALSE(crate);
  EXPECT_EQ(level.CarName(1), "Car");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no car slot 3"));
}

TEST(DebugOnALevel, SwitchesReachTheLevelsCarsGiantAndTheAbLookup) {
  SwapLevel level;
  auto enabled = [](GameObject* o) {
    int n = 0;
    for (auto* r : o->GetComponentsInChildren<engine::MeshRenderer>()) n += r->enabled() ? 1 : 0;
    return n;
  };
  GameObject* giant = &level.play->Giant->gameObject();
  // Kept as the baseline: it must be above zero or the later zero would prove nothing, and
  // switching back on must restore exactly this count.
  const int giantRenderers = enabled(giant);
  ASSERT_GT(giantRenderers, 0);
  level.Board().SetCarRenderer(false);
  level.Board().SetGiantRenderer(false);
  // Looks at the last car, to show that the switch reaches past the first slot.
  EXPECT_EQ(enabled(&level.play->PlayerLogicList[2]->gameObject()), 0);
  EXPECT_EQ(enabled(giant), 0);
  level.Board().SetGiantRenderer(true);
  EXPECT_EQ(enabled(giant), giantRenderers);

  level.Board().SetGamePlayLogic(false);
  EXPECT_FALSE(level.play->gameObject().activeSelf());
  level.Board().SetGamePlayLogic(true);

  level.Board().SetDiv_Prop_AssembleOption(true);
  // The lookup answers 1 with the switch on and -1 with it off; off is not 0.
  EXPECT_EQ(Korvane::KorvaneSDKManager::GetABTestResult(Korvane::ABTest_DIV_Param::div_prop_assemble, "none"), 1);
  level.Board().SetDiv_Prop_AssembleOption(false);
  EXPECT_EQ(Korvane::KorvaneSDKManager::GetABTestResult(Korvane::ABTest_DIV_Param::div_prop_assemble, "none"), -1);
}

TEST(DebugOnALevel, TheSensitivitySlidersChangeHowFarTheFingerSteers) {
  SwapLevel level;
  // Fixes the width the steering figures rest on: a hundredth of 1000 pixels is 10, so a 5 pixel
  // drag is 0.5 of full lock.
  engine::Screen::SetResolution(1000, 2000);
  auto* touch = GameObject::Create("Touch")->AddComponent<TouchInputManager>();
  level.Board().SetTouchControlSensitivity(1.0f);  // a hundredth of the screen per full lock
  touch->OnGesture({5, 0});
  EXPECT_FLOAT_EQ(touch->GetSteerInputRaw(), 0.5f);
  level.Board().SetTouchControlSensitivity(0.25f);
  touch->OnGesture({5, 0});
  // A quarter of the sensitivity gives a quarter of the steer, 0.5 * 0.25. The earlier gesture is
  // not added, or this would read 0.625.
  EXPECT_FLOAT_EQ(touch->GetSteerInputRaw(), 0.125f);

  touch->gestureWidthRatioSpeed = 0.01f;
  level.Board().SetTouchControlSensitivityHC(1.0f);
  // The slider's ends scale the base speed by 64 either way: 0.01 * 64 = 0.64 at 1, and 0.01 / 64
  // = 0.00015625 at 0.
  EXPECT_FLOAT_EQ(touch->GetSplineRightSpeed(), 0.64f);
  level.Board().SetTouchControlSensitivityHC(0.0f);
  EXPECT_FLOAT_EQ(touch->GetSplineRightSpeed(), 0.00015625f);
}

TEST(DebugOnALevel, TheLevelJumpWritesTheSaveAndAsksTheFlowForThatLevel) {
  SwapLevel level;
  level.Board().ChangeLevel(7);
  EXPECT_EQ(level.services->GameDataSerializationMgr->LifetimeDataCollector.SavedLevelIndex, 7);
  EXPECT_EQ(level.services->GameDataSerializationMgr->LifetimeDataCollector.SavedLevelAttemptCount, 1);
  // No frame has run since the jump, so the state change happens inside ChangeLevel itself.
  EXPECT_EQ(level.ingame->IngameState(), Korvane::GameState::Loading_SubScene);
  // On disk before the level has loaded.
  const auto stored = nlohmann::json::parse(level.data.ReadText("SECRET_UI_V1.es3")).at("LifetimeData").at("value");
  // Read back from the file, so a jump that changed only the values in memory would fail here.
  EXPECT_EQ(stored.at("SavedLevelIndex"), 7);
  EXPECT_EQ(stored.at("SavedLevelAttemptCount"), 1);
}

}  // namespace
