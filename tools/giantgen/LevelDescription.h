#pragma once
// A level description as written under tools/levels/: one JSON file, with the fragments it
// includes (figures, themes) merged into it.
//
//   {"scene": "Level_Kong", "include": ["figures/ape.json", "themes/jungle.json"],
//    "giant": {...}, "track": {...}, "objects": [...], "playLogic": {...}, "cameras": {...}}
//
// "kind" says what it becomes: "level" (the default: scene services, play logic, track, giant,
// cameras), "harness" (a scene of scene services, ground, sky, a giant and its "objects", for
// trying destruction by hand) or "template" ({"template": "Harness/Projectile", "objects": [one]}:
// an object template under Prefabs/).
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
  enum class Kind { Level, Harness, Template };

  std::string file;    // as given, for messages
  std::string folder;  // includes and model files are found relative to it
  Kind kind = Kind::Level;
  std::string name;    // the scene ("Level_Kong") or the template ("Harness/Projectile")
  std::string output;  // the file it becomes, under resources/, without ".json"
  nlohmann::json document;

  JsonFields Root() const { return JsonFields(document, file, ""); }

  // Throws DescriptionError naming the file and the fault.
  static LevelDescription Load(const std::string& path);
};

// `over` merged onto `base` as described above.
nlohmann::json MergeDescriptions(const nlohmann::json& base, const nlohmann::json& over);

}  // namespace giantgen
