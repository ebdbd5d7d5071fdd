// The debug switch board: slider conversions and their bounds, the switches acting on the game,
// the renderer caches, the level jump and the vehicle lists.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "DebugTestSupport.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/testing/LogCapture.h"
#include "debug/DebugViewManager.h"

using namespace Korvane;

namespace {

// GoogleTest builds a new fixture for each test, so the board and the recorded calls start afresh.
class SwitchBoard : public ::testing::Test, public debugtest::DebugTest {};

// The slider is multiplied by 100, rounded up and held between 1 and 100, and the ratio is one
// over that count. So 0.001 rounds up to 1, and 7 is held at 100, giving 0.01. Not-a-number has to
// be handled on its own, as it fails every ordered comparison; it yields a count of 1.
TEST_F(SwitchBoard, TouchSensitivityHoldsItsDivideCountBetweenOneAndAHundred) {
  struct Case {
    float slider;
    float ratio;
  } cases[] = {
      {0.0f, 1.0f},          {0.001f, 1.0f},        {-3.0f, 1.0f},        {0.25f, 0.04f},
      {1.0f, 0.01f},         {7.0f, 0.01f},         {0.5f, 1.0f / 50},
      // 100 x 0.15f is just above 15 in single precision: the next count.
      {0.15f, 1.0f / 16},    {std::numeric_limits<float>::quiet_NaN(), 1.0f},
  };
  for (const Case& c : cases) {
    board.SetTouchControlSensitivity(c.slider);
    EXPECT_FLOAT_EQ(game.divideRatio, c.ratio) << "slider " << c.slider;
  }
  game.divideRatio = 0.015625f;
  EXPECT_FLOAT_EQ(board.GetTouchControlSensitivity(), 63.0f / 99.0f);
  board.SetTouchControlSensitivity(0.5f);
  // A slider at 0.5 stores a count of 50, which reads back as 49/99: the round trip is close but
  // not exact.
  EXPECT_FLOAT_EQ(board.GetTouchControlSensitivity(), 49.0f / 99.0f);
}

// The slider maps linearly from 1/64 to 64, a span of 63.984375, and is held to 0 and 1 first. The
// middle is 0.015625 + 31.9921875 = 32.0078125.
TEST_F(SwitchBoard, HyperCasualSensitivitySpansASixtyFourthToSixtyFour) {
  EXPECT_FLOAT_EQ(board.GetTouchControlSensitivityHC(), (5.3318f - 0.015625f) / 63.984375f);
  // The midpoint comes last because the check after the loop reads it back; unlike the divide
  // count, nothing is rounded here.
  for (auto [slider, multiplier] : {std::pair{-0.5f, 0.015625f}, {2.0f, 64.0f}, {0.5f, 32.0078125f}}) {
    board.SetTouchControlSensitivityHC(slider);
    EXPECT_FLOAT_EQ(game.multiplier, multiplier) << "slider " << slider;
  }
  EXPECT_FLOAT_EQ(board.GetTouchControlSensitivityHC(), 0.5f);
}

TEST_F(SwitchBoard, RenderScaleRunsFromATenthToTwo) {
  EXPECT_FLOAT_EQ(board.GetRenderScale(), 1.0f);
  // The getter returns the scale itself; this converts a scale to a slider position: (1 - 0.1) /
  // 1.9.
  EXPECT_FLOAT_EQ(board.GetRenderScaleRatio(1.0f), 0.9f / 1.9f);
  board.SetRenderScale(0.5f);
  // 0.1 + 0.5 x 1.9 = 1.05.
  EXPECT_FLOAT_EQ(engine::RenderSettings::Get().renderScale, 1.05f);
  board.SetRenderScale(-1.0f);
  EXPECT_FLOAT_EQ(board.GetRenderScale(), 0.1f);
  board.SetRenderScale(5.0f);
  EXPECT_FLOAT_EQ(board.GetRenderScale(), 2.0f);
  EXPECT_FLOAT_EQ(board.GetRenderScaleRatio(2.0f), 1.0f);
}

TEST_F(SwitchBoard, SwitchesStoreTheirStateAndActOnTheGame) {
  playLogic = engine::GameObject::Create("GamePlayLogic");
  auto* camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
  camera->gameObject().set_tag("MainCamera");
  // The fixture leaves this slot alone, so the test fills it for the skybox switch.
  DebugGameLink::Current().mainCamera = [camera] { return camera; };
  auto* counter = engine::GameObject::Create("FPS");
  // The board is handed no pointer to this host; the counter switch has to find it by itself.
  auto* host = engine::GameObject::Create("Debug")->AddComponent<DebugViewManager>();
  host->fpsCounter = counter;

  board.SetGameUI(false);
  board.SetSkyboxRenderer(false);
  board.SetGamePlayLogic(false);
  board.SetPhysicsSimulation(false);
  board.SetFPSCounter(true);
  EXPECT_FALSE(board.EnableGameUI);
  EXPECT_FALSE(game.canvasVisible);
  EXPECT_FALSE(board.EnableSkyboxRenderer);
  EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::SolidColor);
  EXPECT_FALSE(playLogic->activeSelf());
  EXPECT_FALSE(engine::Physics::autoSimulation());
  EXPECT_TRUE(counter->activeSelf());

