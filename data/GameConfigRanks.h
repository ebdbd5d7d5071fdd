#pragma once
// The leaderboard tables: generated rivals' names and flags, and the rank gain per won level.

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "data/ConfigRecords.h"
#include "engine/ui/Sprite.h"

namespace Korvane {

class GameConfigRanks {
 public:
  static constexpr std::string_view kNamesPath = "Korvane/Config/ConfigOtherUserNames.csv";
  static constexpr std::string_view kFlagsPath = "Korvane/Config/ConfigNationalFlags.csv";
  static constexpr std::int32_t RankMin = 1;
  static constexpr std::int32_t RankMax = 15000;
  static constexpr std::array<RankIncreaseItem, 7> ConfigRankIncreaseItems = {{
      {5001, 15000, 50, 100, 500, 2000},
      {1001, 5000, 20, 50, 300, 400},
      {501, 1000, 10, 20, 30, 70},
      {201, 500, 5, 8, 10, 40},
      {51, 200, 1, 2, 5, 15},
      {4, 50, 0, 1, 0, 0},
      {1, 3, 0, 0, 0, 0},
  }};

  GameConfigRanks();

  void OnInit();
  void LoadNameConfigSheet(std::string_view configPath);
  void LoadFlagConfigSheet(std::string_view configPath);

  // Uniform draws; "" (logged) from an empty table.
  std::string GetRandomUserName();
  engine::Sprite GetRandomNationalFlag();
  // A uniform gain from the band of the clamped rank, both ends included.
  std::int32_t GetRandomRankIncreaseCount(std::int32_t currentRank, bool isBossLevel);

  // Makes the draws repeatable.
  void Seed(std::uint32_t seed) { random_.seed(seed); }

  std::vector<std::string> ConfigOtherUserNames;
  std::vector<engine::Sprite> ConfigNationalFlags;

 private:
  std::int32_t Draw(std::int32_t min, std::int32_t max);
  template <class T>
  T DrawFrom(const std::vector<T>& table, std::string_view what);

  std::mt19937 random_;
};

}  // namespace Korvane
