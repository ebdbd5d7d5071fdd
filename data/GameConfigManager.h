#pragma once
// The game's read-only configuration: the designer tables, economy constants and the
// behaviour switches that the A/B results and the debug sliders rewrite.

#include <array>
#include <cstdint>
#include <string_view>

#include "data/ConfigRecords.h"
#include "data/GameConfigAssembleItems.h"
#include "data/GameConfigGarageItems.h"
#include "data/GameConfigLevels.h"
#include "data/GameConfigRanks.h"
#include "data/GameConfigVehicles.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Korvane {

class GameConfigManager : public engine::Component {
 public:
  // Economy constants, fixed.
  static constexpr std::int32_t LevelCoinBaseCount = 300;
  static constexpr std::int32_t LevelCoinExtraCount = 100;
  static constexpr std::int32_t PropertyStrengthLevelMax = 50;
  static constexpr std::int32_t PropertySpeedLevelMax = 50;
  static constexpr std::int32_t PropertyBalanceLevelMax = 50;
  static constexpr std::int32_t PropertyLevelUpCostBaseCount = 400;
  static constexpr std::int32_t PropertyLevelUpCostExtraCount = 400;
  static constexpr std::int32_t LevelCountPerRound = 5;
  static constexpr std::array<float, 3> WeaknessDestructionGraduations = {0.5f, 0.75f, 1.0f};
  static constexpr float VehicleInitSpeed = 30.0f;
  static constexpr std::string_view EditLevelName = "#HyperCasual_Superman";
  static constexpr std::string_view GarageSceneName = "Garage";
  // Defaults of the player's leaderboard name and rank.
  static constexpr std::string_view DefaultUserName = "You";
  static constexpr std::int32_t DefaultUserRank = 15000;

  // Loads the tables (garage items, vehicles, add-on items, levels, ranks) and sets Normal mode.
  void OnInit();

  // Scene data supplies only the level table's environment icons.
  void Serialize(engine::Fields& f) override;

  // PropertyLevelUpCostBaseCount + (targetLevel - 1) * PropertyLevelUpCostExtraCount, held
  // inside the int range for damaged levels.
  static std::int32_t GetPropertyLevelUpCost(std::int32_t targetLevel);

  // The five tables.
  GameConfigGarageItems GarageItemsConfig;
  GameConfigVehicles VehiclesConfig;
  GameConfigAssembleItems AssembleItemsConfig;
  GameConfigLevels LevelsConfig;
  GameConfigRanks RanksConfig;

  // Switches, read and written by the A/B rewrite, the debug board and the level flow.
  bool EnableCollisionProtector() const { return enableCollisionProtector; }
  void SetEnableCollisionProtector(bool v) { enableCollisionProtector = v; }
  bool EnableVehicleRotate() const { return enableVehicleRotate; }
  void SetEnableVehicleRotate(bool v) { enableVehicleRotate = v; }
  bool EnableGiantWeaknessBreath() const { return enableGiantWeaknessBreath; }
  void SetEnableGiantWeaknessBreath(bool v) { enableGiantWeaknessBreath = v; }
  bool EnableCarOperationAutoMove() const { return enableCarOperationAutoMove; }
  void SetEnableCarOperationAutoMove(bool v) { enableCarOperationAutoMove = v; }
  bool EnableStandardWeakness() const { return enableStandardWeakness; }
  void SetEnableStandardWeakness(bool v) { enableStandardWeakness = v; }
  std::int32_t ArtStyle() const { return artStyle; }
  void SetArtStyle(std::int32_t v) { artStyle = v; }
  bool EnableGarageTest() const { return enableGarageTest; }
  void SetEnableGarageTest(bool v) { enableGarageTest = v; }
  bool EnableFollowCamera() const { return enableFollowCamera; }
  void SetEnableFollowCamera(bool v) { enableFollowCamera = v; }
  bool IsFirstGetABTestSinceBoot() const { return isFirstGetABTestSinceBoot; }
  void SetIsFirstGetABTestSinceBoot(bool v) { isFirstGetABTestSinceBoot = v; }
  float ControlSensitivityScreenWidthDivideRatio() const {
    return controlSensitivityScreenWidthDivideRatio;
  }
  void SetControlSensitivityScreenWidthDivideRatio(float v) {
    controlSensitivityScreenWidthDivideRatio = v;
  }
  float ControlSensitivityScreenWidthMultiplier() const { return controlSensitivityScreenWidthMultiplier; }
  void SetControlSensitivityScreenWidthMultiplier(float v) { controlSensitivityScreenWidthMultiplier = v; }
  bool EnableRankList() const { return enableRankList; }
  void SetEnableRankList(bool v) { enableRankList = v; }
  bool EnableFSTimeShowAfterUI() const { return enableFSTimeShowAfterUI; }
  void SetEnableFSTimeShowAfterUI(bool v) { enableFSTimeShowAfterUI = v; }
  bool EnableHyperCasualControl() const { return enableHyperCasualControl; }
  void SetEnableHyperCasualControl(bool v) { enableHyperCasualControl = v; }
  bool EnablePlayerAssemble() const { return enablePlayerAssemble; }
  void SetEnablePlayerAssemble(bool v) { enablePlayerAssemble = v; }

  // The loaded level's environment root (a scene object), set by the level's environment.
  engine::Ref<engine::Component> EnvironmentRoot;
  GameConfigMode GameMode = GameConfigMode::Normal;

 private:
  bool enableCollisionProtector = false;
  bool enableVehicleRotate = false;
  bool enableGiantWeaknessBreath = true;
  bool enableCarOperationAutoMove = true;
  bool enableStandardWeakness = true;
  std::int32_t artStyle = 1;
  bool enableGarageTest = false;
  bool enableFollowCamera = true;
  bool isFirstGetABTestSinceBoot = true;
  float controlSensitivityScreenWidthDivideRatio = 0.015625f;
  float controlSensitivityScreenWidthMultiplier = 5.3318f;
  bool enableRankList = false;
  bool enableFSTimeShowAfterUI = true;
  bool enableHyperCasualControl = false;
  bool enablePlayerAssemble = false;
};

}  // namespace Korvane
