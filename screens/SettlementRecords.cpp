/*
 * Gathers the figures of a finished level from the save and the level run and sends them as a
 * single usage record.
 */
#include "screens/SettlementRecords.h"

#include "screens/ScreenContext.h"
#include "sdk/KorvaneUsageManager.h"

namespace Korvane {

// Call it while the level run still exists, because the link answers 0 for time and car counts
// once the managers are gone. The total is the balance at this moment, so it includes the
// settlement's coins only if the caller has already added them.
void SettlementRecords::Send(std::int32_t coins, int star, bool success) {
  ScreenContext::Link& run = ScreenContext::Run();
  auto* dict = KorvaneUsageManager::GetEmptyEventPathDictionary(EventPath::game_settlement);
  KorvaneUsageManager::AddEventKeyValue(dict, EventKey::total_coin, ScreenContext::Coins());
  KorvaneUsageManager::AddEventKeyValue(dict, EventKey::coins, coins);
  KorvaneUsageManager::AddEventKeyValue(dict, EventKey::star, star);
  KorvaneUsageManager::AddEventKeyValue(dict, EventKey::level, ScreenContext::ShownLevel());
  // The cast drops the fraction: 59.9 seconds is recorded as 59.
  KorvaneUsageManager::AddEventKeyValue(dict, EventKey::leveltime, static_cast<std::int32_t>(run.TimeElapsedCurrentLevel()));
  KorvaneUsageManager::AddEventKeyValue(dict, EventKey::car_set, run.PresetPlayerCount());
  KorvaneUsageManager::AddEventKeyValue(dict, EventKey::car_use, run.CostPlayerCount());
  KorvaneUsageManager::AddEventKeyValue(dict, EventKey::car_drop, run.DropPlayerCount());
  KorvaneUsageManager::AddEventKeyValue(dict, EventKey::result,
                                        success ? GameSettlementResult::success : GameSettlementResult::fail);
  KorvaneUsageManager::RecordDictionary(EventPath::game_settlement, dict);
}

}  // namespace Korvane
