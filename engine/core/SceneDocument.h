#pragma once
// The parsed form of a scene or template file: its objects and their components' fields.
//
//   {"objects": [{"id": 1, "name": "Car", "active": true, "layer": 0, "tag": "Untagged",
//                 "parent": null, "transform": {"position": [0, 0, 0], "rotation": [0, 0, 0, 1],
//                 "scale": [1, 1, 1]},
//                 "components": [{"type": "CarMover", "id": 2, "enabled": true,
//                                 "fields": {"speed": 3}}]}]}
//
// Ids are file-local, non-zero and shared by objects and components; the transform is the
// local pose; children follow file order. Everything but "id" and "type" may be left out.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct ComponentRecord {
  std::string type;
  long long id = 0;  // 0: nothing refers to it
  bool enabled = true;
  nlohmann::json fields = nlohmann::json::object();
};

struct ObjectRecord {
  long long id = 0;
  std::string name = "GameObject";
  bool active = true;
  int layer = 0;
  std::string tag = "Untagged";
  long long parent = 0;  // 0: a root
  nlohmann::json transform = nlohmann::json::object();  // local pose, read on the main thread
  std::vector<ComponentRecord> components;
};

struct SceneParseResult;

struct SceneDocument {
  using ParseResult = SceneParseResult;

  std::string file;  // for log lines
  std::vector<ObjectRecord> objects;

  // Safe on any thread: logs nothing, reports instead.
  static ParseResult Parse(std::string_view text, std::string file);
  nlohmann::json ToJson() const;
  std::string Dump(int indent = 1) const;
};

struct SceneParseResult {
  std::optional<SceneDocument> document;
  std::string error;                  // why there is no document
  std::vector<std::string> warnings;  // skipped or repaired entries
};

}  // namespace engine
