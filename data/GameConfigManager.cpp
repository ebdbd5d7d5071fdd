/*
 * Fills the designer tables at start-up and prices a property upgrade; of the five tables, scene
 * data reaches only the level one.
 */
#include "data/GameConfigManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace Korvane {

ENGINE_COMPONENT(GameConfigManager);

void GameConfigManager::Serialize(engine::Fields& f) { f("LevelsConfig", LevelsConfig); }

void GameConfigManager::OnInit() {
  GarageItemsConfig.OnInit();
  VehiclesConfig.OnInit();
  AssembleItemsConfig.OnInit();
  LevelsConfig.OnInit();
  RanksConfig.OnInit();
  GameMode = GameConfigMode::Normal;
}

std::int32_t GameConfigManager::GetPropertyLevelUpCost(std::int32_t targetLevel) {
  // Worked out in 64 bits so that an extreme level cannot overflow before the clamp; level 3 costs
  // 400 + 2 * 400 = 1200.
  const std::int64_t cost = std::int64_t{PropertyLevelUpCostBaseCount} +
                            (std::int64_t{targetLevel} - 1) * PropertyLevelUpCostExtraCount;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      cost, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace Korvane
