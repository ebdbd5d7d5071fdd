#pragma once
// The level table the game reads (Korvane/Config/ConfigLevels.csv: per A/B group the level
// scenes in play order) and the build list entries of the level scenes, from a small
// description:
//
//   {"groups": {"GroupA": ["Level_Kong", ...], "GroupB": [...], "GroupC": [...]}}
//
// Groups appear as columns in the order given by "order" (default: GroupA, GroupB, GroupC).

#include <string>
#include <vector>

namespace giantgen {

struct LevelTable {
  std::vector<std::string> groupNames;
  std::vector<std::vector<std::string>> groups;  // scene names per group

  // Throws DescriptionError.
  static LevelTable Load(const std::string& path);
  // Every distinct scene, first appearance first.
  std::vector<std::string> Scenes() const;
  // The CSV text: header "Level,<groups>", then one row per level number from 1.
  std::string CsvText() const;
};

// The build list text with `scenes` added after its entries where missing; the others keep
// their order. Throws DescriptionError (naming `file`) for a list that does not read.
std::string BuildListWith(const std::string& buildListText, const std::vector<std::string>& scenes,
                          const std::string& file);

}  // namespace giantgen
