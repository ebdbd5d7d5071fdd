/*
 * Loads a level description and settles what it will become. Resolve reads the file and,
 * recursively, its includes, folding them together with MergeDescriptions; DeduplicateParts then
 * tidies the giant's part list, and after that Load checks the top-level keys, the kind and the
 * name. Those checks see the merged whole, so a misspelt top-level key in an included file is
 * reported under the top file's name.
 */
#include "tools/giantgen/LevelDescription.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/giantgen/DescriptionError.h"

namespace giantgen {
namespace {

constexpr int kMaxIncludeDepth = 8;

nlohmann::json ReadJson(const std::string& path, const std::string& shownAs) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DescriptionError(shownAs, "cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  try {
    return nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::parse_error& e) {
    throw DescriptionError(shownAs, std::string("is not valid JSON: ") + e.what());
  }
}

// The file with its includes merged under it.
nlohmann::json Resolve(const std::filesystem::path& path, const std::string& shownAs, int depth) {
  // The top file has depth 0, so a chain of eight includes below it still loads and a ninth
  // faults; a file that includes itself ends here too.
  if (depth > kMaxIncludeDepth) throw DescriptionError(shownAs, "includes nest deeper than 8 files (a loop?)");
  nlohmann::json doc = ReadJson(path.string(), shownAs);
  if (!doc.is_object()) throw DescriptionError(shownAs, "top level: expected an object");
  nlohmann::json merged = nlohmann::json::object();
  if (auto it = doc.find("include"); it != doc.end()) {
    JsonFields includes(*it, shownAs, "include");
    for (const std::string& name : includes.Strings()) {
      // Names are taken relative to the folder of the file that lists them, not of the top file.
      // Later includes win over earlier ones.
      const std::filesystem::path included = path.parent_path() / name;
      merged = MergeDescriptions(merged, Resolve(included, included.string(), depth + 1));
    }
    // Load does not list "include" among its known keys, so leaving it in would make OnlyKeys
    // reject the document.
    doc.erase("include");
  }
  return MergeDescriptions(merged, doc);
}

void DeduplicateParts(nlohmann::json& doc) {
  auto giant = doc.find("giant");
  if (giant == doc.end() || !giant->is_object()) return;
  auto parts = giant->find("parts");
  if (parts == giant->end() || !parts->is_array()) return;
  nlohmann::json unique = nlohmann::json::array();
  for (const nlohmann::json& part : *parts) {
    const nlohmann::json* name = part.is_object() && part.contains("name") ? &part["name"] : nullptr;
    bool replaced = false;
    for (nlohmann::json& kept : unique)
      if (name && kept.is_object() && kept.contains("name") && kept["name"] == *name) {
        // The whole entry is replaced, not merged: a later {"name": "Head", "health": 2} loses the
        // earlier one's "parent" unless it repeats it. Entries without a name never match and are
        // kept.
        kept = part;
        replaced = true;
      }
    if (!replaced) unique.push_back(part);
  }
  *parts = std::move(unique);
}

}  // namespace

nlohmann::json MergeDescriptions(const nlohmann::json& base, const nlohmann::json& over) {
  if (base.is_object() && over.is_object()) {
    nlohmann::json out = base;
    for (auto it = over.begin(); it != over.end(); ++it)
      out[it.key()] = out.contains(it.key()) ? MergeDescriptions(out[it.key()], it.value()) : it.value();
    return out;
  }
  const auto isValue = [](const nlohmann::json& a) {
    // True for an empty list as well, so [] laid over a list of entries replaces it with nothing
    // instead of adding to it.
    return std::all_of(a.begin(), a.end(), [](const nlohmann::json& v) { return v.is_number(); });
  };
  // Lists of entries add up; a vector or colour (a list of numbers) is one value.
  if (base.is_array() && over.is_array() && !isValue(base) && !isValue(over)) {
    nlohmann::json out = base;
    for (const nlohmann::json& v : over) out.push_back(v);
    return out;
  }
  return over;
}

LevelDescription LevelDescription::Load(const std::string& path) {
  LevelDescription d;
  d.file = path;
  d.folder = std::filesystem::path(path).parent_path().string();
  d.document = Resolve(path, path, 0);
  // Must follow the merge, which appends the includer's parts to the included ones and so brings
  // the same name in twice.
  DeduplicateParts(d.document);
  const JsonFields root = d.Root();
  root.OnlyKeys({"kind", "scene", "template", "giant", "track", "objects", "playLogic", "cameras", "comment"});
  const std::string kind = root.String("kind", "level");
  const auto plainName = [](const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
  };
  if (kind == "template") {
    d.kind = Kind::Template;
    d.name = root.At("template").String();
    // Folders of plain names below Prefabs/.
    std::string rest = d.name;
    // For "Harness/Projectile" the loop checks "Harness" and leaves "Projectile" for the check
    // after it; a leading, trailing or doubled slash gives an empty name and faults.
    for (std::size_t slash; (slash = rest.find('/')) != std::string::npos; rest.erase(0, slash + 1))
      if (!plainName(rest.substr(0, slash))) root.At("template").Fail("a template path is plain names joined by '/'");
    if (!plainName(rest)) root.At("template").Fail("a template path is plain names joined by '/'");
    d.output = "Prefabs/" + d.name;
  } else {
    if (kind != "level" && kind != "harness") root.At("kind").Fail("a description is a \"level\", \"harness\" or \"template\"");
    d.kind = kind == "level" ? Kind::Level : Kind::Harness;
    d.name = root.At("scene").String();
    if (!plainName(d.name)) root.At("scene").Fail("a scene name holds only letters, digits and '_'");
    d.output = "Scenes/" + d.name;
  }
  return d;
}

}  // namespace giantgen
