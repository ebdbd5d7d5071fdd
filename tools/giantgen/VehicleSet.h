#pragma once
// The car and add-on item templates from one small description (tools/cars/vehicles.json):
// each vehicle a body of boxes on four cylinder wheels with its controller, player logic,
// damage trigger, cameras, effects and a mount for every add-on item; each item model on its
// own as well; the palette as toon materials.
//
//   {"kind": "vehicles", "palette": {"Red": [r, g, b], ...},
//    "items": [{"id": 0, "name": "Shield", "pos": "Front", "template": "Korvane/Assemble/Assemble_Shield",
//               "parts": [{"shape": "cube", "position": [..], "scale": [..], "color": "Steel"}]}],
//    "vehicles": [{"template": "Korvane/Vehicle/PlayerCar1", "body": [w, h, l], "cabin": [w, h, l],
//                  "color": "Red", "trim": "Black", "wheelRadius": 0.35, "mass": 1200, ...}],
//    "extras": [ object templates as giantgen template descriptions ]}

#include <string>
#include <utility>
#include <vector>

#include "tools/giantgen/LevelDescription.h"

namespace giantgen {

struct VehicleSet {
  std::vector<LevelDescription> templates;                  // generated like any template
  std::vector<std::pair<std::string, std::string>> files;  // (resource path with extension, text)

  // Whether the file is a vehicles description.
  static bool Is(const std::string& path);
  // Throws DescriptionError naming the file and the fault.
  static VehicleSet Load(const std::string& path);
};

}  // namespace giantgen
