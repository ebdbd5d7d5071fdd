/*
 * Shows where the current level stands within its round. UpdateProgress reads the level, lets
 * RowFor turn it into the row's first number and the count of lit marks, and writes both to the
 * labels and images. The two environment icons come last, because they need services that the
 * numbers can do without.
 */
#include "screens/LevelProgressionBar.h"

#include <algorithm>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "play/IngameManager.h"
#include "screens/ScreenServices.h"
#include "screens/ViewReferences.h"

namespace Korvane {

ENGINE_COMPONENT(LevelProgressionBar);

void LevelProgressionBar::Serialize(engine::Fields& f) {
  f("LevelNumbers", LevelNumbers);
  f("LevelImages", LevelImages);
  f("imgEnvFrom", imgEnvFrom);
  f("imgEnvTo", imgEnvTo);
}

void LevelProgressionBar::Awake() {
  ViewReferences check("LevelProgressionBar");
  check.Require("LevelNumbers", !LevelNumbers.empty());
  check.Require("LevelImages", !LevelImages.empty());
  check.Require("imgEnvFrom", static_cast<bool>(imgEnvFrom));
  check.Require("imgEnvTo", static_cast<bool>(imgEnvTo));
}

// levelIndex counts from 0, the numbers shown from 1. With 5 levels per round, index 6 is level 7:
// first is 6 and 2 marks are on. Index 4 is level 5, the end of its round: first is 1 with all 5
// marks on. The plain formula would give first 6 and no marks there, hence the separate branch.
LevelProgressionBar::Row LevelProgressionBar::RowFor(int levelIndex, int levelsPerRound) {
  const int n = levelsPerRound > 0 ? levelsPerRound : 1;  // a round of 0 levels would divide by 0
  const int shown = levelIndex + 1;
  Row row;
  if ((levelIndex + 1) % n == 0) {  // the boss level closes its round: every mark on
    row.first = ((shown - 1) / n) * n + 1;
    row.marks = n;
  } else {
    row.first = (shown / n) * n + 1;
    row.marks = shown % n;
  }
  return row;
}

void LevelProgressionBar::UpdateProgress() {
  IngameManager* ingame = IngameManager::Instance();
  const int level = ingame ? ingame->CurrentLevel : 0;
  const Row row = RowFor(level, GameConfigManager::LevelCountPerRound);
  for (size_t i = 0; i < LevelNumbers.size(); ++i)
    if (engine::Text* label = LevelNumbers[i].get()) label->set_text(std::to_string(row.first + static_cast<int>(i)));
  for (size_t i = 0; i < LevelImages.size(); ++i)
    if (engine::Image* mark = LevelImages[i].get()) mark->gameObject().SetActive(static_cast<int>(i) < row.marks);
  KorvaneGameCommercializationManager* root = screens::Root();
  GameConfigManager* config = screens::Config();
  if (!root || !config) return;
  const auto& icons = config->LevelsConfig.ConfigEnvIcons;
  // Has to come before the clamp in icon, whose upper bound would be -1 for an empty list.
  if (icons.empty()) return;
  std::int32_t from = 0, to = 0;
  root->GetEnvIconIndex(level, from, to);
  // An index beyond the list falls back to its nearest end: with 4 icons, 6 becomes 3.
  auto icon = [&](std::int32_t i) {
    return icons[static_cast<size_t>(std::clamp<std::int32_t>(i, 0, static_cast<std::int32_t>(icons.size()) - 1))];
  };
  if (engine::Image* image = imgEnvFrom.get()) image->sprite = icon(from);
  if (engine::Image* image = imgEnvTo.get()) image->sprite = icon(to);
}

}  // namespace Korvane
