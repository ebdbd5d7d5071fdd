#pragma once
// A level description as written under tools/levels/: one JSON file, with the fragments it
// includes (figures, themes) merged into it.
//
//   {"scene": "Level_Kong", "include": ["figures/ape.json", "themes/jungle.json"],
//    "giant": {...}, "track": {...}, "objects": [...], "playLogic": {...}}
//
// An included file is merged under the one that includes it: objects key by key (the
// includer's values win), lists of entries one after the other (the included entries first),
// while a list of numbers (a position, a colour) is one value that the includer's replaces. Giant
// parts named twice keep the first one's place and the last one's entry.

#include <string>

#include <nlohmann/json.hpp>

#include "tools/giantgen/JsonFields.h"

namespace giantgen {

struct LevelDescription {
  std::string file;    // as given, for messages
  std::string folder;  // includes and model files are found relative to it
  std::string scene;   // "Level_Kong": the scene file's name
  nlohmann::json document;

  JsonFields Root() const { return JsonFields(document, file, ""); }

  // Throws DescriptionError naming the file and the fault.
  static LevelDescription Load(const std::string& path);
};

// `over` merged onto `base` as described above.
nlohmann::json MergeDescriptions(const nlohmann::json& base, const nlohmann::json& over);

}  // namespace giantgen
