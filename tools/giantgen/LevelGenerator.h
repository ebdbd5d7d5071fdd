#pragma once
// One description end to end: a level (scene services, play logic, sky and light, ground, track,
// giant, cameras), a harness scene or an object template built into live objects, then written
// as the text of a scene or template file.

#include <string>
#include <vector>

#include "tools/giantgen/LevelDescription.h"

namespace giantgen {

struct GeneratedLevel {
  std::string name;                // the scene's or template's name
  std::string output;              // the file under resources/, without ".json"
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
