/*
 * Loads rivals' names and flags from two sheets and draws from them at random, along with the rank
 * gain for a won level. OnInit empties both lists before refilling them, and until it has run the
 * name and flag draws find nothing. The draws share one generator, so their order matters when a
 * seeded run is to repeat.
 */
#include "data/GameConfigRanks.h"

#include <algorithm>
#include <optional>

#include "data/ConfigSheet.h"
#include "engine/core/Log.h"

namespace Korvane {
namespace {

// Column 1 of the data rows; a table with only its header adds nothing.
void ReadColumnOne(std::string_view path, std::vector<std::string>& into) {
  const engine::CsvReader sheet = ConfigSheet::Open(path);
  if (sheet.RowCount() < 2) return;
  for (int row = 1; row < sheet.RowCount(); ++row) into.push_back(ConfigSheet::CutText(sheet, 1, row));
}

}  // namespace

GameConfigRanks::GameConfigRanks() : random_(std::random_device{}()) {}

void GameConfigRanks::OnInit() {
  ConfigOtherUserNames.clear();
  ConfigNationalFlags.clear();
  LoadNameConfigSheet(kNamesPath);
  LoadFlagConfigSheet(kFlagsPath);
}

void GameConfigRanks::LoadNameConfigSheet(std::string_view configPath) {
  ReadColumnOne(configPath, ConfigOtherUserNames);
}

void GameConfigRanks::LoadFlagConfigSheet(std::string_view configPath) {
  std::vector<std::string> paths;
  ReadColumnOne(configPath, paths);
  // A path whose sprite does not load is left out, so the flag list can be shorter than the sheet.
  for (const std::string& path : paths)
    if (std::optional<engine::Sprite> flag = ConfigSheet::LoadSprite(path)) ConfigNationalFlags.push_back(*flag);
}

std::string GameConfigRanks::GetRandomUserName() { return DrawFrom(ConfigOtherUserNames, "name"); }

engine::Sprite GameConfigRanks::GetRandomNationalFlag() { return DrawFrom(ConfigNationalFlags, "flag"); }

std::int32_t GameConfigRanks::GetRandomRankIncreaseCount(std::int32_t currentRank, bool isBossLevel) {
  // The bands run from 1 to 15000 without a gap, so a clamped rank has one: 0 becomes 1 and 20000
  // becomes 15000.
  const std::int32_t rank = std::clamp(currentRank, RankMin, RankMax);
  for (const RankIncreaseItem& band : ConfigRankIncreaseItems) {
    if (!band.IsRankInRange(rank)) continue;
    return isBossLevel ? Draw(band.bossIncreaseRankMin, band.bossIncreaseRankMax)
                       : Draw(band.increaseRankMin, band.increaseRankMax);
  }
  return 0;
}

std::int32_t GameConfigRanks::Draw(std::int32_t min, std::int32_t max) {
  return std::uniform_int_distribution<std::int32_t>(min, max)(random_);
}

template <class T>
T GameConfigRanks::DrawFrom(const std::vector<T>& table, std::string_view what) {
  if (table.empty()) {
    engine::Log::Error("GameConfigRanks: no rival " + std::string(what) + " to draw from");
    return T{};
  }
  // Draw includes both ends, so the last index is size - 1; an empty table would give the invalid
  // range 0 to -1.
  return table[static_cast<size_t>(Draw(0, static_cast<std::int32_t>(table.size()) - 1))];
}

}  // namespace Korvane
