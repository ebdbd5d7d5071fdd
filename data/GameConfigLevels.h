#pragma once
// The level table: per A/B group the level scenes in play order, repeated past the end.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/ConfigRecords.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Fields;
}

namespace Korvane {

class GameConfigLevels {
 public:
  static constexpr std::string_view kConfigPath = "Korvane/Config/ConfigLevels.csv";

  void OnInit();
  void LoadLevelConfigSheet(std::string_view configPath);

  // The scene of a level in a group; levels repeat cyclically. An unknown group logs and
  // answers from group 0; with no scene at all the answer is "" (logged).
  std::string GetSceneName(std::int32_t abIndex, std::int32_t levelIndex) const;
  // 0 (logged) for an unknown group.
  std::int32_t GetSceneCount(std::int32_t abIndex) const;

  std::vector<ConfigLevels> ConfigLevelsGroup;  // one per A/B group, in column order
  // The environment icons of the level progress row; supplied by scene data.
  std::vector<engine::Sprite> ConfigEnvIcons;

  // The authored part: the icons, by the resource paths of their pictures.
  void Serialize(engine::Fields& f);
};

}  // namespace Korvane