  // Each switch is turned back as well, so a state that merely happened to be right at the start
  // can't pass both halves.
  board.SetGameUI(true);
  board.SetSkyboxRenderer(true);
  board.SetGamePlayLogic(true);
  board.SetPhysicsSimulation(true);
  board.SetFPSCounter(false);
  EXPECT_TRUE(game.canvasVisible);
  EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::Skybox);
  EXPECT_TRUE(playLogic->activeSelf());
  EXPECT_TRUE(engine::Physics::autoSimulation());
  EXPECT_FALSE(counter->activeSelf());

  board.SetDiv_Prop_AssembleOption(true);
  EXPECT_EQ(board.Option_Div_Prop_Assemble, 1);
  board.SetDiv_Prop_AssembleOption(false);
  EXPECT_EQ(board.Option_Div_Prop_Assemble, 0);
}

// Switching on pins both rates to 120, turns dynamic rates off and applies the high rate.
// Switching off puts back 60 and 30 but doesn't apply them, so the applied rate stays at 120.
TEST_F(SwitchBoard, FrameRate120AppliesAtOnceAndItsEndWaitsForTheNextScreen) {
  board.SetFPS120(true);
  EXPECT_TRUE(board.EnableFPS120);
  EXPECT_EQ(game.high, 120);
  EXPECT_EQ(game.low, 120);
  EXPECT_FALSE(game.dynamicFPS);
  EXPECT_EQ(game.highApplied, 120);
  board.SetFPS120(false);
  EXPECT_EQ(game.high, 60);
  EXPECT_EQ(game.low, 30);
  EXPECT_TRUE(game.dynamicFPS);
  EXPECT_EQ(game.highApplied, 120);
}

