/*
 * Keeps the scene names of each A/B group and picks one for a level number. Loading turns each
 * table column after the first into a group and repairs gaps, so the names stored in a group are
 * never empty. Lookups then wrap the level number around the group's length and fall back to group
 * 0 when the requested group cannot answer. The icons are separate: they come in through
 * Serialize, and OnInit leaves them alone.
 */
#include "data/GameConfigLevels.h"

#include "data/ConfigSheet.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Korvane {

void GameConfigLevels::Serialize(engine::Fields& f) {
  std::vector<engine::ResourceRef> paths;
  for (const engine::Sprite& icon : ConfigEnvIcons) paths.push_back({icon.texturePath});
  // Kept to tell whether reading changed anything; if the paths are the same, the loaded icons
  // stay and no picture is loaded again.
  const std::vector<engine::ResourceRef> before = paths;
  f("ConfigEnvIcons", paths);
  if (!f.reading() || paths == before) return;
  // The list is rebuilt whole. A picture left out moves the later icons up, so an icon's index can
  // differ from that of its path.
  ConfigEnvIcons.clear();
  // A picture that is missing is logged by the loader and left out.
  for (const engine::ResourceRef& path : paths)
    if (std::optional<engine::Sprite> icon = path ? engine::Sprite::Load(path.path) : std::nullopt)
      ConfigEnvIcons.push_back(*icon);
}

void GameConfigLevels::OnInit() {
  ConfigLevelsGroup.clear();
  LoadLevelConfigSheet(kConfigPath);
}

void GameConfigLevels::LoadLevelConfigSheet(std::string_view configPath) {
  const engine::CsvReader sheet = ConfigSheet::Open(configPath);
  // Column 1 is group 0. A column without scenes still adds an empty group, so the groups after it
  // keep their index.
  for (int column = 1; column < sheet.ColumnCount(); ++column) {
    const int groupIndex = column - 1;
    std::vector<std::string> names;
    for (int row = 1; row < sheet.RowCount(); ++row) names.push_back(ConfigSheet::CutText(sheet, column, row));
    // Row 0 holds the headings, so level 0 stands in row 1.
    auto rowOf = [](size_t level) { return std::to_string(level + 1); };
    // A short column ends its group: the cells past its last scene are padding.
    size_t count = names.size();
    while (count > 0 && names[count - 1].empty()) --count;
    for (size_t level = count; level < names.size(); ++level)
      engine::Log::Warning("GameConfigLevels: " + sheet.Name() + " row " + rowOf(level) +
                           " has no scene for group " + std::to_string(groupIndex) + "; skipped");
    // After this the last name is not empty, which the backward loop below needs in order to read
    // level + 1 within bounds.
    names.resize(count);
    // A gap inside the column keeps its row: the later levels keep their numbers, and the
    // gap (a scene "" would hang the flow) plays the next level's scene.
    for (size_t level = count; level-- > 0;) {
      if (!names[level].empty()) continue;
      // Going backwards, the next entry is already filled, so a run of gaps takes one scene: "A",
      // "", "", "D" becomes "A", "D", "D", "D".
      names[level] = names[level + 1];
      engine::Log::Warning("GameConfigLevels: " + sheet.Name() + " row " + rowOf(level) +
                           " has no scene for group " + std::to_string(groupIndex) + "; level " +
                           std::to_string(level) + " plays the next level's scene '" + names[level] + "'");
    }
    ConfigLevels group;
    group.SceneNames = std::move(names);
    ConfigLevelsGroup.push_back(std::move(group));
  }
}

std::string GameConfigLevels::GetSceneName(std::int32_t abIndex, std::int32_t levelIndex) const {
  if (abIndex < 0 || static_cast<size_t>(abIndex) >= ConfigLevelsGroup.size()) {
    engine::Log::Error(
        "!!!!!!!!!!!!!!!!!!!!!!!!!!!GameConfigLevels::GetSceneName() error!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
    // Group 0 may be missing too when nothing was loaded, hence the empty check that follows.
    abIndex = 0;
  }
  const ConfigLevels* group =
      ConfigLevelsGroup.empty() ? nullptr : &ConfigLevelsGroup[static_cast<size_t>(abIndex)];
  // Group 0 is excluded because it has nothing further to fall back to.
  if (group && group->SceneNames.empty() && abIndex != 0) {
    engine::Log::Error("GameConfigLevels::GetSceneName(): group " + std::to_string(abIndex) +
                       " has no scene; group 0 answers");
    group = &ConfigLevelsGroup.front();
  }
  if (!group || group->SceneNames.empty()) {
    engine::Log::Error("GameConfigLevels::GetSceneName(): the level table names no scene");
    return "";
  }
  // A signed 64-bit count keeps the remainder signed; with size_t a negative level would turn into
  // a huge index. With 5 scenes, level 7 gives 2, and level -1 gives -1, then 4.
  const auto count = static_cast<std::int64_t>(group->SceneNames.size());
  std::int64_t index = levelIndex % count;
  if (index < 0) index += count;  // a damaged negative level still names a scene
  return group->SceneNames[static_cast<size_t>(index)];
}

std::int32_t GameConfigLevels::GetSceneCount(std::int32_t abIndex) const {
  if (abIndex < 0 || static_cast<size_t>(abIndex) >= ConfigLevelsGroup.size()) {
    engine::Log::Error(
        "!!!!!!!!!!!!!!!!!!!!!!!!!!!GameConfigLevels::GetSceneCount() error!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
    return 0;
  }
  // Filled gaps count as scenes. There is no fallback here, so an empty group gives 0 although
  // GetSceneName may still answer from group 0.
  return static_cast<std::int32_t>(ConfigLevelsGroup[static_cast<size_t>(abIndex)].SceneNames.size());
}

}  // namespace Korvane
