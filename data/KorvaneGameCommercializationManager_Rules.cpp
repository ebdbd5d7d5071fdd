// The unlock, star, coin, environment and rank rules of the game-services root.

#include <algorithm>

#include "data/KorvaneGameCommercializationManager.h"
#include "engine/core/Log.h"

namespace Korvane {
namespace {

// Modulo that stays in 0..count-1 for negative values; count must be positive.
std::int32_t Wrap(std::int64_t value, std::int64_t count) {
  // In C++ the remainder takes the sign of the dividend, so a negative one is lifted by one count:
  // -1 with count 5 leaves -1, which becomes 4.
  std::int64_t r = value % count;
  return static_cast<std::int32_t>(r < 0 ? r + count : r);
}

}  // namespace

// Levels are grouped into bands, and the last level of a band brings its vehicle's bar to 100.
// From level 5 the band number picks an entry of the locked list: with three locked vehicles,
// level 7 takes entry 1 at 40 + 20, and level 9 finishes it at 80 + 20. The entry depends on the
// list's current size and order, so the same level can name another vehicle after an unlock.
UnlockProgress KorvaneGameCommercializationManager::GetLevelUnlockVehicleInfos(std::int32_t L) const {
  const auto n = static_cast<std::int64_t>(LockedVehicleIDs.size());
  // With nothing locked the progress is 0 + 0, so IsCompleted() answers false for ID -1.
  if (n == 0) return {-1, 0, 0};
  if (L <= 1) return {0, 50 * L, 50};
  // The steps are 33, 33 and 34 because three times 33 stops at 99, and IsCompleted() needs 100:
  // level 4 gives 66 + 34.
  if (L <= 4) return {1, 33 * L - 66, L == 4 ? 34 : 33};
  // From level 5 on a band of five levels works towards one locked vehicle.
  return {LockedVehicleIDs[static_cast<size_t>(Wrap(L / 5, n))], 20 * (L % 5), 20};
}

void KorvaneGameCommercializationManager::GetLevelUnlockVehicleInfos(std::int32_t levelIndex, std::int32_t& retID,
                                                                     std::int32_t& retProgressStart,
                                                                     std::int32_t& retProgressDelta) const {
  const UnlockProgress p = GetLevelUnlockVehicleInfos(levelIndex);
  retID = p.ID;
  retProgressStart = p.progressStart;
  retProgressDelta = p.progressDelta;
}

std::int32_t KorvaneGameCommercializationManager::GetLevelUnlockVehicleID(std::int32_t levelIndex) const {
  return GetLevelUnlockVehicleInfos(levelIndex).ID;
}

bool KorvaneGameCommercializationManager::IsUnlockVehicleProgressCompleted() const {
  return GetLevelUnlockVehicleInfos(CurrentLevel()).IsCompleted();
}

// The ID is found by row position, so the early bands depend on the order of the add-on table;
// moving a row changes which item those levels work towards.
std::int32_t KorvaneGameCommercializationManager::AssembleRowItemID(size_t row) const {
  const auto& rows = GameConfigMgr->AssembleItemsConfig.ConfigItems;
  if (row >= rows.size()) {
    engine::Log::Error("KorvaneGameCommercializationManager: the add-on table has no row " +
                       std::to_string(row));
    // The same ID stands for an empty locked list, so callers must not use -1 as an item.
    return -1;
  }
  return rows[row].ItemID;
}

// Up to level 37 each band is tied to a fixed table row, whether or not that item is still locked;
// only later levels choose from the locked list. Changing a band's limits means changing its
// offset and its closing step too, or the bar no longer ends at 100.
UnlockProgress KorvaneGameCommercializationManager::GetLevelUnlockAssembleItemInfos(std::int32_t L) const {
  const auto n = static_cast<std::int64_t>(LockedAssembleItemIDs.size());
  if (n == 0) return {-1, 0, 0};
  if (L <= 0) return {AssembleRowItemID(0), 0, 100};
  if (L <= 2) return {AssembleRowItemID(1), 50 * L - 50, 50};
  if (L <= 5) return {AssembleRowItemID(2), 33 * L - 99, L == 5 ? 34 : 33};
  if (L <= 8) return {AssembleRowItemID(3), 33 * L - 198, L == 8 ? 34 : 33};
  if (L <= 13) return {AssembleRowItemID(4), 20 * L - 180, 20};
  // Six steps of 17 would overshoot at 102, so the last one is shortened: level 14 starts at 0,
  // and level 19 gives 85 + 15.
  if (L <= 19) return {AssembleRowItemID(5), 17 * L - 238, L == 19 ? 15 : 17};
  if (L <= 24) return {AssembleRowItemID(6), 20 * L - 400, 20};
  if (L <= 37) return {AssembleRowItemID(7), 7 * L - 168, L == 37 ? 9 : 7};
  // Each later level fills a whole bar by itself and steps through the locked list: with four
  // locked items, level 38 takes entry 2 and level 39 entry 3.
  return {LockedAssembleItemIDs[static_cast<size_t>(Wrap(L, n))], 0, 100};
}

void KorvaneGameCommercializationManager::GetLevelUnlockAssembleItemInfos(std::int32_t levelIndex,
                                                                          std::int32_t& retItemID,
                                                                          std::int32_t& retProgressStart,
                                                                          std::int32_t& retProgressDelta) const {
  const UnlockProgress p = GetLevelUnlockAssembleItemInfos(levelIndex);
  retItemID = p.ID;
  retProgressStart = p.progressStart;
  retProgressDelta = p.progressDelta;
}

std::int32_t KorvaneGameCommercializationManager::GetLevelUnlockAssembleItemID(std::int32_t levelIndex) const {
  return GetLevelUnlockAssembleItemInfos(levelIndex).ID;
}

bool KorvaneGameCommercializationManager::IsUnlockAssembleItemProgressCompleted() const {
  return GetLevelUnlockAssembleItemInfos(CurrentLevel()).IsCompleted();
}

// The player-assemble setting decides which locked list counts.
// IsRewardObjectUnlockProgressCompleted() branches on the same setting, so both answers concern
// the same kind of reward.
bool KorvaneGameCommercializationManager::IsAllRewardObjectsUnlock() const {
  return GameConfigMgr->EnablePlayerAssemble() ? LockedAssembleItemIDs.empty() : LockedVehicleIDs.empty();
}

bool KorvaneGameCommercializationManager::IsRewardObjectUnlockProgressCompleted() const {
  return GameConfigMgr->EnablePlayerAssemble() ? IsUnlockAssembleItemProgressCompleted()
                                               : IsUnlockVehicleProgressCompleted();
}

StarScore KorvaneGameCommercializationManager::GetStarScore(float destructionRatio) const {
  // The thresholds must ascend, since the first one above the ratio decides. A ratio equal to a
  // threshold already earns the higher score: exactly g[0] gives One.
  const auto& g = GameConfigManager::WeaknessDestructionGraduations;
  if (destructionRatio < g[0]) return StarScore::Zero;
  if (destructionRatio < g[1]) return StarScore::One;
  if (destructionRatio < g[2]) return StarScore::Two;
  return StarScore::Three;
}

std::int32_t KorvaneGameCommercializationManager::GetLevelEarnedCoinCount(std::int32_t remainPlayerCount,
                                                                          std::int32_t removeBlockCount) const {
  // Two remaining players and 40 removed blocks earn 40 + 300 = 340 coins.
  return removeBlockCount + 150 * remainPlayerCount;
}

std::int32_t KorvaneGameCommercializationManager::GetEnvironmentIndex(std::int32_t envCount) const {
  if (envCount < 1) {
    engine::Log::Error("KorvaneGameCommercializationManager.GetEnvironmentIndex(): no environment");
    return 0;
  }
  // The whole-number division keeps one environment for a full round of levels, and the wrap
  // returns to the first after the last.
  return Wrap(CurrentLevel() / GameConfigManager::LevelCountPerRound, envCount);
}

void KorvaneGameCommercializationManager::GetEnvIconIndex(std::int32_t currentLevelIndex, std::int32_t& outEnvFrom,
                                                          std::int32_t& outEnvTo) const {
  const auto c = static_cast<std::int64_t>(GameConfigMgr->LevelsConfig.ConfigEnvIcons.size());
  if (c < 1) {
    engine::Log::Error("KorvaneGameCommercializationManager.GetEnvIconIndex(): no environment icon");
    outEnvFrom = outEnvTo = 0;
    return;
  }
  // This uses the same round length as GetEnvironmentIndex() but wraps by the number of icons, so
  // the two indices match only while both counts are equal.
  outEnvFrom = Wrap(currentLevelIndex / GameConfigManager::LevelCountPerRound, c);
  // After the last icon comes the first: with three icons, 2 leads to 0. A single icon gives 0 for
  // both.
  outEnvTo = Wrap(outEnvFrom + 1, c);
}

bool KorvaneGameCommercializationManager::IsBossLevel(std::int32_t currentLevelIndex) const {
  // Level indices start at 0, so the last level of a round is the one whose successor divides
  // evenly. Widening to 64 bits before adding 1 keeps the largest index from overflowing.
  return (std::int64_t{currentLevelIndex} + 1) % GameConfigManager::LevelCountPerRound == 0;
}

std::int32_t KorvaneGameCommercializationManager::GetRankIncreaseCount(std::int32_t currentRank,
                                                                       std::int32_t currentLevelIndex) {
  return GameConfigMgr->RanksConfig.GetRandomRankIncreaseCount(currentRank, IsBossLevel(currentLevelIndex));
}

void KorvaneGameCommercializationManager::GetRankNeighborUserRanks(std::int32_t userRank, std::int32_t requireCount,
                                                                   std::vector<std::int32_t>& outNeighborUserRanks) const {
  if (requireCount < 1) return;
  // The user's own rank is part of the run: rank 10 with five required gives 8 to 12. An even
  // count puts the extra rank before the user, so four gives 8 to 11. Ranks are appended, and
  // earlier entries of the list stay.
  const std::int32_t first = userRank - requireCount / 2;
  for (std::int32_t i = 0; i < requireCount; ++i) outNeighborUserRanks.push_back(first + i);
}

void KorvaneGameCommercializationManager::GetRankRandomOtherUserData(
    std::int32_t requireCount, std::vector<std::string>& outOtherUserNames,
    std::vector<engine::Sprite>& outOtherUserNationalFlags) {
  GameConfigRanks& ranks = GameConfigMgr->RanksConfig;
  // The cache holds names from earlier calls and is extended only after the loop, so names drawn
  // in the current call are not compared with each other.
  auto cached = [this](const std::string& name) {
    return std::find(CacheOtherUserNames.begin(), CacheOtherUserNames.end(), name) != CacheOtherUserNames.end();
  };
  for (std::int32_t i = 0; i < requireCount; ++i) {
    std::string name = ranks.GetRandomUserName();
    engine::Sprite flag = ranks.GetRandomNationalFlag();
    int redraws = 0;
    // The limit of ten redraws guarantees an end even when every available name is cached.
    while (cached(name) && redraws < 10) {
      name = ranks.GetRandomUserName();
      ++redraws;
    }
    // The suffix is added once all ten redraws are used up, and the name enters the cache with it.
    if (redraws == 10) name += "001";
    // Name and flag are pushed together, so equal positions in the two lists belong to the same
    // user when both came in with equal length.
    outOtherUserNames.push_back(std::move(name));
    outOtherUserNationalFlags.push_back(std::move(flag));
  }
  CacheOtherUserNames.insert(CacheOtherUserNames.end(), outOtherUserNames.begin(), outOtherUserNames.end());
  // The oldest names sit at the front and go first: 30 cached names plus 5 new ones make 35, so
  // the first 3 are dropped.
  if (CacheOtherUserNames.size() > static_cast<size_t>(CacheOtherUserNamesMaxCount))
    CacheOtherUserNames.erase(CacheOtherUserNames.begin(),
                              CacheOtherUserNames.end() - CacheOtherUserNamesMaxCount);
}

}  // namespace Korvane
