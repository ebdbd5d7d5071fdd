#pragma once
// One level end to end: its description built into live objects (scene services, play logic,
// sky and light, ground, track, giant, cameras), then written as the text of a scene file.

#include <string>
#include <vector>

#include "tools/giantgen/LevelDescription.h"

namespace giantgen {

struct GeneratedLevel {
  std::string scene;
  std::string text;                // the scene file
  std::vector<std::string> notes;  // components and fields left out until their types exist
  int blocks = 0;
};

class LevelGenerator {
 public:
  // Needs a current engine runtime with the resources folder set. Throws DescriptionError for a
  // fault of the description, including anything the engine logged as a warning or error
  // while the level was built (a missing material, a wrongly typed field).
  static GeneratedLevel Generate(const LevelDescription& description);
};

// A scene document as the generator writes it: one object per line, so diffs stay readable.
std::string SceneFileText(const nlohmann::json& document);

}  // namespace giantgen
