/*
 * Turns a small JSON description of level lists per group into the CSV table and the build list.
 * Load checks the description and fills groupNames and groups side by side, so groups[i] belongs
 * to groupNames[i]; Scenes and CsvText read those two without changing them. BuildListWith works
 * on plain text and a list of names, such as the one Scenes returns.
 */
#include "tools/giantgen/LevelTable.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tools/giantgen/DescriptionError.h"
#include "tools/giantgen/JsonFields.h"

namespace giantgen {

LevelTable LevelTable::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DescriptionError(path, "cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::parse_error& e) {
    throw DescriptionError(path, std::string("is not valid JSON: ") + e.what());
  }
  const JsonFields root(doc, path, "");
  root.OnlyKeys({"groups", "order", "comment"});
  LevelTable table;
  table.groupNames = root.Has("order") ? root.At("order").Strings()
                                       : std::vector<std::string>{"GroupA", "GroupB", "GroupC"};
  const JsonFields groups = root.At("groups");
  for (const std::string& g : table.groupNames) {
    const std::vector<std::string> scenes = groups.At(g).Strings();
    if (scenes.empty()) groups.At(g).Fail("a group lists at least one level");
    // CsvText writes names without quoting, so a comma, quote or line break in one would split or
    // spoil its row.
    for (std::size_t i = 0; i < scenes.size(); ++i)
      if (scenes[i].empty() || scenes[i].find_first_of(",\r\n\"") != std::string::npos)
        groups.At(g).At(i).Fail("a scene name holds no commas, quotes or line breaks");
    table.groups.push_back(scenes);
  }
  // Without this, a group left out of "order" would drop out of the table unnoticed: three groups
  // with two names in "order" fail here.
  if (groups.value().size() != table.groupNames.size()) groups.Fail("lists a group that \"order\" does not name");
  // The first group sets the length, so ten levels in it and nine in the second fail at the
  // second.
  for (std::size_t g = 1; g < table.groups.size(); ++g)
    if (table.groups[g].size() != table.groups[0].size())
      groups.At(table.groupNames[g]).Fail("every group lists as many levels as " + table.groupNames[0] +
                                          " (an empty cell would shift the later levels)");
  return table;
}

std::vector<std::string> LevelTable::Scenes() const {
  std::vector<std::string> out;
  for (const auto& g : groups)
    for (const std::string& s : g)
      if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
  return out;
}

std::string LevelTable::CsvText() const {
  std::string text = "Level";
  for (const std::string& g : groupNames) text += "," + g;
  text += "\r\n";
  std::size_t rows = 0;
  // Rows follow the longest group; a shorter one, possible when the fields are filled without
  // Load, gets empty cells.
  for (const auto& g : groups) rows = std::max(rows, g.size());
  for (std::size_t r = 0; r < rows; ++r) {
    text += std::to_string(r + 1);
    for (const auto& g : groups) text += "," + (r < g.size() ? g[r] : std::string());
    text += "\r\n";
  }
  return text;
}

std::string BuildListWith(const std::string& buildListText, const std::vector<std::string>& scenes,
                          const std::string& file) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(buildListText);
  } catch (const nlohmann::json::parse_error& e) {
    throw DescriptionError(file, std::string("is not valid JSON: ") + e.what());
  }
  const JsonFields root(doc, file, "");
  std::vector<std::string> list = root.At("scenes").Strings();
  // The search runs over the growing list, so a name given twice in `scenes` is added once.
  for (const std::string& s : scenes)
    if (std::find(list.begin(), list.end(), s) == list.end()) list.push_back(s);
  return nlohmann::json{{"scenes", list}}.dump() + "\n";
}

}  // namespace giantgen