TEST_F(SwitchBoard, RendererSwitchesRestoreOnlyWhatTheyTurnedOff) {
  environment = WithRenderers("Environment", 3);
  giant = WithRenderers("Giant", 2);
  cars = {WithRenderers("Car0", 2), WithRenderers("Car1", 1)};
  tracks = {WithRenderers("Track", 4)};
  // An inactive part is not looked at.
  engine::GameObject* hidden = WithRenderers("Hidden", 1);
  hidden->transform().SetParent(&environment->transform());
  hidden->SetActive(false);

  board.SetEnvironmentRenderer(false);
  board.SetGiantRenderer(false);
  board.SetCarRenderer(false);
  board.SetCarTrackRenderer(false);
  EXPECT_EQ(EnabledRenderers(environment), 1);  // the hidden part's
  EXPECT_EQ(board.cacheEnvironmentRenderers.size(), 3u);
  EXPECT_EQ(EnabledRenderers(giant), 0);
  EXPECT_EQ(EnabledRenderers(cars[0]) + EnabledRenderers(cars[1]), 0);
  EXPECT_EQ(EnabledRenderers(tracks[0]), 0);

  // The giant group brings back its own renderers, not the environment's.
  board.SetGiantRenderer(true);
  EXPECT_EQ(EnabledRenderers(giant), 2);
  EXPECT_EQ(EnabledRenderers(environment), 1);
  EXPECT_TRUE(board.cacheGiantRenderers.empty());

  // Off, on, off again: the second time caches the renderers afresh.
  board.SetEnvironmentRenderer(true);
  // The three restored renderers plus the hidden one, which was never turned off.
  EXPECT_EQ(EnabledRenderers(environment), 4);
  board.SetEnvironmentRenderer(false);
  // Still 3, not 6, because switching on emptied the cache.
  EXPECT_EQ(board.cacheEnvironmentRenderers.size(), 3u);

  // Renderers that went with their level are skipped.
  engine::DestroyImmediate(cars[0]);
  board.SetCarRenderer(true);
  EXPECT_EQ(EnabledRenderers(cars[1]), 1);
  // The cache is emptied even though the destroyed car's renderers couldn't be restored.
  EXPECT_TRUE(board.cacheCarRenderers.empty());
}

TEST_F(SwitchBoard, LevelJumpWritesTheSaveBeforeTheLoad) {
  board.ChangeLevel(7);
  EXPECT_EQ(game.calls, (std::vector<std::string>{"save 7", "load 7"}));

  engine::testing::LogCapture log;
  board.ChangeLevel(-1);
  // A negative level is dropped before the load.
  EXPECT_EQ(game.loaded, std::vector<int>{7});
  game.saveWorks = false;
  board.ChangeLevel(2);
  // A failed save is logged as an error but doesn't stop the jump.
  EXPECT_EQ(game.loaded, (std::vector<int>{7, 2}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the save could not be written"));
}

TEST_F(SwitchBoard, VehiclePathsListTheFourFixedOnesBeforeTheTable) {
  game.tablePaths = {"Korvane/Vehicle/Car", "Korvane/Vehicle/Bus"};
  std::vector<std::string> paths = board.GetAllVehiclePaths();
  ASSERT_EQ(paths.size(), 6u);
  EXPECT_EQ(paths[0], "Korvane/Vehicle/PlayerCar5_Custom");
  EXPECT_EQ(paths[3], "Korvane/Vehicle/Truck_Custom__ReCreate_Tank");
  // The table's entries keep their order after the fixed ones: index 5 is its second entry.
  EXPECT_EQ(paths[5], "Korvane/Vehicle/Bus");
  EXPECT_EQ(board.GetAllVehicleNames(paths)[2], "Bus_Custom_ReCreate");
  // The name is what follows the last slash; without a slash it is the whole text.
  EXPECT_EQ(GameDebugManager::GetVehicleName("Plain"), "Plain");
}

TEST_F(SwitchBoard, AVehicleForASlotTheLevelLacksIsRemoved) {
  game.carSlots = 2;
  engine::GameObject* bus = engine::GameObject::Create("Bus");
  board.ChangePlayerVehicle(1, bus);
  EXPECT_EQ(game.calls, std::vector<std::string>{"replace 1 Bus"});
  // An accepted vehicle now belongs to the game and must stay alive.
  EXPECT_FALSE(bus->isDestroying());

  engine::GameObject* stray = engine::GameObject::Create("Stray");
  engine::Ref<engine::GameObject> strayRef = stray;
  // With two slots only 0 and 1 exist, so the swap is refused and the board has to remove the
  // vehicle, or it would stay in the scene unused.
  board.ChangePlayerVehicle(5, stray);
  runner.Frame();
  EXPECT_FALSE(strayRef);
}

}  // namespace
